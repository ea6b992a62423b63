// Validation faults as pulsedisc-cli prints them: an entry-box fault is preceded by
// the label the window shows beside that box, a message-box fault stands alone, and
// missing or invalid track data is followed by a line naming the track and where.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "uPrintable.h"
#include "uValidation.h"

namespace pulsedisc {

// The window's label of an entry box: "# of Tracks", "Outer Dia", "Inner Dia", "Pixels / In".
const char* EditBoxLabel(int Box);

// One fault on a line of its own, made printable.
void PrintFault(std::ostream& Err, std::string_view Message);

class TCliReport : public TValidationReport {
public:
    TCliReport(std::ostream& Err, int32_t WheelType) : FErr(Err), FWheelType(WheelType) {}

    void SetEditBoxError(int Box, const std::string& Text) override;
    void SetIDGreaterError() override;
    void SetTooLargeError() override;
    void SetTooSmallError() override;
    void SetTrackDataError(const TTrackFault& Fault) override;
    void SetTooManyCellsError(int Track) override;

private:
    std::ostream& FErr;
    int32_t FWheelType;
};

}  // namespace pulsedisc
