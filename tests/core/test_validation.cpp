/*
 * Tests ValidateInputs, which reads the window's texts into a TWheelDesign and reports at most one
 * fault through a report object, along with the fault texts it uses. The fixture starts each test
 * from ValidInputs and the record from EarlierDesign, so a test can tell whether validation left
 * the record alone, rebuilt part of it or replaced it. Validate clears the recorded calls, runs
 * validation and returns the single call, if any. The checks run in a fixed order: outer and inner
 * diameter, their order, pixels per inch, image size, track count, the track rows, then the cell
 * bound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "uErrors.h"
#include "uTrackPatterns.h"
#include "uValidation.h"
#include "ValidationFakes.h"

using namespace pulsedisc;
using pulsedisc::testing::InputsFor;
using pulsedisc::testing::TRecordingReport;
using pulsedisc::testing::ValidInputs;

namespace {

// A record left from an earlier drawing, recognisable in every field.
TWheelDesign EarlierDesign() {
    // Every field differs from its default, so any write by validation shows up in a comparison
    // with EarlierDesign().
    TWheelDesign Design;
    Design.WheelType = wtCustom;
    Design.TrackCount = 3;
    Design.OuterDiameter = 3.0f;
    Design.InnerDiameter = 1.0f;
    Design.PixelsPerInch = 600;
    Design.Direction = drIncrCCW;
    Design.Negative = true;
    for (int k = 1; k <= 3; ++k) {
        Design.Patterns[k] = "1101";
        Design.CellCounts[k] = 4;
    }
    // A track beyond TrackCount is set too, so a rebuild must clear unused tracks as well.
    Design.Blank[8] = true;
    return Design;
}

class ValidateInputsTest : public ::testing::Test {
protected:
    TWheelInputs Inputs = ValidInputs();
    TWheelDesign Design = EarlierDesign();
    TRecordingReport Report;

    // The one report of a failed validation, or "" after a passing one.
    std::string Validate() {
        Report.Calls.clear();
        const bool Valid = ValidateInputs(Inputs, Design, Report);
        // A pass must record nothing and a failure exactly one call.
        EXPECT_EQ(Report.Calls.size(), Valid ? 0u : 1u) << "one report per failed validation";
        return Report.Calls.empty() ? "" : Report.Calls.front();
    }
};

TEST(FaultTexts, AreShownExactly) {
    EXPECT_STREQ(ODErrorText, " > 0.1");
    EXPECT_STREQ(IDErrorText, " > 0.1");
    EXPECT_STREQ(PixInErrorText, " > 0");
    EXPECT_STREQ(NumTracksErrorText, "1 to 8");
    EXPECT_STREQ(IDGreaterText, "OD must be greater than ID");
    EXPECT_STREQ(TooLargeText, "Too large!  Reduce OD or Pixels per inch.");
    EXPECT_STREQ(TooSmallText, "Too small!  Increase OD or Pixels per inch.");
    EXPECT_STREQ(TrackDataText, "Missing or invalid track data");
}

TEST(TooManyCellsText, NamesTheTrackAndTheBoundAsTyped) {
    // The quadrature bound is half, because each cell becomes two pattern cells: 50000 × 2 =
    // 100000.
    EXPECT_EQ(TooManyCellsText(2, wtUnencoded), "Track 2 has too many cells.  The most is 100000.");
    EXPECT_EQ(TooManyCellsText(1, wtQuadrature),
              "Track 1 has too many cells.  The most is 50000 (each becomes two).");
    EXPECT_EQ(TooManyCellsText(3, wtCustom), "Track 3 has too many cells.  The most is 100000.");
}

TEST_F(ValidateInputsTest, DefaultsPassAndRebuildTheWholeRecord) {
    // Non-default direction and polarity show that the record takes both from the inputs.
    Inputs.DirectionIndex = drIncrCCW;
    Inputs.Negative = true;
    EXPECT_EQ(Validate(), "");
    TWheelDesign Expected;
    Expected.WheelType = wtUnencoded;
    Expected.TrackCount = 1;
    Expected.OuterDiameter = 2.0f;
    Expected.InnerDiameter = 0.5f;
    Expected.PixelsPerInch = 1200;
    Expected.Direction = drIncrCCW;
    Expected.Negative = true;
    // The default inputs give an unencoded one-track wheel of 100 alternating cells.
    Expected.CellCounts[1] = 100;
    Expected.Patterns[1] = AlternatingPattern(100);
    EXPECT_EQ(Design, Expected);
}

// Every fault at once, then mended one at a time: each validation reports only
// the first fault still standing, and the record stays untouched until the rows pass.
TEST_F(ValidateInputsTest, ReportsOnlyTheFirstFaultInCheckOrder) {
    Inputs.ODText = "abc";
    Inputs.IDText = "";
    Inputs.PixInText = "x";
    Inputs.NumTracksText = "9";
    Inputs.TrackTexts[1] = "";
    Inputs.TrackTexts[2] = "junk";
    struct TStep {
        std::function<void(TWheelInputs&)> Mend;  // applied before validating
        std::string Expected;
        bool Untouched;  // the record still holds the earlier design
    };
    // Mends accumulate. An OD of 0.1 still fails because the bound is strict, and an ID of 1 equal
    // to an OD of 1 gives IDGreater. With an OD of 1, 28801 pixels per inch gives a side over
    // 28800 and 1 gives one below 22. The record changes only once the rows pass and the cells are
    // being counted.
    const std::vector<TStep> Steps = {
        {[](TWheelInputs&) {}, "box 2 \" > 0.1\"", true},
        {[](TWheelInputs& I) { I.ODText = "0.1"; }, "box 2 \" > 0.1\"", true},
        {[](TWheelInputs& I) { I.ODText = "1"; }, "box 3 \" > 0.1\"", true},
        {[](TWheelInputs& I) { I.IDText = "0.1"; }, "box 3 \" > 0.1\"", true},
        {[](TWheelInputs& I) { I.IDText = "1"; }, "IDGreater", true},
        {[](TWheelInputs& I) { I.IDText = "0.5"; }, "box 4 \" > 0\"", true},
        {[](TWheelInputs& I) { I.PixInText = "0"; }, "box 4 \" > 0\"", true},
        {[](TWheelInputs& I) { I.PixInText = "28801"; }, "TooLarge", true},
        {[](TWheelInputs& I) { I.PixInText = "1"; }, "TooSmall", true},
        {[](TWheelInputs& I) { I.PixInText = "1200"; }, "box 1 \"1 to 8\"", true},
        {[](TWheelInputs& I) { I.NumTracksText = "0"; }, "box 1 \"1 to 8\"", true},
        {[](TWheelInputs& I) { I.NumTracksText = "2"; }, "TrackData", true},
        {[](TWheelInputs& I) { I.TrackTexts[1] = "10"; }, "TrackData", true},
        {[](TWheelInputs& I) { I.TrackTexts[2] = "0"; }, "TrackData", false},  // no cells
        {[](TWheelInputs& I) { I.TrackTexts[2] = "100001"; }, "TooManyCells 2", false},
        {[](TWheelInputs& I) { I.TrackTexts[2] = "100000"; }, "", false},
    };
    // Each mend is applied to the inputs left by the previous steps.
    for (size_t i = 0; i < Steps.size(); ++i) {
        Steps[i].Mend(Inputs);
        EXPECT_EQ(Validate(), Steps[i].Expected) << "step " << i;
        EXPECT_EQ(Design == EarlierDesign(), Steps[i].Untouched) << "step " << i;
    }
}

// One track with too many cells and another without data, in either order:
// the missing data is found among the rows, a track without cells when the
// cells are counted, and both before any track is measured against the bound.
TEST_F(ValidateInputsTest, MissingTrackDataIsReportedBeforeTooManyCells) {
    // One more than the 100000-cell bound.
    const std::string Huge(100001, '1');
    const struct {
        TWheelType Type;
        const char* Name;
        std::string Track1, Track2;
        const char* Expected;
    } Cases[] = {
        {wtUnencoded, "too many, empty", "100001", "", "TrackData"},
        {wtUnencoded, "empty, too many", "", "100001", "TrackData"},
        {wtUnencoded, "too many, not a number", "100001", "x", "TrackData"},
        {wtUnencoded, "too many, no cells", "100001", "0", "TrackData"},
        {wtUnencoded, "no cells, too many", "-4", "100001", "TrackData"},
        {wtUnencoded, "both too many", "200000", "100001", "TooManyCells 1"},
        {wtCustom, "custom too many, empty", Huge, "", "TrackData"},
        {wtCustom, "custom invalid, too many", "12", Huge, "TrackData"},
    };
    for (const auto& Case : Cases) {
        // InputsFor resets every row, so no case sees text left by the one before.
        Inputs = InputsFor(Case.Type, 2);
        Inputs.TrackTexts[1] = Case.Track1;
        Inputs.TrackTexts[2] = Case.Track2;
        EXPECT_EQ(Validate(), Case.Expected) << Case.Name;
    }
}

TEST_F(ValidateInputsTest, DiameterBoundariesCompareAsFloats) {
    const struct {
        const char* OD;
        const char* ID;
        const char* Expected;
    } Cases[] = {
        {"0", "0.5", "box 2 \" > 0.1\""},
        {"0.1", "0.05", "box 2 \" > 0.1\""},
        {"-5", "0.5", "box 2 \" > 0.1\""},
        {"1e39", "0.5", "box 2 \" > 0.1\""},  // beyond float range: not a number at all
        {"0.11", "0.105", ""},
        {"2", "", "box 3 \" > 0.1\""},
        {"2", "0.1", "box 3 \" > 0.1\""},
        {"2", "2", "IDGreater"},
        {"2", "3", "IDGreater"},
        {"2", "1.99", ""},
    };
    // The OD must exceed 0.1 and parse as a float, so 1e39 fails as unparsable; the ID follows the
    // same bound and must be below the OD.
    for (const auto& Case : Cases) {
        Inputs.ODText = Case.OD;
        Inputs.IDText = Case.ID;
        EXPECT_EQ(Validate(), Case.Expected) << "OD " << Case.OD << ", ID " << Case.ID;
    }
}

TEST_F(ValidateInputsTest, ImageSideLimitIncludesItsBoundary) {
    const struct {
        const char* OD;
        const char* PixIn;
        const char* Expected;
    } Cases[] = {
        {"2", "14400", ""},
        {"2", "14401", "TooLarge"},  // side 28802
        {"28.8", "1000", ""},        // 28.8f is just below 28.8; the product rounds to 28800
        {"28.81", "1000", "TooLarge"},
        {"123456789012345678901234567890", "1", "TooLarge"},
        {"2", "2147483647", "TooLarge"},
        {"2", "-5", "box 4 \" > 0\""},
        {"2", "1.5", "box 4 \" > 0\""},
        {"2", "$4B0", ""},
        // Too small to draw a wheel in: below 22 pixels a side.
        {"2", "11", ""},  // side 22
        {"2", "10", "TooSmall"},
        {"2.1", "10", "TooSmall"},  // 21
        {"2.15", "10", ""},         // 2.15f is just above, so 21.500001: 22
        {"2", "1", "TooSmall"},
    };
    // The side is OD × pixels per inch rounded to the nearest pixel and must be 22 to 28800
    // inclusive: 2 × 14400 = 28800 passes and 2 × 11 = 22 passes. Pixels per inch must be a
    // positive whole number, so 1.5 and -5 fail.
    for (const auto& Case : Cases) {
        Inputs.ODText = Case.OD;
        Inputs.PixInText = Case.PixIn;
        EXPECT_EQ(Validate(), Case.Expected) << "OD " << Case.OD << ", pixels " << Case.PixIn;
    }
    Inputs.ODText = "28.8";
    Inputs.PixInText = "1000";
    ASSERT_EQ(Validate(), "");
    // The stored diameter is the parsed float itself, not the product rounded in the size check.
    EXPECT_EQ(Design.OuterDiameter, 28.8f);
}

TEST_F(ValidateInputsTest, TrackCountMustBeOneToEight) {
    // Surrounding spaces and a value beyond the int range are refused like out-of-range counts.
    for (const char* Text : {"9", "0", "", "-1", " 8 ", "2147483648"}) {
        Inputs.NumTracksText = Text;
        EXPECT_EQ(Validate(), "box 1 \"1 to 8\"") << "text \"" << Text << "\"";
    }
    // Eight tracks is the top of the range and passes.
    Inputs = InputsFor(wtGray, 8);
    EXPECT_EQ(Validate(), "");
    EXPECT_EQ(Design.TrackCount, 8);
}

TEST_F(ValidateInputsTest, UnencodedRows) {
    Inputs = InputsFor(wtUnencoded, 3);
    Inputs.TrackTexts[1] = "8";
    Inputs.TrackTexts[2] = "abc";
    Inputs.TrackTexts[3] = "8";
    EXPECT_EQ(Validate(), "TrackData");
    EXPECT_EQ(Design, EarlierDesign());
    Inputs.TrackTexts[2] = "";
    EXPECT_EQ(Validate(), "TrackData");
    Inputs.NoCode[2] = true;  // a blank row is skipped, whatever it holds
    EXPECT_EQ(Validate(), "");
    Inputs.TrackTexts[3] = "-3";  // parses, then has no cells
    EXPECT_EQ(Validate(), "TrackData");
}

TEST_F(ValidateInputsTest, IndexAndQuadratureLookOnlyAtTheFirstRow) {
    for (const TWheelType Type : {wtIndex, wtQuadrature}) {
        Inputs = InputsFor(Type, 4);
        Inputs.TrackTexts[2] = "junk";
        Inputs.TrackTexts[3] = "junk";
        Inputs.TrackTexts[1] = "x";
        Design = EarlierDesign();
        // Rows 2 and 3 hold junk, but only row 1 is reported.
        EXPECT_EQ(Validate(), "TrackData") << "type " << Type;
        EXPECT_EQ(Design, EarlierDesign());
        Inputs.TrackTexts[1] = "0";
        EXPECT_EQ(Validate(), "TrackData") << "type " << Type;
        Inputs.TrackTexts[1] = "12";
        EXPECT_EQ(Validate(), "") << "type " << Type;
        // Rows 3 and 4 come out blank even though they held junk.
        EXPECT_TRUE(Design.Blank[3] && Design.Blank[4]) << "type " << Type;
    }
}

TEST_F(ValidateInputsTest, CustomRowsInThreePasses) {
    Inputs = InputsFor(wtCustom, 2);
    EXPECT_EQ(Validate(), "TrackData");  // no row holds anything
    Inputs.TrackTexts[1] = "110";
    EXPECT_EQ(Validate(), "TrackData");  // row 2 empty and not blank
    EXPECT_EQ(Design, EarlierDesign());  // found among the rows, before any rebuild
    Inputs.NoCode[2] = true;
    EXPECT_EQ(Validate(), "");
    Inputs.NoCode[2] = false;
    Design = EarlierDesign();
    // Any character other than 0 and 1 fails, including spaces and a trailing newline, and the
    // record is left alone.
    for (const char* Bad : {"1 0", " 10", "102", "1a", "1\n"}) {
        Inputs.TrackTexts[2] = Bad;
        EXPECT_EQ(Validate(), "TrackData") << "text \"" << Bad << "\"";
        EXPECT_EQ(Design, EarlierDesign());
    }
    Inputs.TrackTexts[2] = "0000";
    EXPECT_EQ(Validate(), "");
}

// The fault names the first track at fault in the order the rows are checked
// (a bad count at once, then the first empty or wrong string, then counts below
// one) and, in a custom string, the first wrong character.
TEST_F(ValidateInputsTest, TrackFaultPointsAtTheFirstTrackAndCharacter) {
    using enum TTrackFaultKind;
    // A 1000-character string of '1's, so a fault can be placed at the start, the middle or the
    // end.
    std::string Long(1000, '1');
    auto LongWith = [&](size_t At, const std::string& Bad) {
        std::string Text = Long;
        return Text.replace(At, Bad.size(), Bad);
    };
    const struct {
        const char* Name;
        TWheelType Type;
        std::vector<std::string> Texts;
        int NoCodeRow;  // 0: none ticked
        TTrackFault Expected;
    } Cases[] = {
        {"empty count", wtUnencoded, {"8", "", "x"}, 0, {2, Missing}},
        {"count not a number", wtUnencoded, {"8", "x", ""}, 0, {2, NotACount}},
        {"rows before counts", wtUnencoded, {"0", "8", "1.5"}, 0, {3, NotACount}},
        {"count below one", wtUnencoded, {"8", "8", "-2"}, 0, {3, NoCells}},
        {"blank row skipped", wtUnencoded, {"8", "junk", "abc"}, 2, {3, NotACount}},
        {"index count", wtIndex, {"0"}, 0, {1, NoCells}},
        {"quadrature empty", wtQuadrature, {""}, 0, {1, Missing}},
        {"no string at all", wtCustom, {"", "", ""}, 0, {1, Missing}},
        {"empty before wrong", wtCustom, {"10", "", "1x"}, 0, {2, Missing}},
        {"wrong before empty", wtCustom, {"10", "1x0", ""}, 0, {2, NotABit, 1, 2, "x"}},
        {"tab first", wtCustom, {"10", "10", "\t1"}, 0, {3, NotABit, 0, 1, "\t"}},
        {"long, at the start", wtCustom, {"1", LongWith(0, "x")}, 0, {2, NotABit, 0, 1, "x"}},
        {"long, in the middle",
         wtCustom,
         {"1", LongWith(500, "2")},
         0,
         {2, NotABit, 500, 501, "2"}},
        {"long, at the end", wtCustom, {LongWith(999, " ")}, 0, {1, NotABit, 999, 1000, " "}},
        {"whole UTF-8 character",
         wtCustom,
         {"10\xC3\xA9"
          "1"},
         0,
         {1, NotABit, 2, 3, "\xC3\xA9"}},
        {"stray byte", wtCustom, {"1\xFF\xA9"}, 0, {1, NotABit, 1, 2, "\xFF"}},
        {"cut sequence", wtCustom, {"1\xE2\x82"}, 0, {1, NotABit, 1, 2, "\xE2"}},
        {"no wheel type", wtNone, {"8"}, 0, {1, NoWheelType}},
    };
    for (const auto& Case : Cases) {
        // Offset is the fault's zero-based byte index and Position its one-based character number,
        // as in 1x0 giving 1 and 2. A multi-byte sequence is reported whole, while a byte that
        // completes no sequence is reported alone.
        const int n = int(Case.Texts.size());
        Inputs = InputsFor(Case.Type, n);
        for (int k = 1; k <= n; ++k)
            Inputs.TrackTexts[k] = Case.Texts[size_t(k - 1)];
        // Row 0 means no row is ticked.
        if (Case.NoCodeRow) Inputs.NoCode[Case.NoCodeRow] = true;
        // Validate clears only Calls, so the track faults are cleared here.
        Report.TrackFaults.clear();
        ASSERT_EQ(Validate(), "TrackData") << Case.Name;
        ASSERT_EQ(Report.TrackFaults.size(), 1u) << Case.Name;
        const TTrackFault& Fault = Report.TrackFaults.front();
        EXPECT_EQ(Fault.Track, Case.Expected.Track) << Case.Name;
        EXPECT_EQ(Fault.Kind, Case.Expected.Kind) << Case.Name;
        EXPECT_EQ(Fault.Offset, Case.Expected.Offset) << Case.Name;
        EXPECT_EQ(Fault.Position, Case.Expected.Position) << Case.Name;
        EXPECT_EQ(Fault.Character, Case.Expected.Character) << Case.Name;
    }
}

TEST(TrackFaultText, NamesTheTrackAndShowsTheCharacterSafely) {
    using enum TTrackFaultKind;
    const struct {
        TTrackFault Fault;
        const char* Expected;
    } Cases[] = {
        {{2, Missing}, "Track 2 is empty."},
        {{1, NotACount}, "Track 1: the number of cells is not a whole number."},
        {{3, NoCells}, "Track 3: the number of cells must be 1 or more."},
        {{4, NotABit, 516, 517, "x"},
         "Track 4: character 517 is 'x'; a custom string holds only 1 and 0."},
        {{1, NotABit, 0, 1, "\t"},
         "Track 1: character 1 is '\\t'; a custom string holds only 1 and 0."},
        {{1, NotABit, 0, 1, "\r"},
         "Track 1: character 1 is '\\r'; a custom string holds only 1 and 0."},
        {{1, NotABit, 0, 1, "\x1B"},
         "Track 1: character 1 is '\\e'; a custom string holds only 1 and 0."},
        {{1, NotABit, 0, 1, "\x7F"},
         "Track 1: character 1 is '\\x7f'; a custom string holds only 1 and 0."},
        {{1, NotABit, 0, 1, "\xFF"},
         "Track 1: character 1 is '\\xff'; a custom string holds only 1 and 0."},
        {{1, NotABit, 2, 3, "\xC2\x9B"},
         "Track 1: character 3 is '\\u009b'; a custom string holds only 1 and 0."},
        {{1, NotABit, 2, 3, "\xC2\xA0"},
         "Track 1: character 3 is '\xC2\xA0' (U+00A0); a custom string holds only 1 and 0."},
        {{1, NotABit, 2, 3, "\xF0\x9F\x98\x80"},
         "Track 1: character 3 is '\xF0\x9F\x98\x80' (U+1F600); a custom string holds only 1 and "
         "0."},
        {{1, NoWheelType}, "No wheel type is chosen, so no track has cells."},
    };
    // Position is shown as typed, one-based. Control and stray bytes appear as backslash escapes,
    // and other printable characters appear as themselves with their code point.
    for (const auto& Case : Cases)
        EXPECT_EQ(TrackFaultText(Case.Fault), Case.Expected);
}

TEST_F(ValidateInputsTest, GrayAndBinaryRowsAreNotChecked) {
    for (const TWheelType Type : {wtGray, wtBinary}) {
        Inputs = InputsFor(Type, 2);
        // A row past the track count is ignored.
        Inputs.TrackTexts[3] = "junk";  // a row past the track count
        EXPECT_EQ(Validate(), "") << "type " << Type;
    }
    Inputs = InputsFor(wtGray, 2);
    Inputs.TrackTexts[1] = "junk";
    EXPECT_EQ(Validate(), "");
    // Gray track 1 of 2 gets 2^2 = 4 cells whatever its text holds.
    EXPECT_EQ(Design.CellCounts[1], 4);
    // Binary counts come back from the rows: an unreadable one has no cells.
    Inputs = InputsFor(wtBinary, 2);
    Inputs.TrackTexts[1] = "junk";
    EXPECT_EQ(Validate(), "TrackData");
}

TEST_F(ValidateInputsTest, NoWheelTypeChosenIsRefusedAtTrackOne) {
    Inputs.WheelTypeIndex = wtNone;
    EXPECT_EQ(Validate(), "TrackData");
    // 6 is outside the wheel types and is refused at track 1 in the same way.
    Inputs.WheelTypeIndex = 6;  // not a wheel type either
    EXPECT_EQ(Validate(), "TrackData");
}

// Only the No Code boxes that the window lets the user tick take effect.
TEST_F(ValidateInputsTest, NoCodeTicksOutsideTheOptionalRowsAreIgnored) {
    Inputs = InputsFor(wtUnencoded, 2);
    Inputs.NoCode[1] = true;
    Inputs.TrackTexts[2] = "10";
    EXPECT_EQ(Validate(), "TrackData");  // track 1 is always coded
    Inputs = InputsFor(wtGray, 3);
    Inputs.NoCode[2] = true;
    EXPECT_EQ(Validate(), "");
    // Gray rows take no tick, so track 2 keeps its Gray pattern.
    EXPECT_FALSE(Design.Blank[2]);
    EXPECT_EQ(Design.Patterns[2], "00111100");
    Inputs = InputsFor(wtIndex, 2);
    Inputs.NoCode[1] = Inputs.NoCode[2] = true;
    Inputs.TrackTexts[1] = "6";
    EXPECT_EQ(Validate(), "");
    // Index track 2 still holds its single filled cell out of 6.
    EXPECT_EQ(Design.Patterns[2], "100000");
}

TEST_F(ValidateInputsTest, IndexWheelOfOneTrackKeepsNothingAboveIt) {
    Inputs = InputsFor(wtQuadrature, 1);
    Inputs.TrackTexts[1] = "3";
    EXPECT_EQ(Validate(), "");
    // A count of 3 gives 6 quadrature cells on track 1, and with one track no second track is
    // built.
    EXPECT_EQ(Design.Patterns[1], "001100");
    EXPECT_EQ(Design.CellCounts[2], 0);
    EXPECT_TRUE(Design.Patterns[2].empty());
}

TEST_F(ValidateInputsTest, FaultAfterTheRebuildLeavesNewScalarsAndNoPatterns) {
    Inputs = InputsFor(wtUnencoded, 3);
    Inputs.ODText = "4";
    Inputs.TrackTexts[1] = "16";
    Inputs.NoCode[2] = true;
    Inputs.TrackTexts[3] = "0";
    // Track 3 fails only when the cells are counted after the rebuild, so the new scalars, counts
    // and blanks stay while every pattern is empty.
    EXPECT_EQ(Validate(), "TrackData");
    EXPECT_EQ(Design.OuterDiameter, 4.0f);
    EXPECT_EQ(Design.TrackCount, 3);
    EXPECT_EQ(Design.Negative, false);
    EXPECT_EQ(Design.CellCounts[1], 16);
    EXPECT_TRUE(Design.Blank[2]);
    for (int k = 1; k <= MaxTracks; ++k)
        EXPECT_TRUE(Design.Patterns[k].empty()) << k;
}

TEST_F(ValidateInputsTest, PassAfterAFailureLeavesNoTraceOfEither) {
    Inputs = InputsFor(wtCustom, 3);
    Inputs.TrackTexts = {};
    Inputs.TrackTexts[1] = "1010";
    Inputs.TrackTexts[2] = "11";
    Inputs.TrackTexts[3] = "0";
    ASSERT_EQ(Validate(), "");
    Inputs = InputsFor(wtIndex, 4);
    Inputs.TrackTexts[1] = "0";
    ASSERT_EQ(Validate(), "TrackData");
    Inputs = ValidInputs();
    ASSERT_EQ(Validate(), "");
    TWheelDesign Fresh;
    TRecordingReport Quiet;
    ASSERT_TRUE(ValidateInputs(ValidInputs(), Fresh, Quiet));
    // After a pass, a failure and another pass, the record equals one built fresh from the same
    // inputs.
    EXPECT_EQ(Design, Fresh);
}

// A pasted huge count is refused by name before any pattern is built.
TEST_F(ValidateInputsTest, HugeCellCountsAreRefusedBeforeAnyPatternIsBuilt) {
    const struct {
        TWheelType Type;
        int TrackCount;
        int Row;
        std::string Text;
        const char* Expected;
    } Cases[] = {
        {wtUnencoded, 1, 1, "2147483647", "TooManyCells 1"},
        {wtUnencoded, 3, 3, "$7FFFFFFF", "TooManyCells 3"},
        {wtUnencoded, 1, 1, "100000", ""},
        {wtUnencoded, 1, 1, "100001", "TooManyCells 1"},
        {wtIndex, 2, 1, "2147483647", "TooManyCells 1"},
        {wtIndex, 2, 1, "100000", ""},
        {wtQuadrature, 2, 1, "50000", ""},  // 100000 pattern cells
        {wtQuadrature, 2, 1, "50001", "TooManyCells 1"},
        {wtQuadrature, 2, 1, "2147483647", "TooManyCells 1"},
        {wtCustom, 2, 2, std::string(200000, '1'), "TooManyCells 2"},
        {wtCustom, 2, 2, std::string(200000, '1') + "2", "TrackData"},  // characters first
        {wtCustom, 1, 1, std::string(100000, '0'), ""},
    };
    for (const auto& Case : Cases) {
        Inputs = InputsFor(Case.Type, Case.TrackCount);
        // Every row gets a valid 1 first, so only the case's row can fail.
        for (int k = 1; k <= Case.TrackCount; ++k)
            Inputs.TrackTexts[k] = "1";
        Inputs.TrackTexts[Case.Row] = Case.Text;
        EXPECT_EQ(Validate(), Case.Expected)
            << "type " << Case.Type << ", row " << Case.Row << " of " << Case.Text.size();
        // An expected text starting with 'T' means a refusal, TooManyCells or TrackData, and then
        // no pattern may have been built.
        if (*Case.Expected == 'T') {
            for (int k = 1; k <= MaxTracks; ++k)
                EXPECT_TRUE(Design.Patterns[k].empty()) << "type " << Case.Type << ", track " << k;
        }
    }
}

}  // namespace

TEST(ValidDesign, GivesTheDesignOrNamesTheFault) {
    TWheelInputs Inputs;
    Inputs.TrackTexts[1] = "4";
    // Default inputs with a count of 4 validate to the pattern 0101.
    EXPECT_EQ(ValidDesign(Inputs).Patterns[1], "0101");
    Inputs.ODText = "0";
    // A failed validation throws TError instead of returning a design.
    EXPECT_THROW(ValidDesign(Inputs), TError);
}
