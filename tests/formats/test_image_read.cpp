// Reading images back for the wheel check: BMP and PNG files written by other
// programs (Pillow, optipng) in their many layouts are read pixel for pixel,
// and what cannot be read is refused with the file's name and the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FileContents.h"
#include "ScratchFolder.h"
#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uImageRead.h"
#include "uValidation.h"

using namespace pulsedisc;
namespace fs = std::filesystem;

namespace {

// Debian's own Python first, where python3-pil installs Pillow (tests/CMakeLists.txt).
constexpr const char* Python = PULSEDISC_PYTHON3;

using pulsedisc::testing::ReadFile;
using pulsedisc::testing::WriteFile;

void PutU32(std::string& Bytes, size_t At, uint32_t Value) {
    for (int i = 0; i < 4; ++i)
        Bytes[At + size_t(i)] = char(Value >> (8 * i));
}

// The first pixel at which two images differ, or "" when they are the same.
std::string Difference(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return "size " + std::to_string(B.Width()) + " x " + std::to_string(B.Height());
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

class ImageReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A small Gray wheel, 203 pixels a side: rows that end inside a byte.
        TWheelInputs Inputs;
        Inputs.WheelTypeIndex = wtGray;
        Inputs.NumTracksText = "3";
        Inputs.PixInText = "101";
        Inputs.ODText = "2.01";
        Wheel = DrawFullSizeImage(ValidDesign(Inputs));
        ASSERT_EQ(Wheel.Width(), 203);
        WriteBmpFile(Wheel, Path("wheel.bmp"));
    }

    fs::path Path(const std::string& Name) const { return Folder / Name; }

    // Runs a Pillow script with the image open as Im and the folder as Dir.
    void Pillow(const std::string& Script) const {
        const std::string Command = std::string(Python) +
                                    " -c 'import sys, os; from PIL import Image; "
                                    "Dir = sys.argv[1]; Im = Image.open(os.path.join(Dir, "
                                    "\"wheel.bmp\"))\n" +
                                    Script + "' '" + Folder.string() + "'";
        ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    }
    // optipng's copy of In as Out, interlaced.
    void Interlace(const std::string& In, const std::string& Out, const std::string& Options) {
        const std::string Command = "optipng -quiet -o1 -i1 " + Options + " -out '" +
                                    Path(Out).string() + "' '" + Path(In).string() + "'";
        ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    }

    std::string ReadFault(const fs::path& File, const TImageSizeCheck& Check = {}) const {
        try {
            ReadImageFile(File, Check);
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::File);
            return Error.what();
        }
        return "read";
    }

    const pulsedisc::testing::TScratchFolder Folder;
    TBitmap Wheel;
};

}  // namespace

TEST_F(ImageReadTest, OtherProgramsFilesReadPixelForPixel) {
    // Each made by Pillow from the 1-bit BMP.
    Pillow(R"(
def Save(Name, Image): Image.save(os.path.join(Dir, Name))
Save("1.png", Im)
Save("grey.png", Im.convert("L"))
Save("grey16.png", Im.convert("I").point(lambda v: v * 257))
Save("rgb.png", Im.convert("RGB"))
Save("palette.png", Im.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=4))
# Transparent pixels hold black: they are laid on white.
Clear = Image.new("RGBA", Im.size, (0, 0, 0, 0))
Clear.putalpha(Im.convert("L").point(lambda v: 255 - v))
Save("alpha.png", Clear)
Save("1.bmp", Im)
Save("grey.bmp", Im.convert("L"))
Save("rgb.bmp", Im.convert("RGB"))
Save("rgba.bmp", Im.convert("RGBA"))
)");
    // Interlaced: 1-bit grey and 8-bit colour kept as they are (-nx), and a
    // colour image that optipng reduces to a 1-bit palette.
    Interlace("1.png", "interlaced-1.png", "-nx");
    Interlace("rgb.png", "interlaced-rgb.png", "-nx");
    Interlace("rgb.png", "interlaced-palette.png", "");
    for (const char* Name : {"1.png", "grey.png", "grey16.png", "rgb.png", "palette.png",
                             "alpha.png", "1.bmp", "grey.bmp", "rgb.bmp", "rgba.bmp",
                             "interlaced-1.png", "interlaced-rgb.png", "interlaced-palette.png"})
        EXPECT_EQ(Difference(Wheel, ReadImageFile(Path(Name))), "") << Name;
}

TEST_F(ImageReadTest, BmpLayoutsOfOtherWriters) {
    const std::string Ours = ReadFile(Path("wheel.bmp"));
    const size_t RowLength = (203 + 31) / 32 * 4;
    const std::string Rows = Ours.substr(62);

    // Rows stored top row first, marked by a negative height.
    std::string TopDown = Ours.substr(0, 62);
    for (int Stored = 202; Stored >= 0; --Stored)
        TopDown += Rows.substr(size_t(Stored) * RowLength, RowLength);
    PutU32(TopDown, 22, uint32_t(-203));
    WriteFile(Path("topdown.bmp"), TopDown);
    EXPECT_EQ(Difference(Wheel, ReadImageFile(Path("topdown.bmp"))), "");

    // The palette the other way round: 0 white, 1 black.
    std::string Inverted = Ours;
    for (size_t i = 0; i < 3; ++i) {
        Inverted[54 + i] = char(0xFF);
        Inverted[58 + i] = 0;
    }
    for (size_t i = 62; i < Inverted.size(); ++i)
        Inverted[i] = char(~Inverted[i]);
    WriteFile(Path("inverted.bmp"), Inverted);
    EXPECT_EQ(Difference(Wheel, ReadImageFile(Path("inverted.bmp"))), "");
}

TEST_F(ImageReadTest, WhatCannotBeReadIsRefusedWithTheReason) {
    const std::string Ours = ReadFile(Path("wheel.bmp"));
    auto Variant = [&](const std::string& Name, size_t At, uint32_t Value) {
        std::string Bytes = Ours;
        PutU32(Bytes, At, Value);
        WriteFile(Path(Name), Bytes);
        return Path(Name);
    };
    WriteFile(Path("text.bmp"), "hello, world\n");
    WriteFile(Path("short.bmp"), Ours.substr(0, Ours.size() - 100));
    WriteFile(Path("header.bmp"), Ours.substr(0, 30));
    Pillow("Im.save(os.path.join(Dir, \"wheel.png\"))");
    const std::string Png = ReadFile(Path("wheel.png"));
    WriteFile(Path("short.png"), Png.substr(0, Png.size() / 2));
    std::string Damaged = Png;
    Damaged[Damaged.size() / 2] = char(Damaged[Damaged.size() / 2] ^ 0x55);
    WriteFile(Path("damaged.png"), Damaged);

    const struct {
        fs::path File;
        std::string Reason;
    } Cases[] = {
        {Path("missing.bmp"), "No such file or directory"},
        {Folder, "Is a directory"},
        {Path("text.bmp"), "not a BMP or PNG image"},
        {Path("short.bmp"), "the file ends before its last pixel row"},
        {Path("header.bmp"), "the file ends before its headers"},
        {Variant("os2.bmp", 14, 12), "a BMP with a 12-byte header, which is not read"},
        {Variant("rle.bmp", 30, 1), "a compressed BMP"},
        {Variant("wide.bmp", 18, 40000),
         "the image is 40000 x 203 pixels, larger than the 28800 pixels a side"},
        {Variant("empty.bmp", 18, 0), "the image has no pixels"},
        {Path("short.png"), "a damaged PNG"},
        {Path("damaged.png"), "a damaged PNG"},
    };
    for (const auto& Case : Cases) {
        const std::string Message = ReadFault(Case.File);
        EXPECT_EQ(Message.rfind("Cannot read " + Case.File.string() + ": ", 0), 0u) << Message;
        EXPECT_NE(Message.find(Case.Reason), std::string::npos) << Message;
    }

    // The size is checked before a pixel is read.
    int Asked = 0;
    const std::string Message = ReadFault(Path("wheel.png"), [&](int W, int H) {
        ++Asked;
        throw TError(TErrorKind::File, "size " + std::to_string(W) + " x " + std::to_string(H));
    });
    EXPECT_EQ(Message, "Cannot read " + Path("wheel.png").string() + ": size 203 x 203");
    EXPECT_EQ(Asked, 1);
}
