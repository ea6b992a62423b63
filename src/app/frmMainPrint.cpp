// Printing the wheel at its physical size.
#include "frmMain.h"

void TMain::mnuPrintClick() {}
