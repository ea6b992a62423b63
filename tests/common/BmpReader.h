// A 1-bit BMP as the tests read it, from the bytes of the format and
// independently of the program's own BMP code: the pixel data's offset at
// byte 10, the width and height at 18 and 22 (little-endian), rows stored
// bottom row first and padded to 4 bytes, the leftmost pixel in the top bit,
// colour 1 white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pulsedisc::testing {

struct TBmpImage {
    std::string Bytes;

    uint32_t Field(size_t Offset) const {
        uint32_t Value = 0;
        for (size_t i = 0; i < 4; ++i)
            Value |= uint32_t(uint8_t(Bytes[Offset + i])) << (8 * i);
        return Value;
    }
    int Width() const { return int(Field(18)); }
    int Height() const { return int(Field(22)); }
    bool IsWhite(int x, int y) const {
        const size_t RowLength = (size_t(Width()) + 31) / 32 * 4;
        const size_t Offset = Field(10) + size_t(Height() - 1 - y) * RowLength + size_t(x) / 8;
        return (uint8_t(Bytes[Offset]) >> (7 - x % 8)) & 1;
    }
    // The pixels of (x, y)'s colour in an unbroken line through it, along
    // (DX, DY) and back: the width of a stroke measured across it.
    int Across(int x, int y, int DX, int DY) const {
        int Count = 1;
        for (const int Sign : {1, -1})
            for (int i = 1; IsWhite(x + Sign * i * DX, y + Sign * i * DY) == IsWhite(x, y); ++i)
                ++Count;
        return Count;
    }
};

}  // namespace pulsedisc::testing
