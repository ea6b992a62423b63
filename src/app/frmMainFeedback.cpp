// Input feedback and the commands that produce no output.
#include "frmMain.h"

void TMain::SetEditBoxError(int, const std::string&) {}
void TMain::SetIDGreaterError() {}
void TMain::SetTooLargeError() {}
void TMain::SetTrackDataError() {}
void TMain::SetTooManyCellsError(int) {}
QString TMain::BmpSizeText(int32_t, float) { return {}; }
// Marks the full-size bitmap stale, so a later print draws it again before using it.
void TMain::ClearThumb() { WheelBitmapCurrent = false; }
void TMain::DrawThumbnail(int) {}
void TMain::EditBoxClick(QLineEdit*) {}
void TMain::EditBoxBMPSizeChange() {}
void TMain::edNumTracksBoxChange() {}
void TMain::rgpWheelTypeClick() {}
void TMain::CheckBoxClick() {}
void TMain::rgpDirectionClick() {}
void TMain::cbxNegImageClick() {}
void TMain::btnValidateClick() {}
void TMain::mnuToolTipsClick() {}
void TMain::mnuHelpClick() {}
// Closes the main window, which ends the application's event loop when it is the last window.
void TMain::mnuExitClick() { close(); }
void TMain::FormKeyDown(const QKeyEvent&) {}
// Returns false for every box and key.
bool TMain::FilterKey(QLineEdit*, TBoxKind, const QKeyEvent&) { return false; }
void TMain::ShowThumbPicture(const QImage&) {}
