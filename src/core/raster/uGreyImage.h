// An image of grey levels, one byte a pixel: 0 black to 255 white, rows top
// down, each Width bytes long with nothing between them. A scanned wheel is
// held this way before it is registered and made black and white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pulsedisc {

class TGreyImage {
public:
    TGreyImage() = default;
    TGreyImage(int32_t Width, int32_t Height, uint8_t Fill = 255)
        : FWidth(Width), FHeight(Height), FPixels(size_t(Width) * size_t(Height), Fill) {}

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint8_t At(int32_t x, int32_t y) const { return FPixels[Index(x, y)]; }
    void Set(int32_t x, int32_t y, uint8_t Grey) { FPixels[Index(x, y)] = Grey; }
    const uint8_t* Row(int32_t y) const { return &FPixels[Index(0, y)]; }
    uint8_t* Row(int32_t y) { return &FPixels[Index(0, y)]; }

private:
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(FWidth) + size_t(x); }

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint8_t> FPixels;
};

}  // namespace pulsedisc
