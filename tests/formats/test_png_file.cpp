// PNG files of the wheel, read back by Pillow and by the bytes of the PNG
// standard (common/read_png.py): the pixels are those of the BMP, 1-bit grey,
// with the resolution in a pHYs chunk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PythonPngReader.h"
#include "ScratchFolder.h"
#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uPngFile.h"
#include "uReplaceFile.h"
#include "uValidation.h"
#include "WheelCases.h"

using namespace pulsedisc;
namespace fs = std::filesystem;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    const pulsedisc::testing::TScratchFolder Folder;
};

}  // namespace

TEST(PngFile, PixelsPerMetreRoundToTheNearest) {
    // 1200 / 0.0254 = 47244.09, 100 / 0.0254 = 3937.007, 99 / 0.0254 = 3897.64
    EXPECT_EQ(PixelsPerMetre(1200), 47244u);
    EXPECT_EQ(PixelsPerMetre(100), 3937u);
    EXPECT_EQ(PixelsPerMetre(99), 3898u);
    EXPECT_EQ(PixelsPerMetre(14400), 566929u);
}

TEST_F(PngFileTest, EveryWheelReadsBackAsItsBmp) {
    struct TCase {
        std::string Name;
        TWheelInputs Inputs;
    };
    std::vector<TCase> Cases;
    for (const auto& Case : pulsedisc::testing::WheelCases())
        if (Case.Valid()) Cases.push_back({Case.Name, Case.Inputs});
    // Counter-clockwise binary on a side of 203 pixels: rows that end inside a byte.
    TWheelInputs Binary = pulsedisc::testing::InputsFor(wtBinary, 5);
    Binary.DirectionIndex = drIncrCCW;
    Binary.ODText = "2.01";
    Binary.PixInText = "101";
    Cases.push_back({"binary, counter-clockwise, odd side", Binary});

    std::vector<fs::path> Files;
    std::string Expected;
    for (size_t i = 0; i < Cases.size(); ++i) {
        const TWheelDesign Design = ValidDesign(Cases[i].Inputs);
        const TBitmap Image = DrawFullSizeImage(Design);
        const fs::path Png = Folder / (std::to_string(i) + ".png");
        const fs::path Bmp = Folder / (std::to_string(i) + ".bmp");
        ReplaceFile(Png, [&](TOutputFile& File) { WritePng(File, Image, Design.PixelsPerInch); });
        WriteBmpFile(Image, Bmp);
        Files.insert(Files.end(), {Png, Bmp});
        // 1-bit grey (colour type 0), not interlaced, pixels per metre (unit 1).
        const std::string Ppm = std::to_string(PixelsPerMetre(Design.PixelsPerInch));
        Expected += std::to_string(Image.Width()) + "x" + std::to_string(Image.Height()) +
                    " depth=1 colour=0 interlace=0 phys=" + Ppm + "," + Ppm + ",1 pixels=same\n";
    }
    EXPECT_EQ(Cases.back().Name, "binary, counter-clockwise, odd side");
    EXPECT_EQ(pulsedisc::testing::ReadPngsWithPython(Files), Expected);
}
