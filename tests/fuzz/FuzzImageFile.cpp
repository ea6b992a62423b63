// Fuzz target: the BMP and PNG readers on any bytes, read from memory as a
// file. Images are held to a size the fuzzer can take many of a second; the
// readers' own size limits are tested apart.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "FuzzSupport.h"
#include "uErrors.h"
#include "uImageReadParts.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;

namespace {

constexpr int64_t MaxFuzzPixels = 1 << 22;

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;  // fmemopen takes no empty buffer
    std::unique_ptr<std::FILE, TCloseFile> File(
        fmemopen(const_cast<uint8_t*>(Data), Size, "rb"));
    if (!File) return 0;
    int AskedWidth = 0, AskedHeight = 0;
    try {
        const TBitmap Image = ReadImageStream(File.get(), [&](int Width, int Height) {
            AskedWidth = Width;
            AskedHeight = Height;
            if (int64_t(Width) * Height > MaxFuzzPixels)
                RaiseError(TErrorKind::File, "larger than the fuzzer reads");
        });
        Require(Image.Width() == AskedWidth && Image.Height() == AskedHeight,
                "an image of another size than its header gave");
    } catch (const TError& Error) {
        RequireWholeMessage(Error.what());
    }
    return 0;
}
