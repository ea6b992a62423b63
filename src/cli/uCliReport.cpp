#include "uCliReport.h"

namespace pulsedisc {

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
    FErr << EditBoxLabel(Box) << ": " << Text << '\n';
}

void TCliReport::SetIDGreaterError() {
    FErr << IDGreaterText << '\n';
}

void TCliReport::SetTooLargeError() {
    FErr << TooLargeText << '\n';
}

void TCliReport::SetTrackDataError(const TTrackFault& Fault) {
    FErr << TrackDataText << '\n' << TrackFaultText(Fault) << '\n';
}

void TCliReport::SetTooManyCellsError(int Track) {
    FErr << TooManyCellsText(Track, FWheelType) << '\n';
}

}  // namespace pulsedisc
