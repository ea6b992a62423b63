// Fuzz target: the BMP and PNG readers on any bytes, read from memory as a
// file, once black and white as a drawn wheel is read and once in grey as a
// scan is. Images are held to a size the fuzzer can take many of a second;
// the readers' own size limits are tested apart.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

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

// The grey rows a reader hands on, each row once and within the image.
class TGreySink : public TImageSink {
public:
    void Start(int64_t Width, int64_t Height) override {
        Require(FWidth == 0, "an image started twice");
        if (Width < 1 || Height < 1 || Width * Height > MaxFuzzPixels)
            RaiseError(TErrorKind::File, "larger than the fuzzer reads");
        FWidth = Width;
        FRows.assign(size_t(Height), 0);
    }
    void Resolution(double XPerMetre, double YPerMetre) override {
        Require(XPerMetre > 0 && YPerMetre > 0, "a resolution of no pixels a metre");
    }
    void GreyRow(int32_t y, const uint8_t* Grey) override {
        Require(y >= 0 && size_t(y) < FRows.size(), "a row outside the image");
        ++FRows[size_t(y)];
        unsigned Sum = 0;  // every pixel of the row read
        for (int64_t x = 0; x < FWidth; ++x)
            Sum += Grey[x];
        (void)Sum;
    }
    bool Whole() const {
        return std::all_of(FRows.begin(), FRows.end(), [](int Times) { return Times == 1; });
    }

private:
    int64_t FWidth = 0;
    std::vector<int> FRows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;  // fmemopen takes no empty buffer
    std::unique_ptr<std::FILE, TCloseFile> File(fmemopen(const_cast<uint8_t*>(Data), Size, "rb"));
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
    std::rewind(File.get());
    TGreySink Grey;
    try {
        ReadImageStream(File.get(), Grey);
        Require(Grey.Whole(), "a grey image without each row once");
    } catch (const TError& Error) {
        RequireWholeMessage(Error.what());
    }
    return 0;
}
