// Input validation: the window's entries, checked in a fixed order, become a
// drawable wheel design. Works on a plain record of the entries and reports the
// first fault it finds through TValidationReport, so it runs without a window.
#pragma once

#include <string>

#include "uWheelDesign.h"

namespace pulsedisc {

// The entries as the window holds them, read afresh for every validation.
struct TWheelInputs {
    std::string NumTracksText = "1";
    std::string ODText = "2.0";
    std::string IDText = "0.5";
    std::string PixInText = "1200";
    int32_t WheelTypeIndex = wtUnencoded;  // -1 when none is chosen
    int32_t DirectionIndex = drIncrCW;
    bool Negative = false;
    TTrackArray<bool> NoCode;
    TTrackArray<std::string> TrackTexts;
};

// Box numbers of SetEditBoxError.
enum TEditBox : int {
    ebNumTracks = 1,
    ebOD = 2,
    ebID = 3,
    ebPixIn = 4,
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
    virtual void SetTrackDataError() = 0;  // "Missing or invalid track data"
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

// Checks the inputs in order and stops at the first fault, reported through
// Report. Returns true when Design has been rebuilt from scratch from them with
// every cell count and pattern. A fault found before the rebuild leaves Design
// untouched.
bool ValidateInputs(const TWheelInputs& Inputs, TWheelDesign& Design, TValidationReport& Report);

// The design of entries that are meant to be valid (the example and benchmark
// wheels). Throws TError (TErrorKind::Entries) naming the first fault when they
// are not.
TWheelDesign ValidDesign(const TWheelInputs& Inputs);

}  // namespace pulsedisc
