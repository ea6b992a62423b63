#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "uDrawWheel.h"
#include "uErrors.h"
#include "uImageRead.h"
#include "uPdfFile.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

void WritePdfFile(const fs::path& Path, const TWheelDesign& Design, TExportStyle Style,
                  TPdfPage Page) {
    ReplaceFile(Path, [&](TOutputFile& File) { WritePdf(File, Design, {Style}, Page); });
}

// The page size pdfinfo reports, in points.
std::pair<double, double> PageSize(const fs::path& Pdf) {
    int Status = 0;
    const std::string Info = RunCommand("pdfinfo " + Quoted(Pdf), Status);
    EXPECT_EQ(Status, 0);
    const auto At = Info.find("Page size:");
    std::pair<double, double> Size{0, 0};
    if (At == std::string::npos) return Size;
    std::istringstream In(Info.substr(At + 10));
    std::string By;
    In >> Size.first >> By >> Size.second;
    return Size;
}

// The part of the page from (Left, Top) points, Width x Height pixels at Ppi,
// rasterised by pdftoppm.
TBitmap Rasterise(const fs::path& Pdf, int Ppi, double Left, double Top, int Width, int Height) {
    const fs::path Prefix = Pdf.parent_path() / "page";
    int Status = 0;
    RunCommand("pdftoppm -gray -png -singlefile -r " + std::to_string(Ppi) + " -x " +
                   std::to_string(std::lround(Left / 72 * Ppi)) + " -y " +
                   std::to_string(std::lround(Top / 72 * Ppi)) + " -W " + std::to_string(Width) +
                   " -H " + std::to_string(Height) + " " + Quoted(Pdf) + " " + Quoted(Prefix),
               Status);
    EXPECT_EQ(Status, 0);
    return ReadImageFile(Prefix.string() + ".png");
}

class PdfWheel : public ::testing::TestWithParam<TStyledCase> {};

// Each wheel in each style on its fitted page, rasterised by pdftoppm at the
// design's pixels per inch: the artwork matches the drawn image, the exact style
// the design's true cells, so the wheel is at its true size where the page puts it.
TEST_P(PdfWheel, RasterisedByPdftoppmMatchesTheDesign) {
    const TWheelDesign& Design = GetParam().Case.Design;
    const TExportStyle Style = GetParam().Style;
    TScratchFolder Folder;
    const fs::path Pdf = Folder.Path() / "wheel.pdf";
    WritePdfFile(Pdf, Design, Style, TPdfPage::Fit);
    const TPdfLayout Layout = PdfLayout(Design, {Style}, TPdfPage::Fit);
    const auto [Width, Height] = PageSize(Pdf);
    EXPECT_NEAR(Width, Layout.PageWidth, 0.01);
    EXPECT_NEAR(Height, Layout.PageHeight, 0.01);

    const int Ppi = Design.PixelsPerInch;
    if (Style == TExportStyle::Artwork) {
        const TBitmap Drawn = DrawFullSizeImage(Design);
        EXPECT_NEAR(Layout.WheelSide, Drawn.Width() * 72.0 / Ppi, 1e-9);
        const TBitmap Read =
            Rasterise(Pdf, Ppi, Layout.WheelLeft, Layout.WheelTop, Drawn.Width(), Drawn.Height());
        EXPECT_EQ(ArtworkMismatches(Read, Drawn), 0);
    } else {
        const double SideInches = ExactSideInches(Design);
        EXPECT_NEAR(Layout.WheelSide, SideInches * 72, 1e-3);
        const int Side = int(std::lround(SideInches * Ppi));
        const TBitmap Read = Rasterise(Pdf, Ppi, Layout.WheelLeft, Layout.WheelTop, Side, Side);
        EXPECT_EQ(ExactMismatches(Read, Design, SideInches), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Wheels, PdfWheel, ::testing::ValuesIn(StyledCases()), StyledCaseName);

// The length in pixels of the longest dark run through the middle column, in
// the rows within 3 of y: a thin line, whichever rows it darkens.
int LineLength(const TBitmap& Image, int y) {
    int Longest = 0;
    for (int Row = std::max(0, y - 3); Row <= std::min(Image.Height() - 1, y + 3); ++Row) {
        int Left = Image.Width() / 2, Right = Left;
        if (Image.Pixel(Left, Row) != clBlack) continue;
        while (Left > 0 && Image.Pixel(Left - 1, Row) == clBlack)
            --Left;
        while (Right + 1 < Image.Width() && Image.Pixel(Right + 1, Row) == clBlack)
            ++Right;
        Longest = std::max(Longest, Right - Left + 1);
    }
    return Longest;
}

// A4 and Letter pages of their true size with the wheel in the middle; the
// calibration bars 50 mm and 2 inches long on paper; the caption names the design.
TEST(PdfPages, PaperSizesCentredWheelScaleAndCaption) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;  // Gray, 2 inches
    const struct {
        TPdfPage Page;
        double Width, Height;
    } Pages[] = {{TPdfPage::A4, 595.276, 841.89}, {TPdfPage::Letter, 612, 792}};
    for (const auto& P : Pages) {
        TScratchFolder Folder;
        const fs::path Pdf = Folder.Path() / "wheel.pdf";
        WritePdfFile(Pdf, Design, TExportStyle::Exact, P.Page);
        const auto [Width, Height] = PageSize(Pdf);
        EXPECT_NEAR(Width, P.Width, 0.01);
        EXPECT_NEAR(Height, P.Height, 0.01);
        const TPdfLayout L = PdfLayout(Design, {TExportStyle::Exact}, P.Page);
        EXPECT_NEAR(L.WheelLeft + L.WheelSide / 2, P.Width / 2, 0.01);
        EXPECT_NEAR(L.WheelTop + L.WheelSide / 2, P.Height / 2, 0.01);

        // At 254 pixels per inch a millimetre is 10 pixels: the bars' lines, from
        // the scale's left, are about 500 and 508 pixels long.
        const int Ppi = 254;
        const TBitmap Scale = Rasterise(Pdf, Ppi, L.ScaleLeft - 10, L.ScaleTop, 700, 140);
        for (const auto& [Row, Length] : {std::pair{8.0, 500}, {32.0, 508}}) {
            EXPECT_NEAR(LineLength(Scale, int(std::lround(Row / 72 * Ppi))), Length, 3)
                << "bar at " << Row << " pt";
        }
        int Status = 0;
        const std::string Text = RunCommand("pdftotext " + Quoted(Pdf) + " -", Status);
        EXPECT_NE(Text.find("Gray, 5 tracks, OD 2.0 in, ID 0.5 in"), std::string::npos) << Text;
        EXPECT_NE(Text.find("50 mm"), std::string::npos);
    }
}

// A wheel larger than the paper is refused with the sizes, and no file is written.
TEST(PdfPages, WheelLargerThanThePaperRefused) {
    TWheelDesign Design = WheelCase("gray_ccw").Design;
    Design.OuterDiameter = 9.0f;
    TScratchFolder Folder;
    const fs::path Pdf = Folder.Path() / "wheel.pdf";
    try {
        WritePdfFile(Pdf, Design, TExportStyle::Exact, TPdfPage::A4);
        ADD_FAILURE() << "written";
    } catch (const TError& Error) {
        EXPECT_EQ(Error.Kind(), TErrorKind::File);
        EXPECT_NE(std::string(Error.what()).find("does not fit on A4 paper"), std::string::npos)
            << Error.what();
    }
    EXPECT_FALSE(fs::exists(Pdf));
    WritePdfFile(Pdf, Design, TExportStyle::Exact, TPdfPage::Fit);
    EXPECT_NEAR(PageSize(Pdf).first, (9.0 + 2 / 25.4) * 72 + 2 * PdfMarginPt, 0.01);
}

// The fitted page keeps half an inch clear above the wheel and below the
// caption: rasterised, those bands hold no ink.
TEST(PdfPages, FittedPageKeepsItsMargins) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
        TScratchFolder Folder;
        const fs::path Pdf = Folder.Path() / "wheel.pdf";
        WritePdfFile(Pdf, Design, Style, TPdfPage::Fit);
        const auto [Width, Height] = PageSize(Pdf);
        // At 144 pixels per inch the margins are 72 pixels; a pixel next to the
        // content is spared for its anti-aliased edge.
        const int Ppi = 144, Band = 70;
        const int PageWidth = int(std::lround(Width * 2));
        for (const double Top : {0.0, Height - Band / 2.0}) {
            const TBitmap Margin = Rasterise(Pdf, Ppi, 0, Top, PageWidth, Band);
            int Ink = 0;
            for (int y = 0; y < Margin.Height(); ++y)
                for (int x = 0; x < Margin.Width(); ++x)
                    Ink += Margin.Pixel(x, y) == clBlack;
            EXPECT_EQ(Ink, 0) << StyleName(Style) << ", band from " << Top << " pt";
        }
    }
}

// A4 and Letter hold a wheel whose square and scale fit inside the half-inch
// margins (A4 184.6 mm, Letter 7.5 inches wide); a wider one is refused even
// when the paper itself would hold it. The exact style's square is the outer
// diameter and a millimetre all round.
TEST(PdfPages, PaperFitJudgedInsideTheMargins) {
    const struct {
        TPdfPage Page;
        float OuterDiameter;  // inches
        bool Fits;
    } Cases[] = {
        {TPdfPage::A4, 7.0f, true},       // square 7.08 in, room 7.27
        {TPdfPage::A4, 7.5f, false},      // 7.58: inside the paper's 8.27
        {TPdfPage::Letter, 7.3f, true},   // 7.38, room 7.5
        {TPdfPage::Letter, 7.8f, false},  // 7.88: inside the paper's 8.5
    };
    for (const auto& Case : Cases) {
        TWheelDesign Design = WheelCase("gray_ccw").Design;
        Design.OuterDiameter = Case.OuterDiameter;
        TScratchFolder Folder;
        const fs::path Pdf = Folder.Path() / "wheel.pdf";
        const std::string Name = std::string(Case.Page == TPdfPage::A4 ? "A4" : "Letter") + ", " +
                                 std::to_string(Case.OuterDiameter) + " in";
        try {
            WritePdfFile(Pdf, Design, TExportStyle::Exact, Case.Page);
            EXPECT_TRUE(Case.Fits) << Name << ": written";
            EXPECT_TRUE(fs::exists(Pdf)) << Name;
        } catch (const TError& Error) {
            EXPECT_FALSE(Case.Fits) << Name << ": " << Error.what();
            EXPECT_NE(std::string(Error.what()).find("does not fit on"), std::string::npos)
                << Error.what();
            EXPECT_FALSE(fs::exists(Pdf)) << Name;
        }
    }
}

// Runs in a fresh process: with a fontconfig that knows no fonts, the PDF is
// written all the same (cairo's own font draws the caption); exits 0 when
// pdfinfo reads its page.
[[noreturn]] void WriteWithoutFonts() {
    int Status = 1;
    {
        TScratchFolder Folder;
        const fs::path Config = Folder.Path() / "fonts.conf";
        std::ofstream(Config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        setenv("FONTCONFIG_FILE", Config.c_str(), 1);
        setenv("HOME", Folder.Path().c_str(), 1);  // no user fonts or caches either
        const fs::path Pdf = Folder.Path() / "wheel.pdf";
        WritePdfFile(Pdf, WheelCase("gray_ccw").Design, TExportStyle::Artwork, TPdfPage::Fit);
        RunCommand("pdfinfo " + Quoted(Pdf), Status);
    }
    std::exit(Status);
}

TEST(PdfPages, WrittenWithoutAnyFont) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteWithoutFonts(), ::testing::ExitedWithCode(0), "");
}

// A mirrored exact negative rasterised by pdftoppm is the design's true
// negative mirrored.
TEST(PdfFilm, MirroredNegativeIsTheDesignFlipped) {
    TWheelDesign Design = WheelCase("gray_ccw").Design;
    Design.Negative = true;
    TScratchFolder Folder;
    const fs::path Pdf = Folder.Path() / "wheel.pdf";
    TArtworkOptions Options{TExportStyle::Exact};
    Options.Mirror = true;
    ReplaceFile(Pdf, [&](TOutputFile& File) { WritePdf(File, Design, Options, TPdfPage::Fit); });
    const TPdfLayout Layout = PdfLayout(Design, Options, TPdfPage::Fit);
    const double SideInches = ExactSideInches(Design, true);
    const int Ppi = Design.PixelsPerInch, Side = int(std::lround(SideInches * Ppi));
    const TBitmap Read = Rasterise(Pdf, Ppi, Layout.WheelLeft, Layout.WheelTop, Side, Side);
    EXPECT_EQ(ExactMismatches(Read, Design, SideInches, TDrawnSide::Mirrored), 0);
    EXPECT_GT(ExactMismatches(Read, Design, SideInches), 100);
}

TEST(PdfMarks, LabelIsText) {
    TScratchFolder Folder;
    const fs::path Pdf = Folder.Path() / "wheel.pdf";
    TArtworkOptions Options{TExportStyle::Exact};
    Options.Label = "Disc <7> & 50%";
    ReplaceFile(Pdf, [&](TOutputFile& File) {
        WritePdf(File, WheelCase("gray_ccw").Design, Options, TPdfPage::Fit);
    });
    int Status = 0;
    const std::string Text = RunCommand("pdftotext " + Quoted(Pdf) + " -", Status);
    ASSERT_EQ(Status, 0);
    EXPECT_NE(Text.find(Options.Label), std::string::npos) << Text;
}

}  // namespace
