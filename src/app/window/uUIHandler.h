// TUIHandler: keeps the track rows of the main window in step with the wheel
// type and the track count, by the rules of TTrackRows, and validates the
// window's entries. It works on the form it was made for; the form outlives it.
#pragma once

#include <cstdint>

#include "uWheelInputs.h"

namespace pulsedisc {

class TMain;

class TUIHandler {
public:
    explicit TUIHandler(TMain& Form);

    int32_t FirstOptionalRow = 0;  // first row whose No Code box takes effect; 0 = none
    int32_t LastOptionalRow = 0;   // last row whose No Code box takes effect

    // Shows, sizes and fills the rows for the current wheel type and track count.
    void SetupTrackBoxes();
    // Hides and empties every row.
    void ResetTrackBoxes();
    // Applies the No Code boxes of the optional rows to their track boxes.
    void ApplyNoCodeBoxes();

    // The window's entries as the validation reads them.
    TWheelInputs GatherInputs() const;
    // Checks the entries; on success the form's WheelDesign is rebuilt. Faults are
    // shown by the form.
    bool ValidateInputs();

private:
    TMain& FMain;
};

}  // namespace pulsedisc
