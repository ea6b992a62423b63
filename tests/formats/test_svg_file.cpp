#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "uDrawWheel.h"
#include "uErrors.h"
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
    ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, {Style}); });

    const std::string Text = ReadFile(Svg);
    std::smatch Size;
    ASSERT_TRUE(std::regex_search(
        Text, Size,
        std::regex(
            R"re(width="([0-9.]+)mm" height="([0-9.]+)mm" viewBox="0 0 ([0-9.]+) ([0-9.]+)")re")));
    const double SideInches = Style == TExportStyle::Artwork
                                  ? double(FullSizeSide(Design)) / Design.PixelsPerInch
                                  : ExactSideInches(Design);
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

// Inkscape's layers, one closed path per filled cell (per run in the exact
// style), true arcs.
TEST(SvgStructure, LayersAndOnePathPerCell) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;  // Gray
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
        TScratchFolder Folder;
        const fs::path Svg = Folder.Path() / "wheel.svg";
        ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, {Style}); });
        const std::string Text = ReadFile(Svg);
        for (const char* Layer : {"Cells", "Outlines", "Marks"})
            EXPECT_NE(Text.find(std::string("inkscape:groupmode=\"layer\" inkscape:label=\"") +
                                Layer + "\""),
                      std::string::npos);
        // The artwork a path per filled cell, the exact style one per run of
        // filled neighbours round the track.
        int64_t Filled = 0;
        for (int k = 1; k <= Design.TrackCount; ++k) {
            const int64_t N = Design.CellCounts[k];
            for (int64_t i = 1; i <= N; ++i)
                Filled += CellDrawnFilled(Design, k, i) &&
                          (Style == TExportStyle::Artwork ||
                           !CellDrawnFilled(Design, k, i == 1 ? N : i - 1));
        }
        const std::regex CellPath(R"re(<path d="M[^"]*A[^"]*Z"/>)re");
        EXPECT_EQ(std::distance(std::sregex_iterator(Text.begin(), Text.end(), CellPath),
                                std::sregex_iterator()),
                  Filled);
    }
}

// The edge offset and kerf in the drawing's own numbers: every run's edges
// parallel to their radial lines at the offset, the cut circles moved by half
// the kerf (the outer one out, the hub in).
TEST(SvgOffsets, EdgesAtTheOffsetAndCutsAtHalfTheKerf) {
    const std::regex Number(R"re(-?[0-9.]+)re");
    const std::regex Circle(R"re(<circle [^>]* r="([0-9.]+)"/>)re");
    const std::regex Path(R"re(<path d="([^"]*)"/>)re");
    for (const TOffsetCase& Case : OffsetCases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = WheelCase(Case.Name).Design;
        TScratchFolder Folder;
        const fs::path Svg = Folder.Path() / "wheel.svg";
        ReplaceFile(Svg, [&](TOutputFile& File) {
            WriteSvg(File, Design, {TExportStyle::Exact, Case.OffsetMicrons, Case.KerfMicrons});
        });
        const std::string Text = ReadFile(Svg);
        const double Centre = ExactSideInches(Design) / 2 * 25.4;

        const std::string Cells = Text.substr(0, Text.find("id=\"outlines\""));
        std::vector<TRunOutline> Runs;
        for (auto P = std::sregex_iterator(Cells.begin(), Cells.end(), Path);
             P != std::sregex_iterator(); ++P) {
            const std::string D = (*P)[1];
            if (std::count(D.begin(), D.end(), 'M') != 1) continue;  // a ring: two circles
            // M x y A r r 0 l s x y L x y A r r 0 l s x y Z
            std::vector<double> V;
            for (auto N = std::sregex_iterator(D.begin(), D.end(), Number);
                 N != std::sregex_iterator(); ++N)
                V.push_back(std::stod((*N)[0]));
            ASSERT_EQ(V.size(), 18u) << D;
            auto At = [&](size_t i) { return TPoint2{V[i] - Centre, Centre - V[i + 1]}; };
            Runs.push_back({At(0), At(7), At(9), At(16)});
        }
        const std::vector<std::string> Faults =
            RunOutlineFaults(Design, Case.OffsetMicrons / 1000, Runs);
        EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults, the first: " << Faults.front();

        std::vector<double> Radii;
        for (auto C = std::sregex_iterator(Text.begin(), Text.end(), Circle);
             C != std::sregex_iterator(); ++C)
            Radii.push_back(std::stod((*C)[1]));
        ExpectCutsAtHalfTheKerf(Design, Case.KerfMicrons, Radii);
    }
}

// An offset that closes cells is refused when the file is written: nothing is
// left behind.
TEST(SvgOffsets, AnOffsetThatClosesCellsWritesNothing) {
    const TWheelDesign Design = WheelCase("unencoded_large_blank_track").Design;
    TScratchFolder Folder;
    const fs::path Svg = Folder.Path() / "wheel.svg";
    for (const double Offset : {40.0, -40.0}) {
        EXPECT_THROW(ReplaceFile(Svg,
                                 [&](TOutputFile& File) {
                                     WriteSvg(File, Design, {TExportStyle::Exact, Offset, 0});
                                 }),
                     TError);
        EXPECT_FALSE(fs::exists(Svg));
    }
}

// A mirrored exact wheel rasterised by rsvg-convert is the design's wheel
// mirrored: a cell at angle A lies at 180 - A. The square has film's margin;
// a label's letters are flipped with it.
TEST(SvgFilm, MirroredWheelIsTheDesignFlipped) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    TScratchFolder Folder;
    const fs::path Svg = Folder.Path() / "wheel.svg", Png = Folder.Path() / "wheel.png";
    TArtworkOptions Options{TExportStyle::Exact};
    Options.Mirror = true;
    ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, Options); });
    const std::string Ppi = std::to_string(Design.PixelsPerInch);
    int Status = 0;
    RunCommand("rsvg-convert -b white -d " + Ppi + " -p " + Ppi + " -o " + Quoted(Png) + " " +
                   Quoted(Svg),
               Status);
    ASSERT_EQ(Status, 0);
    const TBitmap Read = ReadImageFile(Png);
    const double Side = ExactSideInches(Design, true);
    EXPECT_EQ(ExactMismatches(Read, Design, Side, TDrawnSide::Mirrored), 0);
    EXPECT_GT(ExactMismatches(Read, Design, Side), 100) << "the wheel is not left as it was";
    Options.Label = "ABC";
    ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, Options); });
    EXPECT_NE(ReadFile(Svg).find("scale(-1 1)\" x=\"0\" y=\"0\">ABC</text>"), std::string::npos);
}

// The label read back by Python's XML reader as the text given, markup
// characters and all; the zero mark a radial line in from the rim at 0 degrees.
TEST(SvgMarks, LabelReadsBackAsTextAndZeroMarkAtZero) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    TScratchFolder Folder;
    const fs::path Svg = Folder.Path() / "wheel.svg";
    TArtworkOptions Options{TExportStyle::Exact};
    Options.Label = "R<&>D \"5%\" 'x'";
    ReplaceFile(Svg, [&](TOutputFile& File) { WriteSvg(File, Design, Options); });
    int Status = 0;
    const std::string Out = RunCommand(
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
        "[print(t.text) for t in E.parse(sys.argv[1]).iter('{http://www.w3.org/2000/svg}text')]\" " +
            Quoted(Svg),
        Status);
    ASSERT_EQ(Status, 0) << Out;
    EXPECT_EQ(Out, Options.Label + "\n");
    // The marks path: "M x y L x y" pieces; the zero mark is the one that
    // neither crosses the centre nor leaves the disc.
    const std::string Text = ReadFile(Svg);
    const std::string Marks = Text.substr(Text.find("id=\"marks\""));
    const std::regex Piece(R"re(M(-?[0-9.]+) (-?[0-9.]+)L(-?[0-9.]+) (-?[0-9.]+))re");
    const double Centre = ExactSideInches(Design) / 2 * 25.4, Rim = Design.OuterDiameter / 2 * 25.4;
    int Zero = 0;
    for (auto M = std::sregex_iterator(Marks.begin(), Marks.end(), Piece);
         M != std::sregex_iterator(); ++M) {
        const double X1 = std::stod((*M)[1]) - Centre, Y1 = Centre - std::stod((*M)[2]);
        const double X2 = std::stod((*M)[3]) - Centre, Y2 = Centre - std::stod((*M)[4]);
        if (X1 * X2 + Y1 * Y2 < 0) continue;  // the cross-hair
        ++Zero;
        EXPECT_NEAR(Y1, 0, 1e-4);
        EXPECT_NEAR(Y2, 0, 1e-4);
        EXPECT_NEAR(std::max(X1, X2), Rim, 1e-4);
        EXPECT_GT(std::min(X1, X2), Rim - 0.6);
        EXPECT_LT(std::min(X1, X2), Rim - 0.1);
    }
    EXPECT_EQ(Zero, 1);
}

}  // namespace
