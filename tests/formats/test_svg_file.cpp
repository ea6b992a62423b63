#include <gtest/gtest.h>

#include <regex>

#include "uDrawWheel.h"
#include "uImageRead.h"
#include "uSvgFile.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

class SvgWheel : public ::testing::TestWithParam<TStyledCase> {};

// Each wheel in each style, rasterised by rsvg-convert: the artwork at the
// design's pixels per inch matches the drawn image, the exact style the design's
// true cells; the drawing's width is its physical size.
TEST_P(SvgWheel, RasterisedByRsvgMatchesTheDesign) {
    const TWheelDesign& Design = GetParam().Case.Design;
    const TExportStyle Style = GetParam().Style;
    TScratchFolder Folder;
    const fs::path Svg = Folder.Path() / "wheel.svg", Png = Folder.Path() / "wheel.png";
    ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, Style); });

    const std::string Text = ReadFile(Svg);
    std::smatch Size;
    ASSERT_TRUE(std::regex_search(
        Text, Size,
        std::regex(
            R"re(width="([0-9.]+)mm" height="([0-9.]+)mm" viewBox="0 0 ([0-9.]+) ([0-9.]+)")re")));
    const double SideInches = Style == TExportStyle::Artwork
                                  ? double(FullSizeSide(Design)) / Design.PixelsPerInch
                                  : Design.OuterDiameter + 2 * ExactMarginInches;
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(std::stod(Size[i]), SideInches * 25.4, 1e-3);
    EXPECT_NE(Text.find("<title>"), std::string::npos);
    EXPECT_EQ(Text.find(" C"), std::string::npos) << "curves are arcs, not Beziers";

    int Status = 0;
    const std::string Size2 = std::to_string(FullSizeSide(Design));
    const std::string Options = Style == TExportStyle::Artwork
                                    ? "-w " + Size2 + " -h " + Size2
                                    : "-d " + std::to_string(Design.PixelsPerInch) + " -p " +
                                          std::to_string(Design.PixelsPerInch);
    RunCommand("rsvg-convert -b white " + Options + " -o " + Quoted(Png) + " " + Quoted(Svg),
               Status);
    ASSERT_EQ(Status, 0);
    const TBitmap Read = ReadImageFile(Png);
    if (Style == TExportStyle::Artwork)
        EXPECT_EQ(ArtworkMismatches(Read, DrawFullSizeImage(Design)), 0);
    else
        EXPECT_EQ(ExactMismatches(Read, Design, SideInches), 0);
}

INSTANTIATE_TEST_SUITE_P(Wheels, SvgWheel, ::testing::ValuesIn(StyledCases()), StyledCaseName);

// Inkscape's layers, one closed path per filled cell, true arcs.
TEST(SvgStructure, LayersAndOnePathPerCell) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;  // Gray
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
        TScratchFolder Folder;
        const fs::path Svg = Folder.Path() / "wheel.svg";
        ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, Style); });
        const std::string Text = ReadFile(Svg);
        for (const char* Layer : {"Cells", "Outlines", "Marks"})
            EXPECT_NE(Text.find(std::string("inkscape:groupmode=\"layer\" inkscape:label=\"") +
                                Layer + "\""),
                      std::string::npos);
        int64_t Filled = 0;
        for (int k = 1; k <= Design.TrackCount; ++k)
            for (int64_t i = 1; i <= Design.CellCounts[k]; ++i)
                Filled += CellDrawnFilled(Design, k, i);
        const std::regex CellPath(R"re(<path d="M[^"]*A[^"]*Z"/>)re");
        EXPECT_EQ(std::distance(std::sregex_iterator(Text.begin(), Text.end(), CellPath),
                                std::sregex_iterator()),
                  Filled);
    }
}

}  // namespace
