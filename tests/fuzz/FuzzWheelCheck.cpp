// Fuzz target: the wheel check on any image of a wheel's size. The input is
//   lines 1 and 2  the design (FuzzCheck.h)
//   the rest: the image. Empty, the wheel as drawn. Its first byte even, the
//           drawn wheel with a 3 x 3 speck flipped at each (x, y) of two bytes
//           each that follows; odd, the bytes that follow as the image's rows.
// The wheels are held to a size the fuzzer can check many of a second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uWheelCheck.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;

namespace {

constexpr int32_t MaxFuzzSide = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view Rest(reinterpret_cast<const char*>(Data), Size);
    const std::optional<TWheelDesign> Found = FuzzDesign(Rest, MaxFuzzSide);
    if (!Found) return 0;
    const TWheelDesign& Design = *Found;
    const int32_t Side = FullSizeSide(Design);

    TBitmap Image = DrawFullSizeImage(Design);
    if (!Rest.empty() && (Rest[0] & 1) == 0) {
        for (size_t i = 1; i + 3 < Rest.size(); i += 4) {
            const int X = (uint8_t(Rest[i]) << 8 | uint8_t(Rest[i + 1])) % Side;
            const int Y = (uint8_t(Rest[i + 2]) << 8 | uint8_t(Rest[i + 3])) % Side;
            for (int y = std::max(Y - 1, 0); y <= std::min(Y + 1, Side - 1); ++y)
                for (int x = std::max(X - 1, 0); x <= std::min(X + 1, Side - 1); ++x)
                    Image.SetPixel(x, y, Image.Pixel(x, y) == clWhite ? clBlack : clWhite);
        }
    } else if (!Rest.empty()) {
        const size_t Used = (size_t(Side) + 7) / 8;
        size_t At = 1;
        for (int y = 0; y < Side; ++y) {
            uint8_t* Row = Image.Row(y);
            for (size_t b = 0; b < Used; ++b)
                Row[b] = At < Rest.size() ? uint8_t(Rest[At++]) : 0;
            if (Side % 8) Row[Used - 1] &= uint8_t(0xFF00u >> (Side % 8));
        }
    }

    const TCheckReport Report = CheckWheel(Image, Design, {Side % 3 == 0 ? 600 : 0});
    RequireSoundReport(Report, Design);
    return 0;
}
