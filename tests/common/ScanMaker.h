// Synthetic scans made from the program's own drawings: the drawing laid on a
// larger page at another resolution, turned and shifted, its edges grown or
// shrunk, blurred to grey, with salt-and-pepper noise, or seen from behind.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "uBitmap.h"
#include "uGreyImage.h"

namespace pulsedisc {

struct TScanMaking {
    double Scale = 1.0;   // scan pixels per drawing pixel
    double Turn = 0.0;    // degrees counter-clockwise
    double ShiftX = 0.0;  // the wheel's centre right of and below the page's middle, scan pixels
    double ShiftY = 0.0;
    int Grow = 0;        // drawing pixels each filled edge moves out (negative: in)
    int Blur = 0;        // box blur radius, scan pixels
    double Noise = 0.0;  // share of pixels turned black or white
    int Margin = 40;     // scan pixels round the wheel
    bool Mirror = false;  // the wheel seen from its back
    double Taller = 1.0;  // the scan's pixels this much shorter than wide: the wheel taller
};

// Filled pixels grown (Pixels > 0) or shrunk by a square of 2 |Pixels| + 1.
inline TBitmap Copy(const TBitmap& B) {
    TBitmap Out(B.Width(), B.Height());
    std::copy(B.Bits(), B.Bits() + B.BitsSize(), Out.Bits());
    return Out;
}

inline TBitmap Grown(const TBitmap& B, int Pixels, TColor Filled) {
    if (Pixels == 0) return Copy(B);
    const TColor Spread = Pixels > 0 ? Filled : TColor(1 - int(Filled));
    const int R = std::abs(Pixels);
    TBitmap Out = Copy(B);
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x) {
            if (B.Pixel(x, y) == Spread) continue;
            bool Near = false;
            for (int dy = -R; dy <= R && !Near; ++dy)
                for (int dx = -R; dx <= R && !Near; ++dx) {
                    const int X = x + dx, Y = y + dy;
                    Near = X >= 0 && Y >= 0 && X < B.Width() && Y < B.Height() &&
                           B.Pixel(X, Y) == Spread;
                }
            if (Near) Out.SetPixel(x, y, Spread);
        }
    return Out;
}

// The page's centre the wheel lies at, from its top left corner.
inline double ScanCentreX(const TGreyImage& Scan, const TScanMaking& M) {
    return Scan.Width() / 2.0 + M.ShiftX;
}
inline double ScanCentreY(const TGreyImage& Scan, const TScanMaking& M) {
    return Scan.Height() / 2.0 + M.ShiftY;
}

// Drawing: the full-size image, its wheel about the middle of pixel (Side/2, Side/2).
inline TGreyImage MakeScan(const TBitmap& Drawing, const TScanMaking& M, TColor Filled) {
    const TBitmap Source = Grown(Drawing, M.Grow, Filled);
    const double DrawnCentre = Drawing.Width() / 2 + 0.5;
    const int Side = int(std::ceil(Drawing.Width() * M.Scale)) + 2 * M.Margin;
    TGreyImage Scan(Side + int(std::abs(M.ShiftX)) * 2,
                    int(std::ceil(Side * M.Taller)) + int(std::abs(M.ShiftY)) * 2);
    const double Cx = ScanCentreX(Scan, M), Cy = ScanCentreY(Scan, M);
    const double T = M.Turn * M_PI / 180.0;
    const uint8_t Paper = Filled == clBlack ? 255 : 0;
    // Each scan pixel the share of white in 2 x 2 points of the drawing under it.
    for (int y = 0; y < Scan.Height(); ++y)
        for (int x = 0; x < Scan.Width(); ++x) {
            int White = 0;
            for (int s = 0; s < 4; ++s) {
                const double Across = x + 0.25 + 0.5 * (s % 2) - Cx;
                const double Dx = M.Mirror ? -Across : Across, Dy = (y + 0.25 + 0.5 * (s / 2) - Cy) / M.Taller;
                // Turned back clockwise and scaled down onto the drawing.
                const double U = (Dx * std::cos(T) - Dy * std::sin(T)) / M.Scale + DrawnCentre;
                const double V = (Dx * std::sin(T) + Dy * std::cos(T)) / M.Scale + DrawnCentre;
                const int u = int(std::floor(U)), v = int(std::floor(V));
                const bool In = u >= 0 && v >= 0 && u < Source.Width() && v < Source.Height();
                White += In ? int(Source.Pixel(u, v)) : Paper / 255;
            }
            Scan.Set(x, y, uint8_t(White * 255 / 4));
        }
    if (M.Blur > 0) {
        TGreyImage Blurred = Scan;
        for (int y = 0; y < Scan.Height(); ++y)
            for (int x = 0; x < Scan.Width(); ++x) {
                int Sum = 0, Count = 0;
                for (int dy = -M.Blur; dy <= M.Blur; ++dy)
                    for (int dx = -M.Blur; dx <= M.Blur; ++dx) {
                        const int X = std::clamp(x + dx, 0, Scan.Width() - 1);
                        const int Y = std::clamp(y + dy, 0, Scan.Height() - 1);
                        Sum += Scan.At(X, Y), ++Count;
                    }
                Blurred.Set(x, y, uint8_t(Sum / Count));
            }
        Scan = std::move(Blurred);
    }
    if (M.Noise > 0.0) {
        std::mt19937 Random(12345);
        std::uniform_real_distribution<double> Unit(0.0, 1.0);
        for (int y = 0; y < Scan.Height(); ++y)
            for (int x = 0; x < Scan.Width(); ++x)
                if (Unit(Random) < M.Noise) Scan.Set(x, y, Unit(Random) < 0.5 ? 0 : 255);
    }
    return Scan;
}

}  // namespace pulsedisc
