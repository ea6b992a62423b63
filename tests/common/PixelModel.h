// A plain pixel model of the canvas: one byte per pixel, each operation its
// contract read literally, pixel by pixel. Slow, and plainly right.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc::test {

// The image: one byte per pixel, black at the start as a new bitmap is.
struct TModel {
    int Width, Height;
    std::vector<uint8_t> Pixels;
    TModel(int W, int H) : Width(W), Height(H), Pixels(size_t(W) * H, clBlack) {}
    uint8_t& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }

    template <typename F>
    void Paint(TColor Color, F Inside, int X0 = 0, int Y0 = 0, int X1 = 1 << 30, int Y1 = 1 << 30) {
        for (int y = std::max(Y0, 0); y < std::min(Y1 + 1, Height); ++y)
            for (int x = std::max(X0, 0); x < std::min(X1 + 1, Width); ++x)
                if (Inside(x, y)) At(x, y) = Color;
    }
    void FillRect(int L, int T, int R, int B, TColor C) {
        Paint(
            C, [&](int x, int y) { return x >= L && x < R && y >= T && y < B; }, L, T, R, B);
    }
    // Circle of the box (X1, Y1, X2, Y2) with X2 - X1 == Y2 - Y1, in doubled units.
    void Circle(int X1, int Y1, int X2, int Y2, int W, TColor Pen, TColor Brush) {
        const int64_t D = X2 - X1;
        const int Reach = X2 - X1 + W;
        for (int y = std::max((Y1 + Y2 - Reach) / 2 - 1, 0);
             y < std::min((Y1 + Y2 + Reach) / 2 + 2, Height); ++y)
            for (int x = std::max((X1 + X2 - Reach) / 2 - 1, 0);
                 x < std::min((X1 + X2 + Reach) / 2 + 2, Width); ++x) {
                const int64_t X = 2 * x - (X1 + X2), Y = 2 * y - (Y1 + Y2), Q = X * X + Y * Y;
                if (Q <= (D + W) * (D + W) && (D <= W || Q >= (D - W) * (D - W)))
                    At(x, y) = Pen;
                else if (D > W && Q < (D - W) * (D - W))
                    At(x, y) = Brush;
            }
    }
    // Every pixel p with 4 dist(p, AB)^2 <= W^2.
    void Line(int64_t AX, int64_t AY, int64_t BX, int64_t BY, int64_t W, TColor C) {
        const int64_t DX = BX - AX, DY = BY - AY, L2 = DX * DX + DY * DY;
        Paint(
            C,
            [&](int64_t x, int64_t y) {
                const int64_t VX = x - AX, VY = y - AY, T = VX * DX + VY * DY;
                if (T <= 0 || L2 == 0) return 4 * (VX * VX + VY * VY) <= W * W;
                if (T >= L2) return 4 * ((x - BX) * (x - BX) + (y - BY) * (y - BY)) <= W * W;
                const int64_t Cross = VX * DY - VY * DX;
                return 4 * Cross * Cross <= W * W * L2;
            },
            int(std::min(AX, BX) - W), int(std::min(AY, BY) - W), int(std::max(AX, BX) + W),
            int(std::max(AY, BY) + W));
    }
    // The contract read literally: reach through 4 neighbours, never onto Border.
    void FloodFill(int X, int Y, TColor Border, TColor Brush) {
        if (X < 0 || Y < 0 || X >= Width || Y >= Height || At(X, Y) == Border) return;
        std::vector<uint8_t> Seen(Pixels.size());
        std::deque<std::pair<int, int>> Queue{{X, Y}};
        Seen[size_t(Y) * Width + X] = 1;
        while (!Queue.empty()) {
            auto [x, y] = Queue.front();
            Queue.pop_front();
            for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                if (nx < 0 || ny < 0 || nx >= Width || ny >= Height) continue;
                if (Seen[size_t(ny) * Width + nx] || At(nx, ny) == Border) continue;
                Seen[size_t(ny) * Width + nx] = 1;
                Queue.push_back({nx, ny});
            }
        }
        for (size_t i = 0; i < Pixels.size(); ++i)
            if (Seen[i]) Pixels[i] = Brush;
    }
};

// Index of the first pixel that differs, or -1; also checks the row padding.
inline long FirstDifference(const TBitmap& Bitmap, const TModel& Model) {
    for (int y = 0; y < Bitmap.Height(); ++y) {
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (Bitmap.Pixel(x, y) != Model.Pixels[size_t(y) * Model.Width + x])
                return long(y) * Bitmap.Width() + x;
        const uint8_t* Row = Bitmap.Row(y);
        for (int x = Bitmap.Width(); x < int(Bitmap.Stride() * 8); ++x)
            if ((Row[x >> 3] >> (7 - (x & 7))) & 1) return -2;  // padding must stay 0
    }
    return -1;
}

}  // namespace pulsedisc::test
