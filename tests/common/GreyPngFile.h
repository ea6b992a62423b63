// Grey PNG files for the tests, written through libpng itself (not the
// program's own writer, which writes 1-bit images only): a scan as a scanner
// saves it, 8 or 16 bits a pixel, with its resolution in pHYs.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "uGreyImage.h"

namespace pulsedisc::testing {

// Width x Height pixels of Depth (8 or 16) bits, each Level(x, y); PerMetre pixels a metre.
inline void WriteGreyPng(const std::filesystem::path& File, int Width, int Height, int Depth,
                         uint32_t PerMetre, const std::function<unsigned(int, int)>& Level) {
    FILE* Out = std::fopen(File.c_str(), "wb");
    if (!Out) throw std::runtime_error("cannot write " + File.string());
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    png_init_io(Png, Out);
    png_set_IHDR(Png, Info, png_uint_32(Width), png_uint_32(Height), Depth, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (PerMetre > 0) png_set_pHYs(Png, Info, PerMetre, PerMetre, PNG_RESOLUTION_METER);
    png_write_info(Png, Info);
    std::vector<png_byte> Row(size_t(Width) * size_t(Depth / 8));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const unsigned V = Level(x, y);
            if (Depth == 8)
                Row[size_t(x)] = png_byte(V);
            else
                Row[size_t(2 * x)] = png_byte(V >> 8), Row[size_t(2 * x + 1)] = png_byte(V);
        }
        png_write_row(Png, Row.data());
    }
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    std::fclose(Out);
}

// Image as an 8-bit grey PNG, PerMetre pixels a metre (0: no pHYs chunk).
inline void WriteGreyPng(const std::filesystem::path& File, const TGreyImage& Image,
                         uint32_t PerMetre) {
    WriteGreyPng(File, Image.Width(), Image.Height(), 8, PerMetre,
                 [&](int x, int y) { return unsigned(Image.At(x, y)); });
}

}  // namespace pulsedisc::testing
