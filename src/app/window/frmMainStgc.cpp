// The Single-Track Gray Code command: the sensors, and the code they read typed
// into track 1.
#include "frmMain.h"
#include "uDialogs.h"
#include "uStgcCodes.h"
#include "uTrackRows.h"

namespace pulsedisc {

void TMain::mnuStgcClick() {
    const std::optional<int> Chosen = Dialogs().GetStgcSensors(this, Sensors);
    if (!Chosen) return;
    SetStgcSensors(*Chosen);
}

void TMain::SetStgcSensors(int k) {
    TWheelInputs Inputs = TypedEntries();
    Inputs.Sensors = k;
    if (const TStgcCode* Code = StgcCodeFor(k)) {
        // A wheel of another type becomes a custom wheel of one track; a
        // custom wheel keeps its other tracks.
        if (Inputs.WheelTypeIndex != wtCustom) {
            const TWheelInputs Fresh;
            Inputs.WheelTypeIndex = wtCustom;
            Inputs.NumTracksText = "1";
            Inputs.TrackTexts = Fresh.TrackTexts;
            Inputs.NoCode = Fresh.NoCode;
        }
        Inputs.TrackTexts[1] = std::string(Code->Cells);
        Inputs.NoCode[1] = false;
    }
    ApplyEntries(Inputs);  // one step of the design history
}

}  // namespace pulsedisc
