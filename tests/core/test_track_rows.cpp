// The rules of the track rows, against the table the window and the command
// line are checked against too.
#include <gtest/gtest.h>

#include <string>

#include "TrackRowCases.h"
#include "uTrackRows.h"

using namespace pulsedisc;
using namespace pulsedisc::test;

namespace {

// Turns the entry kind into one letter so a case's rows compare as a string such as Case.Entries;
// any other kind gives '.'.
char EntryChar(TRowEntry Entry) {
    switch (Entry) {
        case TRowEntry::CellCount:
            return 'c';
        case TRowEntry::TrackString:
            return 's';
        case TRowEntry::FixedCount:
            return 'f';
        default:
            return '.';
    }
}

// Locked is 'l' and Optional is 'o'; everything else, Hidden included, is '.'.
char NoCodeChar(TRowNoCode NoCode) {
    return NoCode == TRowNoCode::Locked ? 'l' : NoCode == TRowNoCode::Optional ? 'o' : '.';
}

}  // namespace

TEST(TrackRows, FollowTheTypeAndTheCount) {
    for (const TTrackRowCase& Case : TrackRowCases()) {
        // The expected rows come from the shared case table, so these checks and the others that
        // use it follow the same rules.
        const TTrackRows Rows = TrackRowsFor(Case.Type, Case.Count);
        EXPECT_EQ(Rows.TrackCount, Case.Rows) << Case.Name;
        std::string Entries, NoCodes, Fixed;
        for (int k = 1; k <= MaxTracks; ++k) {
            // No row beyond the count holds anything.
            if (k > Case.Rows) {
                EXPECT_EQ(Rows.Rows[k].Entry, TRowEntry::None) << Case.Name << " row " << k;
                EXPECT_EQ(Rows.Rows[k].NoCode, TRowNoCode::Hidden) << Case.Name << " row " << k;
                continue;
            }
            Entries += EntryChar(Rows.Rows[k].Entry);
            NoCodes += NoCodeChar(Rows.Rows[k].NoCode);
            // Fixed texts are joined with commas in row order, and rows without one add nothing.
            if (!Rows.Rows[k].FixedText.empty())
                Fixed += (Fixed.empty() ? "" : ",") + std::string(Rows.Rows[k].FixedText);
        }
        EXPECT_EQ(Entries, Case.Entries) << Case.Name;
        EXPECT_EQ(NoCodes, Case.NoCodes) << Case.Name;
        EXPECT_EQ(Fixed, Case.Fixed) << Case.Name;
        EXPECT_EQ(Rows.FirstOptionalRow, Case.FirstOptional) << Case.Name;
        EXPECT_EQ(Rows.LastOptionalRow, Case.LastOptional) << Case.Name;
        EXPECT_EQ(Rows.SecondLabel, Case.SecondLabel) << Case.Name;
        EXPECT_EQ(Rows.DirectionEnabled, Case.Direction) << Case.Name;
    }
}

TEST(TrackRows, IndexAndQuadratureTracksBeyondTheSecondAreAlwaysBlank) {
    for (const int32_t Type : {wtIndex, wtQuadrature}) {
        const TTrackRows Rows = TrackRowsFor(Type, 5);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Rows.Rows[k].AlwaysBlank, k >= 3) << Type << " row " << k;
    }
    const TTrackRows Custom = TrackRowsFor(wtCustom, 5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(Custom.Rows[k].AlwaysBlank) << k;
}

// Opening a design puts each entry where the rows let the user type it, through
// the same table: every row given a text, with and without every tick.
TEST(TrackRows, EntriesGoOnlyWhereTheRowsTakeThem) {
    for (const TTrackRowCase& Case : TrackRowCases()) {
        for (const bool Ticked : {false, true}) {
            TWheelInputs Given;
            Given.WheelTypeIndex = Case.Type;
            Given.NumTracksText = std::to_string(Case.Count);
            Given.ODText = "3.5";
            for (int k = 1; k <= MaxTracks; ++k) {
                Given.TrackTexts[k] = "T" + std::to_string(k);
                Given.NoCode[k] = Ticked;
            }
            // InputsInRows keeps the OD text and keeps only the entries the rows for this type and
            // count would accept.
            const TWheelInputs Held = InputsInRows(Given);
            const std::string Name = std::string(Case.Name) + (Ticked ? ", ticked" : "");
            EXPECT_EQ(Held.ODText, "3.5") << Name;
            // A case with no rows keeps its count text as given; otherwise the count becomes the
            // number of rows.
            EXPECT_EQ(Held.NumTracksText, std::to_string(Case.Rows ? Case.Rows : Case.Count))
                << Name;
            std::string Fixed;
            for (int k = 1; k <= MaxTracks; ++k) {
                const char Entry = k <= Case.Rows ? Case.Entries[k - 1] : '.';
                // A tick survives only within the row count and on a row the table marks optional.
                const bool Blank = Ticked && k <= Case.Rows && Case.NoCodes[k - 1] == 'o';
                EXPECT_EQ(Held.NoCode[k], Blank) << Name << ", row " << k;
                // A fixed row's text comes from the table, not from the typed T-text, so those
                // texts are collected and compared together.
                if (Entry == 'f') {
                    Fixed += (Fixed.empty() ? "" : ",") + Held.TrackTexts[k];
                    continue;
                }
                // Text is kept only in count or string rows that the tick has not made blank.
                const bool Typed = (Entry == 'c' || Entry == 's') && !Blank;
                EXPECT_EQ(Held.TrackTexts[k], Typed ? "T" + std::to_string(k) : "")
                    << Name << ", row " << k;
            }
            EXPECT_EQ(Fixed, Case.Fixed) << Name;
        }
    }
    // A count that cannot be read shows no rows.
    TWheelInputs Unread;
    Unread.NumTracksText = "x";
    Unread.TrackTexts[1] = "12";
    // An unreadable count shows no rows, so the row text is dropped while the count text stays as
    // typed.
    EXPECT_EQ(InputsInRows(Unread).TrackTexts[1], "");
    EXPECT_EQ(InputsInRows(Unread).NumTracksText, "x");
}
