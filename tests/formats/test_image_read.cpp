// Reading images back for the wheel check: BMP and PNG files written by other
// programs (Pillow, optipng) in their many layouts are read pixel for pixel,
// and what cannot be read is refused with the file's name and the reason.
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FileContents.h"
#include "GreyPngFile.h"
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
using pulsedisc::testing::WriteGreyPng;

// Writes Value into the four bytes from At, lowest byte first, as BMP header fields are stored,
// overwriting what was there; At + 3 must lie inside Bytes. For example, uint32_t(-203) is
// 0xFFFFFF35 and becomes 35 FF FF FF.
void PutU32(std::string& Bytes, size_t At, uint32_t Value) {
    for (int i = 0; i < 4; ++i)
        Bytes[At + size_t(i)] = char(Value >> (8 * i));
}

// The first pixel at which two images differ, or "" when they are the same.
std::string Difference(const TBitmap& A, const TBitmap& B) {
    // Sizes are compared first, so the pixel loop below never reads past either image; the message
    // gives B's size, the image that was read.
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return "size " + std::to_string(B.Width()) + " x " + std::to_string(B.Height());
    // The scan runs row by row, left to right, so the pixel reported is the topmost differing
    // row's leftmost one.
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

// Each test gets its own scratch folder holding wheel.bmp, drawn afresh. Pillow scripts open that
// file, and the byte-editing tests read it.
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
        // Later tests hard-code this side: 28-byte rows, 203 stored rows and the message "size 203
        // x 203". The assertion stops SetUp before anything is written if the drawing changes
        // size.
        ASSERT_EQ(Wheel.Width(), 203);
        WriteBmpFile(Wheel, Path("wheel.bmp"));
    }

    fs::path Path(const std::string& Name) const { return Folder / Name; }

    // Runs a Pillow script with the image open as Im and the folder as Dir.
    void Pillow(const std::string& Script) const {
        // The script is wrapped in shell single quotes, so scripts may use only double quotes. The
        // newline after the opening statement lets the script's own lines run at top level. The
        // folder reaches Python as sys.argv[1].
        const std::string Command = std::string(Python) +
                                    " -c 'import sys, os; from PIL import Image; "
                                    "Dir = sys.argv[1]; Im = Image.open(os.path.join(Dir, "
                                    "\"wheel.bmp\"))\n" +
                                    Script + "' '" + Folder.string() + "'";
        // In a void helper, a failed ASSERT records the failure and returns from the helper only;
        // the calling test goes on.
        ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    }
    // optipng's copy of In as Out, interlaced.
    void Interlace(const std::string& In, const std::string& Out, const std::string& Options) {
        // -i1 writes Adam7 interlacing and -o1 is a light optimisation; Options such as -nx keep
        // optipng from reducing the colour type or bit depth.
        const std::string Command = "optipng -quiet -o1 -i1 " + Options + " -out '" +
                                    Path(Out).string() + "' '" + Path(In).string() + "'";
        ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    }

    // Returns the TError's message, which must be of kind File. Returns "read" when nothing was
    // thrown; that text never starts with "Cannot read", so a file that should fail shows up as a
    // failed case. Exceptions of other types propagate.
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
    // With -nx the 8-bit RGB layout survives the interlacing; without it (next line) optipng may
    // shrink the file to a 1-bit palette.
    Interlace("rgb.png", "interlaced-rgb.png", "-nx");
    Interlace("rgb.png", "interlaced-palette.png", "");
    // Every file must match the drawn wheel in size and in every pixel; the file's name is
    // attached to any failure.
    for (const char* Name : {"1.png", "grey.png", "grey16.png", "rgb.png", "palette.png",
                             "alpha.png", "1.bmp", "grey.bmp", "rgb.bmp", "rgba.bmp",
                             "interlaced-1.png", "interlaced-rgb.png", "interlaced-palette.png"})
        EXPECT_EQ(Difference(Wheel, ReadImageFile(Path(Name))), "") << Name;
}

TEST_F(ImageReadTest, BmpLayoutsOfOtherWriters) {
    const std::string Ours = ReadFile(Path("wheel.bmp"));
    // One bit a pixel, each row padded to a multiple of 4 bytes: (203 + 31) / 32 * 4 = 7 * 4 = 28
    // bytes.
    const size_t RowLength = (203 + 31) / 32 * 4;
    // The pixel rows start at byte 62: a 14-byte file header, a 40-byte info header, then two
    // 4-byte palette entries.
    const std::string Rows = Ours.substr(62);

    // Rows stored top row first, marked by a negative height.
    std::string TopDown = Ours.substr(0, 62);
    // Stored row 202 is the image's top row in a bottom-up file, so copying the rows from 202 down
    // to 0 reverses their order.
    for (int Stored = 202; Stored >= 0; --Stored)
        TopDown += Rows.substr(size_t(Stored) * RowLength, RowLength);
    // The height field at offset 22 set to -203 (two's complement) marks the rows as top-down.
    PutU32(TopDown, 22, uint32_t(-203));
    WriteFile(Path("topdown.bmp"), TopDown);
    EXPECT_EQ(Difference(Wheel, ReadImageFile(Path("topdown.bmp"))), "");

    // The palette the other way round: 0 white, 1 black.
    std::string Inverted = Ours;
    // Palette entry 0 occupies bytes 54 to 56 and entry 1 bytes 58 to 60, each in B, G, R order;
    // entry 0 becomes white and entry 1 black.
    for (size_t i = 0; i < 3; ++i) {
        Inverted[54 + i] = char(0xFF);
        Inverted[58 + i] = 0;
    }
    // Inverting every pixel byte, row padding included, makes each pixel name the other palette
    // entry, so it keeps its colour under the swapped palette.
    for (size_t i = 62; i < Inverted.size(); ++i)
        Inverted[i] = char(~Inverted[i]);
    WriteFile(Path("inverted.bmp"), Inverted);
    EXPECT_EQ(Difference(Wheel, ReadImageFile(Path("inverted.bmp"))), "");
}

TEST_F(ImageReadTest, WhatCannotBeReadIsRefusedWithTheReason) {
    const std::string Ours = ReadFile(Path("wheel.bmp"));
    // Each variant is the BMP with one 32-bit header field replaced: offset 14 is the header size,
    // 18 the width, 30 the compression.
    auto Variant = [&](const std::string& Name, size_t At, uint32_t Value) {
        std::string Bytes = Ours;
        PutU32(Bytes, At, Value);
        WriteFile(Path(Name), Bytes);
        return Path(Name);
    };
    WriteFile(Path("text.bmp"), "hello, world\n");
    // Dropping 100 bytes removes more than three 28-byte rows, while all the headers stay whole.
    WriteFile(Path("short.bmp"), Ours.substr(0, Ours.size() - 100));
    // Thirty bytes end inside the 40-byte info header, which runs to byte 54.
    WriteFile(Path("header.bmp"), Ours.substr(0, 30));
    Pillow("Im.save(os.path.join(Dir, \"wheel.png\"))");
    const std::string Png = ReadFile(Path("wheel.png"));
    WriteFile(Path("short.png"), Png.substr(0, Png.size() / 2));
    std::string Damaged = Png;
    // XOR with 0x55 always changes the byte, so a byte in the middle of the compressed data no
    // longer matches the file's checks.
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

namespace {

// A 24-bit BMP written byte by byte, bottom row first, with its resolution.
void WriteColourBmp(const fs::path& File, int Width, int Height, int32_t PerMetre,
                    const std::function<std::array<uint8_t, 3>(int, int)>& Rgb) {
    // Three bytes a pixel, padded to 4: a width of 23 gives 69 bytes, rounded up to 72.
    const size_t RowLength = (size_t(Width) * 3 + 3) / 4 * 4;
    // The pixel offset is 54: the two headers with no palette, followed by Height padded rows,
    // zero-filled.
    std::string Bytes(54 + RowLength * size_t(Height), '\0');
    Bytes[0] = 'B', Bytes[1] = 'M';
    PutU32(Bytes, 2, uint32_t(Bytes.size()));
    PutU32(Bytes, 10, 54);  // the pixels' offset
    PutU32(Bytes, 14, 40);  // BITMAPINFOHEADER
    PutU32(Bytes, 18, uint32_t(Width));
    PutU32(Bytes, 22, uint32_t(Height));
    Bytes[26] = 1;   // planes
    Bytes[28] = 24;  // bits a pixel
    // Offsets 38 and 42 hold the horizontal and vertical resolution in pixels a metre.
    PutU32(Bytes, 38, uint32_t(PerMetre));
    PutU32(Bytes, 42, uint32_t(PerMetre));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::array<uint8_t, 3> C = Rgb(x, y);
            // Row y is stored at Height - 1 - y, so the image's top row comes last in the file, as
            // in a bottom-up BMP.
            const size_t At = 54 + size_t(Height - 1 - y) * RowLength + size_t(x) * 3;
            Bytes[At] = char(C[2]), Bytes[At + 1] = char(C[1]), Bytes[At + 2] = char(C[0]);
        }
    WriteFile(File, Bytes);
}

}  // namespace

TEST_F(ImageReadTest, ScansReadInGreyWithTheirResolution) {
    // 4800 dpi is 188976 pixels a metre; 300 dpi 11811.
    auto Level = [](int x, int y) { return unsigned((x * 7 + y * 13) % 256); };
    WriteGreyPng(Path("grey8.png"), 37, 21, 8, 188976, Level);
    // A 16-bit sample with Level as its high byte and x % 256 as its low byte must still read as
    // Level. For example, level 10 at x = 36 is stored as 2596 and reads as 10.
    WriteGreyPng(Path("grey16.png"), 37, 21, 16, 188976,
                 [&](int x, int y) { return Level(x, y) * 256u + unsigned(x % 256); });
    auto Colour = [](int x, int y) {
        return std::array<uint8_t, 3>{uint8_t(x * 9), uint8_t(y * 11), uint8_t((x + y) * 5)};
    };
    WriteColourBmp(Path("colour.bmp"), 23, 17, 11811, Colour);

    for (const char* Name : {"grey8.png", "grey16.png"}) {
        SCOPED_TRACE(Name);
        const TScanImage Scan = ReadScanFile(Path(Name));
        ASSERT_EQ(Scan.Grey.Width(), 37);
        ASSERT_EQ(Scan.Grey.Height(), 21);
        // Pixels a metre are whole numbers, so 188976 reads back as 188976 × 0.0254 = 4799.9904
        // dpi, inside the tolerance; 11811 gives 299.9994.
        EXPECT_NEAR(Scan.DpiX, 4800.0, 0.01);
        EXPECT_NEAR(Scan.DpiY, 4800.0, 0.01);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(Scan.Grey.At(x, y), Level(x, y)) << x << ", " << y;
    }
    const TScanImage Bmp = ReadScanFile(Path("colour.bmp"));
    EXPECT_NEAR(Bmp.DpiX, 300.0, 0.01);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const auto C = Colour(x, y);
            // Luma weights 0.299, 0.587 and 0.114; the 0.5 tolerance allows the reader to round to
            // a whole level.
            const double Grey = 0.299 * C[0] + 0.587 * C[1] + 0.114 * C[2];
            ASSERT_NEAR(Bmp.Grey.At(x, y), Grey, 0.5) << x << ", " << y;
        }

    // Other programs' layouts, against Pillow's own grey (laid on white where
    // transparent) to within its rounding.
    Pillow(R"(
import random
random.seed(3)
Rgb = Image.new("RGB", (29, 19))
Rgb.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for i in range(29 * 19)])
def Save(Name, Image): Image.save(os.path.join(Dir, Name))
Save("ref.bmp", Rgb.convert("L"))
Save("rgb.png", Rgb)
Save("palette.png", Rgb.convert("P", palette=Image.ADAPTIVE, colors=256))
Save("palette.bmp", Rgb.convert("P", palette=Image.ADAPTIVE, colors=256))
Save("rgba.bmp", Rgb.convert("RGBA"))
Alpha = Rgb.convert("RGBA"); Alpha.putalpha(128); Save("alpha.png", Alpha)
Back = Image.new("RGB", Rgb.size, (255, 255, 255)); Back.paste(Alpha, mask=Alpha.split()[3])
Save("alpha-ref.bmp", Back.convert("L"))
Save("palette-ref.bmp", Rgb.convert("P", palette=Image.ADAPTIVE, colors=256).convert("L"))
)");
    // The references are Pillow's own grey conversions, read through the same function. The
    // tolerance of 2 allows for Pillow's rounding differing from the reader's.
    const TScanImage Ref = ReadScanFile(Path("ref.bmp"));
    const TScanImage PaletteRef = ReadScanFile(Path("palette-ref.bmp"));
    const TScanImage AlphaRef = ReadScanFile(Path("alpha-ref.bmp"));
    const struct {
        const char* Name;
        const TScanImage& Expected;
    } Cases[] = {{"rgb.png", Ref},
                 {"rgba.bmp", Ref},
                 {"palette.png", PaletteRef},
                 {"palette.bmp", PaletteRef},
                 {"alpha.png", AlphaRef}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TScanImage Scan = ReadScanFile(Path(C.Name));
        ASSERT_EQ(Scan.Grey.Width(), 29);
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 29; ++x)
                ASSERT_NEAR(Scan.Grey.At(x, y), C.Expected.Grey.At(x, y), 2) << x << ", " << y;
    }
    // A drawn wheel's 1-bit file reads as black and white.
    const TScanImage Drawn = ReadScanFile(Path("wheel.bmp"));
    // Every 7th row and 5th column is sampled: white pixels must read as 255, all others as 0.
    for (int y = 0; y < Wheel.Height(); y += 7)
        for (int x = 0; x < Wheel.Width(); x += 5)
            ASSERT_EQ(Drawn.Grey.At(x, y), Wheel.Pixel(x, y) == clWhite ? 255 : 0);
}

TEST_F(ImageReadTest, ScansTooLargeAreRefusedWithTheFilesName) {
    std::string Bytes = ReadFile(Path("wheel.bmp"));
    // A width of 30001 is one past the scan's 30000 pixels a side, whereas ReadImageFile refuses
    // above 28800.
    PutU32(Bytes, 18, 30001);
    WriteFile(Path("wide.bmp"), Bytes);
    // At 25000 x 25000 each side is within 30000, but the 625 million pixels exceed the 600
    // million allowed.
    PutU32(Bytes, 18, 25000);
    PutU32(Bytes, 22, 25000);
    WriteFile(Path("many.bmp"), Bytes);
    for (const char* Name : {"wide.bmp", "many.bmp"}) {
        try {
            ReadScanFile(Path(Name));
            // Reached only when the read did not throw.
            ADD_FAILURE() << Name << " read";
        } catch (const TError& Error) {
            EXPECT_EQ(std::string(Error.what())
                          .rfind("Cannot read " + Path(Name).string() + ": the image is ", 0),
                      0u)
                << Error.what();
            EXPECT_NE(
                std::string(Error.what())
                    .find("larger than a scan is read (30000 pixels a side, 600 million in all)"),
                std::string::npos)
                << Error.what();
        }
    }
}
