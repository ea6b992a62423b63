// Where the wheel goes on a printed page: its size in printer pixels and its
// place in the printable area, and the question asked before printing.
#pragma once

#include <cstdint>
#include <string>

namespace pulsedisc {

// The rectangle that the printed wheel covers, in printer device pixels measured
// from the top-left corner of the printable area. Either edge may be negative
// when the wheel is wider or taller than the printable area.
struct TPrintLayout {
    int32_t W = 0;   // width: round(DpiX x OuterDiameter)
    int32_t H = 0;   // height: round(DpiY x OuterDiameter)
    int32_t X0 = 0;  // (PageWidth - W) / 2, truncated toward zero
    int32_t Y0 = 0;  // (PageHeight - H) / 2, truncated toward zero
    int32_t X1 = 0;  // X0 + W
    int32_t Y1 = 0;  // Y0 + H

    bool operator==(const TPrintLayout&) const = default;
};

// Lays out a wheel of OuterDiameter inches on a printer of DpiX x DpiY pixels per
// inch whose printable area is PageWidth x PageHeight pixels. Throws TError
// when the printer reports no usable resolution or the printed image could not
// be sized (a side below one pixel or beyond what a 32-bit size can hold).
TPrintLayout PrintLayout(int32_t DpiX, int32_t DpiY, int32_t PageWidth, int32_t PageHeight,
                         float OuterDiameter);

// "Attempting to print using 600 pixels/in horizontal resolution, 600 pixels/in
// vertical resolution.  Proceed?"
std::string PrintQuestion(int32_t DpiX, int32_t DpiY);

}  // namespace pulsedisc
