// Validation faults as pulsedisc-cli prints them: an entry-box fault is preceded by
// the label the window shows beside that box, a message-box fault stands alone.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "uValidation.h"

namespace pulsedisc {

// The window's label of an entry box: "# of Tracks", "Outer Dia", "Inner Dia", "Pixels / In".
const char* EditBoxLabel(int Box);

// Text with its control characters shown escaped, so that an argument echoed in
// a message cannot drive the terminal: "\t", "\n", "\r", "\e" for escape,
// "\xHH" for the other C0 bytes and DEL, "\u0080" to "\u009f" for the C1
// controls. Everything else, other UTF-8 included, stays as it is.
std::string Printable(std::string_view Text);

// One fault on a line of its own, made printable.
void PrintFault(std::ostream& Err, std::string_view Message);

class TCliReport : public TValidationReport {
public:
    TCliReport(std::ostream& Err, int32_t WheelType) : FErr(Err), FWheelType(WheelType) {}

    void SetEditBoxError(int Box, const std::string& Text) override;
    void SetIDGreaterError() override;
    void SetTooLargeError() override;
    void SetTooSmallError() override;
    void SetTrackDataError() override;
    void SetTooManyCellsError(int Track) override;

private:
    std::ostream& FErr;
    int32_t FWheelType;
};

}  // namespace pulsedisc
