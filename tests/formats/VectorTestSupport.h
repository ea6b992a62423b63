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

// What the exact style puts at (X, Y) inches from the centre (y up): +1 ink,
// 0 paper, -1 too close (within Margin inches) to a boundary to say.
inline int ExactInk(const TWheelDesign& Design, double X, double Y, double Margin) {
    const double R = std::hypot(X, Y), Ro = Design.OuterDiameter / 2.0,
                 Rh = Design.InnerDiameter / 2.0;
    const double W = (Ro - Rh) / Design.TrackCount;
    for (int k = 0; k <= Design.TrackCount; ++k)
        if (std::abs(R - (Ro - k * W)) < Margin) return -1;
    if (R > Ro || R < Rh)
        return (R < Rh && (std::abs(X) < Margin || std::abs(Y) < Margin)) ? -1 : 0;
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
// boundary. The image shows a square of SideInches with the wheel in its middle;
// ink is black, and the paper white.
inline int ExactMismatches(const TBitmap& Read, const TWheelDesign& Design, double SideInches) {
    const double Pixel = SideInches / Read.Width();
    int Wrong = 0;
    for (int y = 0; y < Read.Height(); ++y)
        for (int x = 0; x < Read.Width(); ++x) {
            const double X = (x + 0.5) * Pixel - SideInches / 2,
                         Y = SideInches / 2 - (y + 0.5) * Pixel;
            const int Ink = ExactInk(Design, X, Y, 1.5 * Pixel);
            if (Ink >= 0 && (Read.Pixel(x, y) == clBlack) != (Ink == 1)) ++Wrong;
        }
    return Wrong;
}

}  // namespace pulsedisc::testing
