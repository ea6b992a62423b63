// What the vector writers' tests share: an independent model of the exact
// style (the ink at a point of the wheel, from the design's true radii and cell
// angles), and comparing a file rasterised by an independent reader
// (rsvg-convert, pdftoppm, Python with ezdxf) with the drawn image or with that
// model away from edges.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "FileContents.h"
#include "RunCommand.h"
#include "ScratchFolder.h"
#include "uBitmap.h"
#include "uDrawWheel.h"
#include "uReplaceFile.h"
#include "uWheelGeometry.h"
#include "uWheelShapes.h"
#include "WheelCases.h"

namespace pulsedisc::testing {

namespace fs = std::filesystem;

inline std::string StyleName(TExportStyle Style) {
    return Style == TExportStyle::Exact ? "exact" : "artwork";
}

// The parameter of the tests that write every small wheel in each style.
struct TStyledCase {
    TWheelCase Case;
    TExportStyle Style;
};

inline void PrintTo(const TStyledCase& Param, std::ostream* Out) {
    *Out << Param.Case.Name << ", " << StyleName(Param.Style);
}

inline std::vector<TStyledCase> StyledCases() {
    std::vector<TStyledCase> Params;
    for (const TWheelCase& Case : WheelCases(TCaseSize::Small))
        for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact})
            Params.push_back({Case, Style});
    return Params;
}

// "gray_ccw_exact": the test's name for its case and style.
inline std::string StyledCaseName(const ::testing::TestParamInfo<TStyledCase>& Info) {
    return std::string(Info.param.Case.Name) + "_" + StyleName(Info.param.Style);
}

// The exact style's square: the wheel and its margin, wider for film (a
// negative or a mirrored drawing).
inline double ExactSideInches(const TWheelDesign& Design, bool Mirrored = false) {
    return Design.OuterDiameter +
           2 * (Design.Negative || Mirrored ? FilmMarginInches : ExactMarginInches);
}

// What the exact style puts at (X, Y) inches from the centre (y up): +1 ink,
// 0 paper, -1 too close (within Margin inches) to a boundary or a mark to say.
// A negative is the true negative: ink but the filled cells, the hub and the
// surround ink, registration crosses on the axes outside the disc.
inline int ExactInk(const TWheelDesign& Design, double X, double Y, double Margin) {
    const double R = std::hypot(X, Y), Ro = Design.OuterDiameter / 2.0,
                 Rh = Design.InnerDiameter / 2.0;
    const double W = (Ro - Rh) / Design.TrackCount;
    for (int k = 0; k <= Design.TrackCount; ++k)
        if (std::abs(R - (Ro - k * W)) < Margin) return -1;
    const int Around = Design.Negative ? 1 : 0;
    if (R < Rh) return (std::abs(X) < Margin || std::abs(Y) < Margin) ? -1 : Around;
    if (R > Ro) {
        // Film's registration crosses and the sensor ticks lie on the axes.
        const double Cross = 2.0 / 25.4 + Margin;  // a registration cross's arm
        return std::abs(X) < Cross || std::abs(Y) < Cross ? -1 : Around;
    }
    const int Track = int((Ro - R) / W) + 1;
    if (Design.Blank[Track]) return Design.Negative ? 1 : 0;
    const int32_t N = Design.CellCounts[Track];
    double Angle = std::atan2(Y, X) * 180.0 / std::numbers::pi;
    if (Angle < 0) Angle += 360.0;
    const double Cell = Angle / (360.0 / N);
    const double Nearest = std::round(Cell) * (360.0 / N);
    if (std::abs(Angle - Nearest) * std::numbers::pi / 180.0 * R < Margin) return -1;
    const bool Filled = CellDrawnFilled(Design, Track, int64_t(Cell) + 1);
    return Filled != Design.Negative ? 1 : 0;
}

// Image flipped left for right, pixel by pixel.
inline TBitmap FlippedLeftRight(const TBitmap& Image) {
    TBitmap Flipped(Image.Width(), Image.Height());
    for (int y = 0; y < Image.Height(); ++y)
        for (int x = 0; x < Image.Width(); ++x)
            Flipped.SetPixel(Image.Width() - 1 - x, y, Image.Pixel(x, y));
    return Flipped;
}

// Pixels of Read (a rasterised artwork file, the image's size) that differ from
// the drawn image where the drawn image is one colour 2 pixels around.
inline int ArtworkMismatches(const TBitmap& Read, const TBitmap& Drawn) {
    if (Read.Width() != Drawn.Width() || Read.Height() != Drawn.Height()) return -1;
    int Wrong = 0;
    for (int y = 2; y < Drawn.Height() - 2; ++y)
        for (int x = 2; x < Drawn.Width() - 2; ++x) {
            const TColor C = Drawn.Pixel(x, y);
            bool Uniform = true;
            for (int dy = -2; dy <= 2 && Uniform; ++dy)
                for (int dx = -2; dx <= 2 && Uniform; ++dx)
                    Uniform = Drawn.Pixel(x + dx, y + dy) == C;
            if (Uniform && Read.Pixel(x, y) != C) ++Wrong;
        }
    return Wrong;
}

// Pixels of Read that disagree with the exact model more than 1.5 pixels from a
// boundary, or from its mirror image. The image shows a square of SideInches with the wheel in its middle;
// ink is black, and the paper white.
inline int ExactMismatches(const TBitmap& Read, const TWheelDesign& Design, double SideInches,
                           TDrawnSide Side = TDrawnSide::AsDesigned) {
    const double Pixel = SideInches / Read.Width();
    int Wrong = 0;
    for (int y = 0; y < Read.Height(); ++y)
        for (int x = 0; x < Read.Width(); ++x) {
            const double X = (x + 0.5) * Pixel - SideInches / 2,
                         Y = SideInches / 2 - (y + 0.5) * Pixel;
            // The square's edge may end part way through a pixel.
            if (std::max(std::abs(X), std::abs(Y)) > SideInches / 2 - 1.5 * Pixel) continue;
            // A mirrored drawing holds at (X, Y) what the design has at (-X, Y).
            const int Ink =
                ExactInk(Design, Side == TDrawnSide::Mirrored ? -X : X, Y, 1.5 * Pixel);
            if (Ink >= 0 && (Read.Pixel(x, y) == clBlack) != (Ink == 1)) ++Wrong;
        }
    return Wrong;
}

// Exact-style wheels with an edge offset and a kerf, in micrometres: positive
// and negative offsets, negatives, dense tracks, runs across 3 o'clock.
struct TOffsetCase {
    const char* Name;
    double OffsetMicrons;
    double KerfMicrons;
};

inline const TOffsetCase OffsetCases[] = {
    {"gray_ccw", 20, 150},
    {"custom_negative_blank", -20, 0},
    {"quadrature_negative", 15, 300},
    {"index", -10, 50},
    {"unencoded_large_blank_track", 5, 1000},
};

// One ink run of the exact style as a file draws it: its four corners in
// millimetres from the centre, y up; the outer arc runs counter-clockwise from
// OuterStart to OuterEnd, the inner one back from InnerEnd to InnerStart.
struct TRunOutline {
    TPoint2 OuterStart, OuterEnd, InnerEnd, InnerStart;
};

// What is wrong with Runs as the exact style's ink runs of Design with an edge
// offset of OffsetMm (positive widens the filled cells), one line a fault: each
// run's start edge (InnerStart to OuterStart) and end edge must lie on lines
// parallel to the radial line of a boundary where filled cells start (end), at
// OffsetMm from it square to the edge, on the side away from the run; the
// corners on the track's true radii; one outline for every run round a track
// that is not all one colour. A negative's runs are its filled cells too,
// drawn clear on the ink. Positions are trusted to Tolerance mm.
inline std::vector<std::string> RunOutlineFaults(const TWheelDesign& Design, double OffsetMm,
                                                 const std::vector<TRunOutline>& Runs,
                                                 double Tolerance = 2e-4) {
    constexpr double Mm = 25.4, Degree = std::numbers::pi / 180.0;
    const double Ro = Design.OuterDiameter / 2.0 * Mm, Rh = Design.InnerDiameter / 2.0 * Mm;
    const double W = (Ro - Rh) / Design.TrackCount;
    const double InkOffset = OffsetMm;
    std::vector<std::string> Faults;
    auto Ink = [&](int k, int64_t i) { return CellDrawnFilled(Design, k, i); };
    // The boundaries where ink starts and ends round each track, in degrees.
    std::vector<std::vector<double>> Starts(Design.TrackCount + 1), Ends(Design.TrackCount + 1);
    size_t Expected = 0;
    for (int k = 1; k <= Design.TrackCount; ++k) {
        if (Design.Blank[k]) continue;
        const int64_t N = Design.CellCounts[k];
        for (int64_t i = 1; i <= N; ++i) {
            const bool Before = Ink(k, i == 1 ? N : i - 1);
            if (Ink(k, i) && !Before) Starts[k].push_back(360.0 * double(i - 1) / double(N));
            if (!Ink(k, i) && Before) Ends[k].push_back(360.0 * double(i - 1) / double(N));
        }
        Expected += Starts[k].size();
    }
    if (Runs.size() != Expected)
        Faults.push_back(std::to_string(Runs.size()) + " run outlines for " +
                         std::to_string(Expected) + " runs");
    // Signed distance of P from the radial line at Angle, positive on the
    // counter-clockwise side.
    auto Across = [&](double Angle, const TPoint2& P) {
        return std::cos(Angle * Degree) * P.Y - std::sin(Angle * Degree) * P.X;
    };
    auto Edge = [&](const std::vector<double>& Boundaries, const TPoint2& Outer,
                    const TPoint2& Inner, double Side, const char* Name) {
        // The boundary whose offset line passes through the outer corner.
        double Best = 0, BestMiss = 1e9;
        for (const double A : Boundaries) {
            const bool Behind = std::cos(A * Degree) * Outer.X + std::sin(A * Degree) * Outer.Y < 0;
            const double Miss = std::abs(Across(A, Outer) - Side * InkOffset) + (Behind ? 1e6 : 0);
            if (Miss < BestMiss) BestMiss = Miss, Best = A;
        }
        for (const TPoint2& P : {Outer, Inner}) {
            const double D = Across(Best, P);
            if (std::abs(D - Side * InkOffset) > Tolerance)
                Faults.push_back(std::string(Name) + " edge at " + std::to_string(Best) +
                                 " degrees: a corner " + std::to_string(D) + " mm from it, not " +
                                 std::to_string(Side * InkOffset));
        }
    };
    for (const TRunOutline& R : Runs) {
        const double ROut = std::hypot(R.OuterStart.X, R.OuterStart.Y);
        const int k = int(std::lround((Ro - ROut) / W)) + 1;
        if (k < 1 || k > Design.TrackCount || std::abs(ROut - (Ro - (k - 1) * W)) > Tolerance) {
            Faults.push_back("an outline off every track's outer radius: " + std::to_string(ROut));
            continue;
        }
        const double RIn = Ro - k * W;
        const std::pair<TPoint2, double> Corners[] = {
            {R.OuterEnd, Ro - (k - 1) * W}, {R.InnerEnd, RIn}, {R.InnerStart, RIn}};
        for (const auto& [P, Want] : Corners)
            if (std::abs(std::hypot(P.X, P.Y) - Want) > Tolerance)
                Faults.push_back("a corner of track " + std::to_string(k) + " at radius " +
                                 std::to_string(std::hypot(P.X, P.Y)) + ", not " +
                                 std::to_string(Want));
        // Outside the run lies the lower angle at its start, the higher at its end.
        Edge(Starts[k], R.OuterStart, R.InnerStart, -1, "start");
        Edge(Ends[k], R.OuterEnd, R.InnerEnd, +1, "end");
    }
    return Faults;
}

// The cut circles (radii in mm, outer first) moved by half the kerf: the outer
// one outward, the hub hole inward.
inline void ExpectCutsAtHalfTheKerf(const TWheelDesign& Design, double KerfMicrons,
                                    const std::vector<double>& RadiiMm) {
    const double Half = KerfMicrons / 2000;
    ASSERT_EQ(RadiiMm.size(), 2u);
    EXPECT_NEAR(RadiiMm[0], Design.OuterDiameter / 2.0 * 25.4 + Half, 1e-4);
    EXPECT_NEAR(RadiiMm[1], Design.InnerDiameter / 2.0 * 25.4 - Half, 1e-4);
}

}  // namespace pulsedisc::testing
