#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "uExactGeometry.h"
#include "uWheelShapes.h"
#include "WheelCases.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

// The exact style's filled runs of a track and the clear runs between them
// cover the track once: every angle in one run of one of the two, none in
// both, the cells at the track's true radii. A blank track is one clear ring.
// A negative draws the same filled runs, clear on an ink square.
TEST(ExactShapes, FilledAndClearRunsTileEveryTrack) {
    for (const TWheelCase& Case : WheelCases(TCaseSize::Small)) {
        SCOPED_TRACE(Case.Name);
        TWheelDesign Positive = Case.Design, Negative = Case.Design;
        Positive.Negative = false;
        Negative.Negative = true;
        const double Ro = Positive.OuterDiameter / 2.0, Rh = Positive.InnerDiameter / 2.0;
        const double W = (Ro - Rh) / Positive.TrackCount;
        const TWheelShapes Shapes = WheelShapes(Positive, {TExportStyle::Exact});
        const TWheelShapes Film = WheelShapes(Negative, {TExportStyle::Exact});
        EXPECT_FALSE(Shapes.InkBackground);
        EXPECT_TRUE(Film.InkBackground);
        ASSERT_EQ(Film.Cells.size(), Shapes.Cells.size());
        for (size_t i = 0; i < Film.Cells.size(); ++i)
            EXPECT_TRUE(Film.Cells[i].A0 == Shapes.Cells[i].A0 &&
                        Film.Cells[i].A1 == Shapes.Cells[i].A1 &&
                        Film.Cells[i].OuterRadius == Shapes.Cells[i].OuterRadius);
        std::vector<TSector> Cells = Shapes.Cells;
        for (int k = 1; k <= Positive.TrackCount; ++k)
            for (const TAngleRun& Run : ClearRuns(Positive, k))
                Cells.push_back({Ro - k * W, Ro - (k - 1) * W, Run.A0, Run.A1});
        for (int k = 1; k <= Positive.TrackCount; ++k) {
            std::vector<TSector> Track;
            for (const TSector& C : Cells)
                if (std::abs(C.OuterRadius - (Ro - (k - 1) * W)) < 1e-12) {
                    EXPECT_NEAR(C.InnerRadius, Ro - k * W, 1e-12);
                    // A run across 3 o'clock counts as its two parts.
                    if (C.A1 > 360.0 && !C.IsRing()) {
                        Track.push_back({C.InnerRadius, C.OuterRadius, C.A0, 360.0});
                        Track.push_back({C.InnerRadius, C.OuterRadius, 0.0, C.A1 - 360.0});
                    } else {
                        Track.push_back(C);
                    }
                }
            std::sort(Track.begin(), Track.end(), [](auto& A, auto& B) { return A.A0 < B.A0; });
            ASSERT_FALSE(Track.empty()) << "track " << k;
            EXPECT_EQ(Track.front().A0, 0.0);
            for (size_t i = 1; i < Track.size(); ++i)
                EXPECT_DOUBLE_EQ(Track[i].A0, Track[i - 1].A1);
            EXPECT_DOUBLE_EQ(Track.back().A1, 360.0);
            if (Positive.Blank[k]) {
                EXPECT_TRUE(Track.size() == 1 && Track[0].IsRing());
            }
        }
    }
}

// The artwork's radii and pen are the drawn image's pixels at its resolution:
// a 2-inch wheel at 150 ppi is 300 pixels, outer radius 148, pen 3.
TEST(ArtworkShapes, PixelsScaledByTheResolution) {
    // 2.0 x 0.5 in at 150 ppi.
    const TWheelDesign Design = WheelCase("unencoded_blank_track").Design;
    const TWheelShapes S = WheelShapes(Design, {TExportStyle::Artwork});
    EXPECT_DOUBLE_EQ(S.Side * 150, 300);
    EXPECT_DOUBLE_EQ(S.OuterRadius * 150, 148);
    EXPECT_DOUBLE_EQ(S.PenWidth * 150, 3);
    EXPECT_DOUBLE_EQ(S.CentreX * 150, 150.5);
    EXPECT_DOUBLE_EQ(S.HubRadius * 150, 37);
}

}  // namespace
