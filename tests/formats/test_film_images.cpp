// Film from the images: the exact style's true negative and the mirror, in the
// BMP and PNG files (read back by Pillow), the preview, the printer's image and
// the wheel check.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "uDrawWheel.h"
#include "uExactGeometry.h"
#include "uExport.h"
#include "uWheelCheck.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

void WriteImages(const std::vector<fs::path>& Paths, const TWheelDesign& Design,
                 const TArtworkOptions& Options) {
    const std::vector<TExport> Exports = ExportRequests(Paths, Options, std::nullopt);
    std::optional<TBitmap> Image;
    TFileBatch Files;
    AddExports(Files, Exports, Design, Image);
    Files.Commit();
}

// Pillow's answer to a short program on the image File (im, greyscale).
std::string AskPillow(const fs::path& File, const std::string& Program, const std::string& Other = {}) {
    int Status = 0;
    const std::string Out = RunCommand(
        "'" PULSEDISC_PYTHON3 "' -c \"import sys; from PIL import Image, ImageOps, ImageChops; "
        "im = Image.open(sys.argv[1]).convert('L'); " +
            Program + "\" " + Quoted(File) + (Other.empty() ? "" : " " + Quoted(Other)),
        Status);
    EXPECT_EQ(Status, 0) << Out;
    return Out;
}

}  // namespace

// The exact negative is ink but the filled cells: the corners, the surround
// just off the rim, the hub and a clear cell dark, a filled cell light, in the
// PNG and the BMP alike.
TEST(FilmImages, ExactNegativeIsInkButTheFilledCells) {
    TWheelDesign Design = WheelCase("quadrature_negative").Design;
    ASSERT_TRUE(Design.Negative);
    TScratchFolder Folder;
    const fs::path Png = Folder.Path() / "n.png", Bmp = Folder.Path() / "n.bmp";
    WriteImages({Png, Bmp}, Design, {TExportStyle::Exact});

    const int Side = FullSizeSide(Design), C = Side / 2;
    const double Ppi = Design.PixelsPerInch;
    const TExactTrack Track = ExactTrack(Design, 1);
    const double Mid = (Track.OuterRadius + Track.InnerRadius) / 2 * Ppi;
    int32_t Filled = 0, Clear = 0;  // a cell of each kind, from 1
    for (int32_t i = 1; i <= Design.CellCounts[1] && (!Filled || !Clear); ++i)
        (CellDrawnFilled(Design, 1, i) ? Filled : Clear) = i;
    ASSERT_TRUE(Filled && Clear);
    auto CellCentre = [&](int32_t i) {
        const double A = (i - 0.5) * 2 * std::numbers::pi / Design.CellCounts[1];
        return std::to_string(C + int(std::lround(Mid * std::cos(A)))) + "," +
               std::to_string(C - int(std::lround(Mid * std::sin(A))));
    };
    const int Corner = Side - 1, Hub = int(Design.InnerDiameter / 2 * Ppi / 2);
    const std::string Points = "[(0,0),(" + std::to_string(Corner) + ",0),(0," +
                               std::to_string(Corner) + "),(" + std::to_string(Corner) + "," +
                               std::to_string(Corner) + "),(" + std::to_string(C + Hub) + "," +
                               std::to_string(C + Hub) + "),(" + CellCentre(Clear) + "),(" +
                               CellCentre(Filled) + ")]";
    for (const fs::path& File : {Png, Bmp}) {
        SCOPED_TRACE(File.filename().string());
        EXPECT_EQ(AskPillow(File, "print(*[im.getpixel(p) for p in " + Points + "])"),
                  "0 0 0 0 0 0 255\n");
    }
}

// A mirrored BMP or PNG is the plain one flipped left for right, pixel for
// pixel, in both styles; written while drawn, band by band.
TEST(FilmImages, MirroredFilesAreThePlainOnesFlipped) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
        SCOPED_TRACE(StyleName(Style));
        TScratchFolder Folder;
        const fs::path Dir = Folder.Path();
        TArtworkOptions Mirrored{Style};
        Mirrored.Mirror = true;
        WriteImages({Dir / "p.png", Dir / "p.bmp"}, Design, {Style});
        WriteImages({Dir / "m.png", Dir / "m.bmp"}, Design, Mirrored);
        for (const char* Format : {"png", "bmp"}) {
            const std::string Verdict = AskPillow(
                Dir / (std::string("p.") + Format),
                "other = Image.open(sys.argv[2]).convert('L'); "
                "print('same' if ImageChops.difference(ImageOps.mirror(im), other).getbbox() "
                "is None else 'differ', 'plain' if ImageChops.difference(im, other).getbbox() "
                "is None else 'changed')",
                Dir / (std::string("m.") + Format));
            EXPECT_EQ(Verdict, "same changed\n") << Format;
        }
    }
}

// The preview and the printer's image flip too; the check reads a mirrored
// drawing with the options it was drawn in, and names the flip as a fault
// when told the drawing is not mirrored.
TEST(FilmImages, PreviewPrintAndCheckOfAMirroredWheel) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    for (const TExportStyle Style : {TExportStyle::Artwork, TExportStyle::Exact}) {
        SCOPED_TRACE(StyleName(Style));
        TArtworkOptions Plain{Style}, Mirrored{Style};
        Mirrored.Mirror = true;
        auto Same = [](const TBitmap& A, const TBitmap& B) {
            if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
            for (int y = 0; y < A.Height(); ++y)
                for (int x = 0; x < A.Width(); ++x)
                    if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
            return true;
        };
        EXPECT_TRUE(Same(DrawPreviewImage(Design, Mirrored),
                         FlippedLeftRight(DrawPreviewImage(Design, Plain))));
        EXPECT_TRUE(Same(DrawImageAt(Design, Mirrored, 133.0),
                         FlippedLeftRight(DrawImageAt(Design, Plain, 133.0))));

        const TBitmap Image = DrawFullSizeImage(Design, Mirrored);
        EXPECT_TRUE(CheckWheel(Image, Design, {0, Mirrored}).ReadsAsDesigned());
        EXPECT_FALSE(CheckWheel(Image, Design, {0, Plain}).ReadsAsDesigned());
    }
}

// The exact raster's zero mark: pixels turned in from the rim at 0 degrees,
// where track 1 starts, and nowhere else.
TEST(FilmImages, ExactZeroMarkAtTheRim) {
    TWheelDesign Design = WheelCase("gray_ccw").Design;
    const TBitmap Image = DrawFullSizeImage(Design, {TExportStyle::Exact});
    const int C = Image.Width() / 2;
    const TExactTrack Track = ExactTrack(Design, 1);
    const double Rim = Track.OuterRadius * Design.PixelsPerInch;
    const int Length = std::max(int((Track.OuterRadius - Track.InnerRadius) *
                                     Design.PixelsPerInch) / 16, 2);
    // Along the ray at 0 degrees the mark shows against the cells it runs
    // between, whose colour the rows just above and below hold (alike here).
    int Turned = 0;
    for (int x = C + int(Rim) - Length; x < C + int(Rim); ++x) {
        ASSERT_EQ(Image.Pixel(x, C - 2), Image.Pixel(x, C + 2)) << x;
        Turned += Image.Pixel(x, C) != Image.Pixel(x, C - 2);
    }
    EXPECT_GE(Turned, Length - 1);
    for (int x = C + int(Rim) - 3 * Length; x < C + int(Rim) - Length - 1; ++x)
        EXPECT_EQ(Image.Pixel(x, C), Image.Pixel(x, C - 2)) << x;
}
