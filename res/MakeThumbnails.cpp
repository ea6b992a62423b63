// Build-time tool: draws the six wheel-type thumbnails of the main window with
// the program's own renderer and writes them as 8-bit BMP files.
//
//   MakeThumbnails OUTPUT_FOLDER
//
// Each picture is 144 x 144 and shows the upper right part of an example wheel:
// the centre near (37, 105), the disc running off the left and bottom edges.
// Black stays black and the clear cells of coded tracks stay white; the
// background, blank tracks and the hub's inside become light cyan.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "uBitmap.h"
#include "uDrawWheel.h"
#include "uValidation.h"
#include "uWheelDesign.h"

using namespace pulsedisc;

namespace {

constexpr int ThumbSide = 144;
constexpr int WheelSide = 218;  // outer radius (218 - 4) / 2 = 107, centre (109, 109)
constexpr int CropLeft = 109 - 37;
constexpr int CropTop = 109 - 105;
constexpr int Pen = 3;  // as thick as in a full-size image seen enlarged

// The 8-bit file: palette index of each colour.
constexpr uint8_t BlackIndex = 0;
constexpr uint8_t WhiteIndex = 1;
constexpr uint8_t CyanIndex = 2;

struct TExample {
    TWheelType Type;
    int Tracks;
    std::array<const char*, MaxTracks> Entries;  // nullptr: a No Code row
    int WhiteTracks;  // the clear cells of tracks 1 to this show white, further in cyan
};

// Inner diameter 0.49 of 2.0 puts the hub at radius 26.
const std::array<TExample, 6> Examples = {{
    {wtUnencoded, 3, {"100", nullptr, nullptr}, 1},
    {wtIndex, 3, {"100"}, 1},  // the index track: a thin circle and one bar
    {wtQuadrature, 4, {"50"}, 2},
    {wtGray, 8, {}, 8},
    {wtBinary, 8, {}, 8},
    {wtCustom,
     4,
     {"110100011111110000011101", "11110000000111100110", "1000000111111100", nullptr},
     3},
}};

TWheelDesign DesignOf(const TExample& Example) {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = Example.Type;
    Inputs.NumTracksText = std::to_string(Example.Tracks);
    Inputs.ODText = "2.0";
    Inputs.IDText = "0.49";
    Inputs.PixInText = "109";
    for (int k = 1; k <= Example.Tracks; ++k) {
        const char* Entry = Example.Entries[size_t(k - 1)];
        const bool Fixed = Example.Type == wtGray || Example.Type == wtBinary;
        Inputs.NoCode[k] = Entry == nullptr && !Fixed && k > 1;
        Inputs.TrackTexts[k] = Entry ? Entry : "";
    }
    if (Example.Type == wtGray || Example.Type == wtBinary)
        for (int k = 1; k <= Example.Tracks; ++k)
            Inputs.TrackTexts[k] = std::string(CellCountTexts[k + MaxTracks - Example.Tracks]);
    return ValidDesign(Inputs);
}

// Whether the point lies in the ring of one of the outer WhiteTracks tracks that is not blank.
bool InWhiteTrack(const TDrawWheel& Drawer, const TWheelDesign& Design, int WhiteTracks, int X,
                  int Y) {
    const double Radius = std::hypot(X - Drawer.CentreX, Y - Drawer.CentreY);
    for (int k = 1; k <= std::min(Design.TrackCount, WhiteTracks); ++k) {
        const int Outer = Drawer.OuterRadius - (k - 1) * Drawer.TrackWidth;
        const int Inner = Drawer.OuterRadius - k * Drawer.TrackWidth;
        if (Radius >= Inner && Radius < Outer) return !Design.Blank[k];
    }
    return false;
}

void Put16(std::vector<uint8_t>& Out, uint32_t Value) {
    Out.push_back(uint8_t(Value));
    Out.push_back(uint8_t(Value >> 8));
}
void Put32(std::vector<uint8_t>& Out, uint32_t Value) {
    Put16(Out, Value & 0xffff);
    Put16(Out, Value >> 16);
}

// Uncompressed 8-bit BMP with a 256-entry colour table; rows bottom-up.
std::vector<uint8_t> EightBitBmp(const std::vector<uint8_t>& Pixels, int Side) {
    const uint32_t RowLength = (uint32_t(Side) + 3) / 4 * 4;
    const uint32_t TableSize = 256 * 4;
    const uint32_t Offset = 14 + 40 + TableSize;
    std::vector<uint8_t> Out;
    Out.push_back('B');  // signature
    Out.push_back('M');
    Put32(Out, Offset + RowLength * uint32_t(Side));  // file size
    Put32(Out, 0);                                    // two reserved words
    Put32(Out, Offset);                               // offset of the pixel rows
    Put32(Out, 40);                                   // information header size
    Put32(Out, uint32_t(Side));                       // width
    Put32(Out, uint32_t(Side));                       // height, positive: bottom-up
    Put16(Out, 1);                                    // planes
    Put16(Out, 8);                                    // bits per pixel
    Put32(Out, 0);                                    // no compression
    Put32(Out, RowLength * uint32_t(Side));           // size of the pixel rows
    Put32(Out, 0);                                    // horizontal resolution, none
    Put32(Out, 0);                                    // vertical resolution, none
    Put32(Out, 256);                                  // colours used
    Put32(Out, 0);                                    // important colours: all
    for (int i = 0; i < 256; ++i) {                   // blue, green, red, zero
        uint8_t Blue = 0, Green = 0, Red = 0;
        if (i == WhiteIndex) Blue = Green = Red = 255;
        if (i == CyanIndex) Blue = 255, Green = 255, Red = 192;
        Out.insert(Out.end(), {Blue, Green, Red, 0});
    }
    for (int y = Side - 1; y >= 0; --y) {
        const auto Row = Pixels.begin() + ptrdiff_t(y) * Side;
        Out.insert(Out.end(), Row, Row + Side);
        Out.resize(Out.size() + (RowLength - uint32_t(Side)), 0);
    }
    return Out;
}

}  // namespace

int main(int argc, char* argv[]) try {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeThumbnails OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path Folder = argv[1];
    std::filesystem::create_directories(Folder);
    for (size_t t = 0; t < Examples.size(); ++t) {
        const TWheelDesign Design = DesignOf(Examples[t]);
        TBitmap Wheel(WheelSide, WheelSide);
        TDrawWheel Drawer;
        Drawer.DrawWheel(Wheel, Pen, Design);
        std::vector<uint8_t> Pixels(size_t(ThumbSide) * ThumbSide);
        for (int y = 0; y < ThumbSide; ++y)
            for (int x = 0; x < ThumbSide; ++x) {
                const int WheelX = CropLeft + x;
                const int WheelY = CropTop + y;
                uint8_t& Pixel = Pixels[size_t(y) * ThumbSide + size_t(x)];
                if (Wheel.Pixel(WheelX, WheelY) == clBlack)
                    Pixel = BlackIndex;
                else
                    Pixel = InWhiteTrack(Drawer, Design, Examples[t].WhiteTracks, WheelX, WheelY)
                                ? WhiteIndex
                                : CyanIndex;
            }
        const std::vector<uint8_t> File = EightBitBmp(Pixels, ThumbSide);
        const std::filesystem::path Path = Folder / (std::string(WheelTypeNames[t]) + ".bmp");
        std::ofstream Out(Path, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(File.data()), std::streamsize(File.size()));
        if (!Out) {
            std::fprintf(stderr, "MakeThumbnails: cannot write %s\n", Path.c_str());
            return 1;
        }
    }
    return 0;
} catch (const std::exception& Error) {
    std::fprintf(stderr, "MakeThumbnails: %s\n", Error.what());
    return 1;
}
