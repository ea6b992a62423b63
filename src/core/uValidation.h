// Input validation: the window's entries, checked in a fixed order, become a
// drawable wheel design. Works on a plain record of the entries and reports the
// first fault it finds through TValidationReport, so it runs without a window.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "uWheelDesign.h"
#include "uWheelInputs.h"

namespace pulsedisc {

// Box numbers of SetEditBoxError.
enum TEditBox : int {
    ebNumTracks = 1,
    ebOD = 2,
    ebID = 3,
    ebPixIn = 4,
};

// What is wrong with a track's entry, so that the fault can be pointed at.
enum class TTrackFaultKind {
    Missing,             // the entry is empty
    NotACount,           // a cell count that is not a whole number
    NoCells,             // a cell count below 1
    NotABit,             // a custom string holding a character other than 1 and 0
    NoWheelType,         // no wheel type is chosen, so no track has cells
    NotSingleTrackCode,  // track 1 and the sensors are no single-track Gray code: Text says why
};

// The first track at fault, in the order the rows are checked.
struct TTrackFault {
    TTrackFault() = default;
    TTrackFault(int TrackAtFault, TTrackFaultKind KindOfFault, std::size_t At = 0,
                std::size_t Place = 0, std::string Bytes = {})
        : Track(TrackAtFault),
          Kind(KindOfFault),
          Offset(At),
          Position(Place),
          Character(std::move(Bytes)) {}

    int Track = 0;  // 1 outermost
    TTrackFaultKind Kind = TTrackFaultKind::Missing;
    // NotABit: the first wrong character. Offset is where its bytes start in the
    // entry (UTF-8), Position its place counted in characters from 1, Character
    // its bytes (one byte when they are not UTF-8).
    std::size_t Offset = 0;
    std::size_t Position = 0;
    std::string Character;
    // NotSingleTrackCode: what is wrong, one sentence.
    std::string Text;

    bool operator==(const TTrackFault&) const = default;
};

// Where a validation fault goes. Exactly one call per failed validation, none
// on success.
class TValidationReport {
public:
    virtual ~TValidationReport() = default;
    virtual void SetEditBoxError(int Box, const std::string& Text) = 0;
    virtual void SetIDGreaterError() = 0;  // "OD must be greater than ID"
    virtual void SetTooLargeError() = 0;   // "Too large!  Reduce OD or Pixels per inch."
    virtual void SetTooSmallError() = 0;   // "Too small!  Increase OD or Pixels per inch."
    // "Missing or invalid track data", and which track and where.
    virtual void SetTrackDataError(const TTrackFault& Fault) = 0;
    virtual void SetTooManyCellsError(int Track) = 0;  // TooManyCellsText(Track, ...)
};

// The fault texts, shown exactly as they stand.
inline constexpr const char* ODErrorText = " > 0.1";
inline constexpr const char* IDErrorText = " > 0.1";
inline constexpr const char* PixInErrorText = " > 0";
inline constexpr const char* NumTracksErrorText = "1 to 8";
inline constexpr const char* IDGreaterText = "OD must be greater than ID";
inline constexpr const char* TooLargeText = "Too large!  Reduce OD or Pixels per inch.";
inline constexpr const char* TooSmallText = "Too small!  Increase OD or Pixels per inch.";
inline constexpr const char* TrackDataText = "Missing or invalid track data";

// The message for a track with more cells than a pattern may hold, naming the
// track and the bound as the user types it (a quadrature count is doubled).
std::string TooManyCellsText(int Track, int32_t WheelType);

// The track fault in words, for a second line under TrackDataText:
// "Track 3: character 517 is 'x'; a custom string holds only 1 and 0."
// Control characters and bytes that are not text are shown escaped.
std::string TrackFaultText(const TTrackFault& Fault);

// The window's label of an entry box: "# of Tracks", "Outer Dia", "Inner Dia", "Pixels / In".
const char* EditBoxLabel(int Box);

// Checks the inputs in order and stops at the first fault, reported through
// Report. Returns true when Design has been rebuilt from scratch from them with
// every cell count and pattern. A fault found before the rebuild leaves Design
// untouched.
bool ValidateInputs(const TWheelInputs& Inputs, TWheelDesign& Design, TValidationReport& Report);

// ValidateInputs with the fault kept in words, as the lines the command line
// prints: an entry box's fault after the label the window shows beside that
// box, a message-box fault alone, and missing or invalid track data followed
// by a line naming the track and where. Empty when Design has been rebuilt.
std::vector<std::string> ValidationFault(const TWheelInputs& Inputs, TWheelDesign& Design);

// The design of entries that are meant to be valid (the example and benchmark
// wheels). Throws TError (TErrorKind::Entries) naming the first fault when they
// are not.
TWheelDesign ValidDesign(const TWheelInputs& Inputs);

}  // namespace pulsedisc
