#include "uUIHandler.h"

#include "frmMain.h"

TUIHandler::TUIHandler(TMain& Form) : Main(Form) {}

void TUIHandler::SetupTrackBoxes() {}
void TUIHandler::ResetTrackBoxes() {}
void TUIHandler::ApplyNoCodeBoxes() {}
pulsedisc::TWheelInputs TUIHandler::GatherInputs() const { return {}; }
bool TUIHandler::ValidateInputs() { return false; }
