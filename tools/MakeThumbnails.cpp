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
#include <string>
#include <vector>

#include "uBitmap.h"
#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uReplaceFile.h"
#include "uTrackRows.h"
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
constexpr TBmpColour Palette[] = {{0, 0, 0}, {255, 255, 255}, {192, 255, 255}};

struct TExample {
    TWheelType Type;
    int Tracks;
    std::array<const char*, MaxTracks> Entries;  // nullptr: a No Code row, or one the program fills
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

// The entries as a user would make them in the window's rows.
TWheelDesign DesignOf(const TExample& Example) {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = Example.Type;
    Inputs.NumTracksText = std::to_string(Example.Tracks);
    Inputs.ODText = "2.0";
    Inputs.IDText = "0.49";
    Inputs.PixInText = "109";
    const TTrackRows Rows = TrackRowsFor(Example.Type, Example.Tracks);
    for (int k = 1; k <= Rows.TrackCount; ++k) {
        const TTrackRow& Row = Rows.Rows[k];
        const char* Entry = Example.Entries[size_t(k - 1)];
        if (Row.Entry == TRowEntry::FixedCount)
            Inputs.TrackTexts[k] = std::string(Row.FixedText);
        else if (Entry)
            Inputs.TrackTexts[k] = Entry;
        else
            Inputs.NoCode[k] = Row.NoCode == TRowNoCode::Optional;
    }
    return ValidDesign(Inputs);
}

// Whether the point lies in the ring of one of the outer WhiteTracks tracks that is not blank.
bool InWhiteTrack(const TDrawWheel& Drawer, const TWheelDesign& Design, int WhiteTracks, int X,
                  int Y) {
    const double Radius = std::hypot(X - Drawer.CentreX, Y - Drawer.CentreY);
    for (int k = 1; k <= std::min(Design.TrackCount, WhiteTracks); ++k) {
        if (Radius >= Drawer.TrackInnerEdge(k) && Radius < Drawer.TrackOuterEdge(k))
            return !Design.Blank[k];
    }
    return false;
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
        const std::vector<uint8_t> File = EncodeBmp8(Pixels, ThumbSide, ThumbSide, Palette);
        const std::filesystem::path Path = Folder / (std::string(WheelTypeNames[t]) + ".bmp");
        ReplaceFile(Path, [&](TOutputFile& Out) { Out.Write(File.data(), File.size()); });
    }
    return 0;
} catch (const std::exception& Error) {
    std::fprintf(stderr, "MakeThumbnails: %s\n", Error.what());
    return 1;
}
