#include "uCliReport.h"

namespace pulsedisc {

void PrintFault(std::ostream& Err, std::string_view Message) {
    Err << Printable(Message) << '\n';
}

const char* EditBoxLabel(int Box) {
    switch (Box) {
        case ebNumTracks:
            return "# of Tracks";
        case ebOD:
            return "Outer Dia";
        case ebID:
            return "Inner Dia";
        case ebPixIn:
            return "Pixels / In";
        default:
            return "Entry";
    }
}

void TCliReport::SetEditBoxError(int Box, const std::string& Text) {
    PrintFault(FErr, std::string(EditBoxLabel(Box)) + ": " + Text);
}

void TCliReport::SetIDGreaterError() {
    PrintFault(FErr, IDGreaterText);
}

void TCliReport::SetTooLargeError() {
    PrintFault(FErr, TooLargeText);
}

void TCliReport::SetTooSmallError() {
    PrintFault(FErr, TooSmallText);
}

void TCliReport::SetTrackDataError(const TTrackFault& Fault) {
    PrintFault(FErr, TrackDataText);
    PrintFault(FErr, TrackFaultText(Fault));
}

void TCliReport::SetTooManyCellsError(int Track) {
    PrintFault(FErr, TooManyCellsText(Track, FWheelType));
}

}  // namespace pulsedisc
