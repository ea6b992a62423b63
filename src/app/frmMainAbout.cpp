// The About command.
#include "frmMain.h"

void TMain::mnuAboutClick() {}
