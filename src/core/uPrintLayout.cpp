#include "uPrintLayout.h"

#include <limits>

#include "uErrors.h"
#include "uNumberText.h"

namespace pulsedisc {

namespace {

// round(Dpi x OuterDiameter), the integer times the 32-bit float formed in double.
int32_t PrintedSide(int32_t Dpi, float OuterDiameter) {
    const double Side = RoundHalfEven(double(Dpi) * double(OuterDiameter));
    // Half the 32-bit range keeps X0 + W and the centring sums free of overflow
    // for any printable area the printer can report.
    if (!(Side >= 1.0 && Side <= double(std::numeric_limits<int32_t>::max() / 2)))
        RaiseError(TErrorKind::Print,
                   "The wheel cannot be printed at " + std::to_string(Dpi) + " pixels per inch.");
    return int32_t(Side);
}

}  // namespace

TPrintLayout PrintLayout(int32_t DpiX, int32_t DpiY, int32_t PageWidth, int32_t PageHeight,
                         float OuterDiameter) {
    TPrintLayout Layout;
    Layout.W = PrintedSide(DpiX, OuterDiameter);
    Layout.H = PrintedSide(DpiY, OuterDiameter);
    // The difference in 64 bits, so no printable area the printer reports can overflow it.
    Layout.X0 = int32_t((int64_t(PageWidth) - Layout.W) / 2);
    Layout.Y0 = int32_t((int64_t(PageHeight) - Layout.H) / 2);
    Layout.X1 = Layout.X0 + Layout.W;
    Layout.Y1 = Layout.Y0 + Layout.H;
    return Layout;
}

std::string PrintQuestion(int32_t DpiX, int32_t DpiY) {
    return "Attempting to print using " + std::to_string(DpiX) +
           " pixels/in horizontal resolution, " + std::to_string(DpiY) +
           " pixels/in vertical resolution.  " + "Proceed?";
}

}  // namespace pulsedisc
