// The exact style's image: every pixel against a plain model of the
// pixel-centre rule written here from the design alone, the duty cycle along
// each track with edge offsets, the offsets refused; and the artwork style's
// filled cells left without clear pixels inside, however narrow.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ExactPixelModel.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uExactGeometry.h"
#include "WheelCases.h"

using namespace pulsedisc;
using pulsedisc::testing::ExactModelInk;
using pulsedisc::testing::InputsFor;
using pulsedisc::testing::TCaseSize;
using pulsedisc::testing::WheelCases;

namespace {

constexpr double Pi = std::numbers::pi;

TArtworkOptions Exact(double OffsetMicrons = 0) {
    return {TExportStyle::Exact, OffsetMicrons, 0};
}

// The share of samples filled along the circle of Radius pixels.
double DutyAlong(const TBitmap& B, const TWheelDesign& D, double Radius) {
    const int C = B.Width() / 2;
    const int Samples = int(2 * Pi * Radius * 8);
    int Filled = 0;
    const TColor Ink = D.Negative ? clWhite : clBlack;
    for (int j = 0; j < Samples; ++j) {
        const double A = 2 * Pi * (j + 0.5) / Samples;
        const int x = C + int(std::lround(Radius * std::cos(A)));
        const int y = C - int(std::lround(Radius * std::sin(A)));
        Filled += B.Pixel(x, y) == Ink;
    }
    return double(Filled) / Samples;
}

}  // namespace

// Every type, both directions, negatives, blank tracks and an odd side; with
// no offset, and with offsets out and in.
TEST(DrawExact, EveryPixelFollowsThePixelCentreRule) {
    for (const auto& Case : WheelCases(TCaseSize::Small)) {
        for (const double Microns : {0.0, 20.0, -20.0}) {
            SCOPED_TRACE(std::string(Case.Name) + " offset " + std::to_string(Microns));
            const TWheelDesign& D = Case.Design;
            const TBitmap B = DrawFullSizeImage(D, Exact(Microns));
            ASSERT_EQ(B.Width(), FullSizeSide(D));
            const int C = B.Width() / 2;
            const double Ppi = D.PixelsPerInch, Offset = Microns / 25400.0 * Ppi;
            long Wrong = 0;
            std::string First;
            for (int y = 0; y < B.Height(); ++y)
                for (int x = 0; x < B.Width(); ++x) {
                    const int Ink = ExactModelInk(D, Ppi, Offset, x - C, C - y);
                    if (Ink < 0) continue;
                    const TColor Want = (Ink == 1) != D.Negative ? clBlack : clWhite;
                    if (B.Pixel(x, y) == Want) continue;
                    if (Wrong++ == 0) First = std::to_string(x) + ", " + std::to_string(y);
                }
            EXPECT_EQ(Wrong, 0) << "first wrong pixel (" << First << ")";
        }
    }
}

// Along each track's middle circle the filled share is the design's, each run
// widened by the offset on both sides, within a pixel per edge.
TEST(DrawExact, DutyAlongEachTrackIsTheDesignsWithinAPixelPerEdge) {
    TWheelInputs Inputs = InputsFor(wtGray, 4);
    Inputs.PixInText = "600";
    const TWheelDesign Gray = ValidDesign(Inputs);
    TWheelInputs Custom = InputsFor(wtCustom, 2);
    Custom.TrackTexts[1] = "1101001110001011";
    Custom.TrackTexts[2] = "100";
    Custom.PixInText = "500";
    Custom.Negative = true;
    for (const TWheelDesign& D : {Gray, ValidDesign(Custom)}) {
        for (const double Microns : {0.0, 20.0, -20.0}) {
            const TBitmap B = DrawFullSizeImage(D, Exact(Microns));
            for (int k = 1; k <= D.TrackCount; ++k) {
                SCOPED_TRACE("track " + std::to_string(k) + " offset " + std::to_string(Microns));
                const TExactTrack T = ExactTrack(D, k);
                const double Mid = (T.InnerRadius + T.OuterRadius) / 2 * D.PixelsPerInch;
                const auto Runs = FilledRuns(D, k);
                double Designed = 0;
                for (const TAngleRun& Run : Runs)
                    Designed += (Run.A1 - Run.A0) / 360.0;
                const double Spread = std::asin(Microns / 25400.0 * D.PixelsPerInch / Mid);
                const double Expected = Designed + double(Runs.size()) * 2 * Spread / (2 * Pi);
                const double PixelPerEdge = 2.0 * double(Runs.size()) / (2 * Pi * Mid);
                EXPECT_NEAR(DutyAlong(B, D, Mid), Expected, PixelPerEdge + 1e-3);
            }
        }
    }
}

// An offset that closes a cell on its track is refused, naming the track and
// the largest offset it allows; one just inside that is drawn.
TEST(DrawExact, AnOffsetThatClosesACellIsRefused) {
    TWheelInputs Inputs = InputsFor(wtUnencoded, 2);
    Inputs.TrackTexts[1] = "100";
    Inputs.TrackTexts[2] = "1000";
    const TWheelDesign D = ValidDesign(Inputs);  // 2.0 in, 0.5 in
    // Track 2's cells at its inner edge, 0.25 in: a half cell is 0.25 x sin(0.18 degrees) inches.
    const double Largest = 0.25 * std::sin(0.18 * Pi / 180) * 25400.0;
    struct TCase {
        double Microns;
        TExportStyle Style;
        const char* Message;  // "" for none
    };
    const TCase Cases[] = {
        {Largest - 0.05, TExportStyle::Exact, ""},
        {-(Largest - 0.05), TExportStyle::Exact, ""},
        {Largest + 0.05, TExportStyle::Exact,
         "An edge offset of 20.0 µm closes the clear cells of track 2 at its inner edge: it "
         "allows at most 19.9 µm."},
        {-30, TExportStyle::Exact,
         "An edge offset of -30.0 µm closes the filled cells of track 2 at its inner edge: it "
         "allows at most -19.9 µm."},
        {5, TExportStyle::Artwork, "An edge offset applies to the exact style only."},
        {0, TExportStyle::Artwork, ""},
    };
    ASSERT_NEAR(Largest, 19.95, 0.01);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Microns);
        const TArtworkOptions Options{Case.Style, Case.Microns, 0};
        if (*Case.Message == 0) {
            EXPECT_NO_THROW(CheckEdgeOffset(D, Options));
            continue;
        }
        try {
            CheckEdgeOffset(D, Options);
            ADD_FAILURE() << "not refused";
        } catch (const TError& E) {
            EXPECT_EQ(E.Kind(), TErrorKind::Entries);
            EXPECT_EQ(std::string(E.what()), Case.Message);
        }
    }
}

// Tracks whose narrowest run of filled or clear cells, measured across at the
// inner edge with the edge offset, is under the minimum feature.
TEST(DrawExact, FeaturesUnderTheMinimumAreNamed) {
    TWheelInputs Inputs = InputsFor(wtUnencoded, 2);
    Inputs.TrackTexts[1] = "100";
    Inputs.TrackTexts[2] = "1000";
    const TWheelDesign D = ValidDesign(Inputs);  // 2.0 in, 0.5 in
    // A cell across at each track's inner edge, 0.625 and 0.25 in.
    const double Cell1 = 2 * 15.875 * std::sin(1.8 * Pi / 180),
                 Cell2 = 2 * 6.35 * std::sin(0.18 * Pi / 180);
    struct TCase {
        double MinMm;
        TArtworkOptions Options;
        std::vector<TNarrowTrack> Narrow;
    } Cases[] = {
        {0.2, {}, {{2, Cell2}}},
        {1.0, {}, {{1, Cell1}, {2, Cell2}}},
        {Cell2 * 0.99, {}, {}},
        {0, {}, {}},
        // An offset widens the filled cells and narrows the clear ones.
        {0.2, {TExportStyle::Exact, 15, 0}, {{2, Cell2 - 0.030}}},
        {1.0, {TExportStyle::Exact, -15, 0}, {{1, Cell1 - 0.030}, {2, Cell2 - 0.030}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.MinMm);
        const std::vector<TNarrowTrack> Narrow = NarrowTracks(D, Case.Options, Case.MinMm);
        ASSERT_EQ(Narrow.size(), Case.Narrow.size());
        for (size_t i = 0; i < Narrow.size(); ++i) {
            EXPECT_EQ(Narrow[i].Track, Case.Narrow[i].Track);
            EXPECT_NEAR(Narrow[i].WidthMm, Case.Narrow[i].WidthMm, 1e-9);
        }
    }
    EXPECT_EQ(NarrowTrackText({2, Cell2}, 0.2),
              "track 2's cells are 0.0399 mm wide at its inner edge, under the minimum feature "
              "of 0.2 mm");
    EXPECT_EQ(NarrowTrackText({3, 0.00098}, 0.25),
              "track 3's cells are 0.000980 mm wide at its inner edge, under the minimum "
              "feature of 0.25 mm");
}

// Dense wheels whose cells are four to six pixels wide: the pen leaves clear
// pockets between neighbouring strokes, and seeds that fall on a stroke.
// No clear pixel may lie more than a pixel inside a filled cell's own sector.
TEST(DrawWheel, FilledCellsHaveNoClearPixelsInside) {
    struct TCase {
        const char* Name;
        TWheelType Type;
        int Tracks;
        const char *OD, *ID, *Ppi;
        bool Negative;
    };
    const TCase Cases[] = {
        {"gray 7 at 182 ppi", wtGray, 7, "4.682", "0.383", "182", false},
        {"gray 8 small", wtGray, 8, "2.0", "0.5", "300", false},
        {"binary 8 negative", wtBinary, 8, "2.5", "0.4", "250", true},
        {"gray 6", wtGray, 6, "1.3", "0.2", "200", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TWheelInputs Inputs = InputsFor(Case.Type, Case.Tracks);
        Inputs.ODText = Case.OD;
        Inputs.IDText = Case.ID;
        Inputs.PixInText = Case.Ppi;
        Inputs.Negative = Case.Negative;
        const TWheelDesign D = ValidDesign(Inputs);
        const TBitmap B = DrawFullSizeImage(D);
        const TWheelGeometry G = WheelGeometry(D, B.Width());
        const TColor Clear = D.Negative ? clBlack : clWhite;
        long Pinholes = 0;
        std::string First;
        for (int y = 0; y < B.Height(); ++y)
            for (int x = 0; x < B.Width(); ++x) {
                if (B.Pixel(x, y) != Clear) continue;
                const double X = x - G.CentreX, Y = G.CentreY - y, R = std::hypot(X, Y);
                double Phi = std::atan2(Y, X) * 180 / Pi;
                if (Phi < 0) Phi += 360;
                for (int k = 1; k <= D.TrackCount; ++k) {
                    // The hub, drawn last, may cover the innermost track's inner edge.
                    const double Inner = std::max(G.TrackInnerEdge(k), G.HubRadius);
                    if (R <= Inner + 1 || R >= G.TrackOuterEdge(k) - 1) continue;
                    const int32_t N = D.CellCounts[k];
                    for (int32_t i = 1; i <= N; ++i) {
                        const double A0 = CellEdgeAngle(N, i - 1), A1 = CellEdgeAngle(N, i);
                        if (Phi < A0 || Phi > A1 || !CellDrawnFilled(D, k, i)) continue;
                        // Distance to each edge that borders a clear cell.
                        const bool OpenBefore = !CellDrawnFilled(D, k, i == 1 ? N : i - 1);
                        const bool OpenAfter = !CellDrawnFilled(D, k, i == N ? 1 : i + 1);
                        const double ToA0 = R * std::sin((Phi - A0) * Pi / 180);
                        const double ToA1 = R * std::sin((A1 - Phi) * Pi / 180);
                        if ((OpenBefore && ToA0 <= 1) || (OpenAfter && ToA1 <= 1)) continue;
                        if (Pinholes++ == 0)
                            First = std::to_string(x) + ", " + std::to_string(y) + " track " +
                                    std::to_string(k);
                    }
                }
            }
        EXPECT_EQ(Pinholes, 0) << "first at " << First;
    }
}
