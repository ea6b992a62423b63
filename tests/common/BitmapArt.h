// Small bitmaps written as text for tests: '#' is black, '.' is white.
#pragma once

#include <string>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc::test {

// Converts text art to bitmaps and back for tests. '#' reads as black and any other character as
// white, and bitmaps write back '#' for black and '.' for anything else, so art of '#' and '.'
// round-trips; FillWhite whitens a bitmap.
inline TBitmap BitmapFromArt(const std::vector<std::string>& Art) {
    // Width is the first row's length, so every row needs at least that many characters; empty art
    // gives a 0 x 0 bitmap.
    TBitmap Bitmap(Art.empty() ? 0 : int(Art[0].size()), int(Art.size()));
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            Bitmap.SetPixel(x, y, Art[size_t(y)][size_t(x)] == '#' ? clBlack : clWhite);
    return Bitmap;
}

inline std::vector<std::string> ArtFromBitmap(const TBitmap& Bitmap) {
    std::vector<std::string> Art;
    for (int y = 0; y < Bitmap.Height(); ++y) {
        std::string Line;
        for (int x = 0; x < Bitmap.Width(); ++x)
            Line += Bitmap.Pixel(x, y) == clBlack ? '#' : '.';
        Art.push_back(Line);
    }
    return Art;
}

inline void FillWhite(TBitmap& Bitmap) {
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            Bitmap.SetPixel(x, y, clWhite);
}

}  // namespace pulsedisc::test
