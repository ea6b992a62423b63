/*
 * Tests the track pattern builders and the patterns that ValidateInputs leaves in a TWheelDesign
 * for each wheel type. Validated runs validation on inputs from InputsFor and expects it to pass
 * with nothing reported. ExpectConsistent then checks the shape shared by every design: a coded
 * track holds one '0' or '1' per counted cell, and blank or unused tracks hold nothing. The
 * per-type tests compute the expected cells from bit arithmetic on the sector number and compare
 * them character by character.
 */
#include <gtest/gtest.h>

#include <string>

#include "uTrackPatterns.h"
#include "uValidation.h"
#include "ValidationFakes.h"

using namespace pulsedisc;
using pulsedisc::testing::InputsFor;
using pulsedisc::testing::TRecordingReport;

namespace {

TWheelDesign Validated(const TWheelInputs& Inputs) {
    TWheelDesign Design;
    TRecordingReport Report;
    EXPECT_TRUE(ValidateInputs(Inputs, Design, Report));
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when Calls is not empty.
    EXPECT_TRUE(Report.Calls.empty()) << Report.Calls.front();
    return Design;
}

int Bit(int Value, int Index) {
    return (Value >> Index) & 1;
}

char Cell(int BitValue) {
    return BitValue ? '1' : '0';
}

// Every coded track: as many characters as cells, only '0' and '1'; blank and
// unused tracks: no cells.
void ExpectConsistent(const TWheelDesign& Design) {
    for (int k = 1; k <= MaxTracks; ++k) {
        // Tracks are indexed 1 to MaxTracks, and a track is coded only if it lies within
        // TrackCount and is not blank.
        const bool Coded = k <= Design.TrackCount && !Design.Blank[k];
        if (!Coded) {
            EXPECT_EQ(Design.CellCounts[k], 0) << "track " << k;
            EXPECT_TRUE(Design.Patterns[k].empty()) << "track " << k;
            continue;
        }
        EXPECT_GE(Design.CellCounts[k], 1) << "track " << k;
        EXPECT_EQ(Design.Patterns[k].size(), static_cast<size_t>(Design.CellCounts[k]))
            << "track " << k;
        EXPECT_EQ(Design.Patterns[k].find_first_not_of("01"), std::string::npos) << "track " << k;
    }
}

TEST(PowerOfTwo, DoublesOneNTimes) {
    // Zero and negative exponents both give 1.
    EXPECT_EQ(PowerOfTwo(-3), 1);
    EXPECT_EQ(PowerOfTwo(0), 1);
    EXPECT_EQ(PowerOfTwo(1), 2);
    EXPECT_EQ(PowerOfTwo(3), 8);
    EXPECT_EQ(PowerOfTwo(8), 256);
}

TEST(AlternatingPattern, StartsClearAndAlternates) {
    EXPECT_EQ(AlternatingPattern(4), "0101");
    EXPECT_EQ(AlternatingPattern(5), "01010");  // odd: first and last neighbours both clear
    EXPECT_EQ(AlternatingPattern(1), "0");
    EXPECT_EQ(AlternatingPattern(0), "");
    EXPECT_EQ(AlternatingPattern(-4), "");
}

TEST(BuildGrayTracks, EveryTrackCountMatchesTheReflectedGrayCode) {
    for (int n = 1; n <= MaxTracks; ++n) {
        TWheelDesign Design;
        BuildGrayTracks(Design, n);
        const int Sectors = 1 << n;
        for (int k = 1; k <= MaxTracks; ++k) {
            if (k > n) {
                EXPECT_TRUE(Design.Patterns[k].empty()) << n << " tracks, track " << k;
                continue;
            }
            std::string Expected;
            for (int r = 0; r < Sectors; ++r)
                Expected += Cell(Bit(r ^ (r >> 1), k - 1));
            EXPECT_EQ(Design.Patterns[k], Expected) << n << " tracks, track " << k;
        }
        // Neighbouring sectors, the last and the first included, differ in one track.
        for (int r = 0; r < Sectors; ++r) {
            // The modulo also compares the last sector with the first.
            const int Next = (r + 1) % Sectors;
            int Changes = 0;
            for (int k = 1; k <= n; ++k)
                Changes += Design.Patterns[k][r] != Design.Patterns[k][Next] ? 1 : 0;
            EXPECT_EQ(Changes, 1) << n << " tracks, sector " << r;
        }
    }
}

TEST(BuildGrayTracks, NamedExamplesAndRange) {
    TWheelDesign One;
    BuildGrayTracks(One, 1);
    EXPECT_EQ(One.Patterns[1], "01");
    TWheelDesign Three;
    BuildGrayTracks(Three, 3);
    EXPECT_EQ(Three.Patterns[1], "01100110");
    EXPECT_EQ(Three.Patterns[2], "00111100");
    EXPECT_EQ(Three.Patterns[3], "00001111");
    TWheelDesign Outside;
    BuildGrayTracks(Outside, 0);
    BuildGrayTracks(Outside, 9);
    // Counts 0 and 9 are out of range and leave the design equal to a default one.
    EXPECT_EQ(Outside, TWheelDesign{});
}

TEST(GrayWheel, EveryTrackHasTwoToTheNCellsWhateverTheRowsShow) {
    const TWheelDesign Design = Validated(InputsFor(wtGray, 3));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Design.CellCounts[k], 8) << "track " << k;
    // Sector 5 reads 7, the Gray code of 5: filled on all three tracks.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Design.Patterns[k][5], '1') << "track " << k;
    ExpectConsistent(Design);
}

TEST(BinaryWheel, TrackKShowsBitKMinusOneOfTheSector) {
    for (int n = 1; n <= MaxTracks; ++n) {
        const TWheelDesign Design = Validated(InputsFor(wtBinary, n));
        ExpectConsistent(Design);
        for (int k = 1; k <= n; ++k) {
            // Track k has 2^(n-k+1) cells: with n = 3 that is 8, 4 and 2.
            ASSERT_EQ(Design.CellCounts[k], 1 << (n - k + 1)) << n << " tracks, track " << k;
            // Each cell of track k covers 2^(k-1) of the 2^n finest sectors.
            for (int r = 0; r < (1 << n); ++r)
                ASSERT_EQ(Design.Patterns[k][static_cast<size_t>(r >> (k - 1))],
                          Cell(Bit(r, k - 1)))
                    << n << " tracks, track " << k << ", sector " << r;
        }
    }
    const TWheelDesign Three = Validated(InputsFor(wtBinary, 3));
    EXPECT_EQ(Three.Patterns[1], "01010101");
    EXPECT_EQ(Three.Patterns[2], "0101");
    EXPECT_EQ(Three.Patterns[3], "01");
}

TEST(UnencodedWheel, EachCodedTrackAlternatesOverItsOwnCount) {
    TWheelInputs Inputs = InputsFor(wtUnencoded, 4);
    Inputs.TrackTexts = {};
    // Expected below to give 16 alternating cells.
    Inputs.TrackTexts[1] = "5";
    Inputs.TrackTexts[2] = "4";
    Inputs.NoCode[3] = true;
    Inputs.TrackTexts[3] = "junk";  // skipped: the row is blank
    Inputs.TrackTexts[4] = "$10";
    const TWheelDesign Design = Validated(Inputs);
    EXPECT_EQ(Design.Patterns[1], "01010");
    EXPECT_EQ(Design.Patterns[2], "0101");
    EXPECT_TRUE(Design.Blank[3]);
    EXPECT_EQ(Design.CellCounts[3], 0);
    EXPECT_EQ(Design.Patterns[4], AlternatingPattern(16));
    ExpectConsistent(Design);
}

TEST(IndexWheel, CodeTrackAndOneFilledIndexCellOfTheSameCount) {
    for (const int N : {1, 2, 6, 7}) {
        TWheelInputs Inputs = InputsFor(wtIndex, 4);
        Inputs.TrackTexts[1] = std::to_string(N);
        const TWheelDesign Design = Validated(Inputs);
        EXPECT_EQ(Design.CellCounts[1], N);
        EXPECT_EQ(Design.CellCounts[2], N);
        EXPECT_EQ(Design.Patterns[1], AlternatingPattern(N));
        // The index track has the code track's count, with only its first cell filled; N = 1 gives
        // the single cell 1.
        EXPECT_EQ(Design.Patterns[2], "1" + std::string(static_cast<size_t>(N - 1), '0'));
        EXPECT_TRUE(Design.Blank[3]);
        EXPECT_TRUE(Design.Blank[4]);
        ExpectConsistent(Design);
    }
}

TEST(QuadratureWheel, TwoTracksAQuarterPeriodApart) {
    for (const int N : {1, 2, 3, 4, 7, 100}) {
        TWheelInputs Inputs = InputsFor(wtQuadrature, 2);
        Inputs.TrackTexts[1] = std::to_string(N);
        const TWheelDesign Design = Validated(Inputs);
        // A count of N gives 2N pattern cells on each track.
        ASSERT_EQ(Design.CellCounts[1], 2 * N);
        ASSERT_EQ(Design.CellCounts[2], 2 * N);
        const std::string& A = Design.Patterns[1];
        const std::string& B = Design.Patterns[2];
        for (int j = 0; j < 2 * N; ++j) {
            // Track 1: two clear, two filled; track 2 lags it by one pattern cell.
            EXPECT_EQ(A[j], Cell((j / 2) % 2)) << N << " cells, cell " << j;
            // Track 2 repeats track 1 one cell later, and its first cell is always filled.
            EXPECT_EQ(B[j], j == 0 ? '1' : A[j - 1]) << N << " cells, cell " << j;
        }
        ExpectConsistent(Design);
    }
    TWheelInputs Four = InputsFor(wtQuadrature, 2);
    Four.TrackTexts[1] = "4";
    const TWheelDesign Design = Validated(Four);
    // N = 4 gives 8 cells: 00110011, and track 2 is 1 followed by its first seven cells.
    EXPECT_EQ(Design.Patterns[1], "00110011");
    EXPECT_EQ(Design.Patterns[2], "10011001");
}

TEST(CustomWheel, PatternsAreTheTextsCharacterForCharacter) {
    TWheelInputs Inputs = InputsFor(wtCustom, 3);
    Inputs.TrackTexts[1] = "110";
    Inputs.TrackTexts[2] = "0000";
    Inputs.NoCode[3] = true;
    const TWheelDesign Design = Validated(Inputs);
    EXPECT_EQ(Design.CellCounts[1], 3);
    EXPECT_EQ(Design.Patterns[1], "110");
    EXPECT_EQ(Design.CellCounts[2], 4);  // cells, none filled
    EXPECT_EQ(Design.Patterns[2], "0000");
    EXPECT_TRUE(Design.Blank[3]);
    ExpectConsistent(Design);
}

}  // namespace
