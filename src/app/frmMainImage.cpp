// The preview, the full-size image and saving it as a BMP file.
#include "frmMain.h"

bool TMain::DrawPreview() { return false; }
bool TMain::mnuGenerateWheelClick() { return false; }
void TMain::mnuSaveWheelAsClick() {}
void TMain::ReportFailure(const char*) {}
