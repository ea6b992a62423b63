// Writing PNG files through libpng. libpng reports a fault by a long jump back
// to the caller's setjmp; every call into it is wrapped in a small function
// that holds no object with a destructor, so that the jump skips nothing.
#include "uPngFile.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>

namespace pulsedisc {

namespace {

constexpr double MetresPerInch = 0.0254;
constexpr int OneBit = 1;
// A wheel's rows are long runs of 0x00 and 0xFF bytes, and each row is nearly
// the one above it. The Up filter leaves mostly zero bytes, which zlib's
// run-length strategy packs fast: on the 28800-pixel Gray wheel 0.9 MB, as
// fast as no filter (1.3 MB) and level 1's default strategy (2.2 MB), ten
// times faster than level 6 (1.6 MB); on a 1024-cell wheel 8.4 MB, where the
// others give 12 to 13 MB.
constexpr int CompressionLevel = 1;
constexpr int CompressionStrategy = Z_RLE;
constexpr int RowFilter = PNG_FILTER_UP;
// Bytes of compressed data libpng gathers before it writes an IDAT chunk.
constexpr size_t CompressionBuffer = 1 << 20;

void WriteData(png_structp Png, png_bytep Data, png_size_t Size) {
    static_cast<TOutputFile*>(png_get_io_ptr(Png))->Write(Data, Size);
}
void Flush(png_structp) {}

// libpng's faults are reported through the file, as a failed write would be.
void OnError(png_structp Png, png_const_charp) {
    png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

class TPngWriter {
public:
    explicit TPngWriter(TOutputFile& File) {
        FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (FPng) FInfo = png_create_info_struct(FPng);
        if (FPng) png_set_write_fn(FPng, &File, WriteData, Flush);
    }
    ~TPngWriter() { png_destroy_write_struct(&FPng, &FInfo); }
    TPngWriter(const TPngWriter&) = delete;
    TPngWriter& operator=(const TPngWriter&) = delete;

    bool Created() const { return FPng && FInfo; }

    // Each runs one step of libpng: false when libpng gave up.
    bool WriteHeader(int Width, int Height, uint32_t PixelsPerMetre) {
        if (setjmp(png_jmpbuf(FPng))) return false;
        png_set_IHDR(FPng, FInfo, png_uint_32(Width), png_uint_32(Height), OneBit,
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(FPng, FInfo, PixelsPerMetre, PixelsPerMetre, PNG_RESOLUTION_METER);
        png_set_filter(FPng, PNG_FILTER_TYPE_BASE, RowFilter);
        png_set_compression_level(FPng, CompressionLevel);
        png_set_compression_strategy(FPng, CompressionStrategy);
        png_set_compression_buffer_size(FPng, CompressionBuffer);
        png_write_info(FPng, FInfo);
        return true;
    }
    bool WriteRow(const uint8_t* Row) {
        if (setjmp(png_jmpbuf(FPng))) return false;
        png_write_row(FPng, Row);
        return true;
    }
    bool Finish() {
        if (setjmp(png_jmpbuf(FPng))) return false;
        png_write_end(FPng, nullptr);
        return true;
    }

private:
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

}  // namespace

uint32_t PixelsPerMetre(int32_t PixelsPerInch) {
    return uint32_t(std::lround(PixelsPerInch / MetresPerInch));
}

void WritePng(TOutputFile& File, const TBitmap& Bitmap, int32_t PixelsPerInch) {
    if (Bitmap.IsEmpty() || PixelsPerInch <= 0) {
        File.SetError(EINVAL);  // a PNG has at least one pixel, a resolution above 0
        return;
    }
    TPngWriter Writer(File);
    if (!Writer.Created()) {
        File.SetError(ENOMEM);
        return;
    }
    // libpng only gives up for want of memory once the header is accepted.
    bool Written =
        Writer.WriteHeader(Bitmap.Width(), Bitmap.Height(), PixelsPerMetre(PixelsPerInch));
    for (int y = 0; Written && y < Bitmap.Height() && !File.Failed(); ++y)
        Written = Writer.WriteRow(Bitmap.Row(y));
    if (Written && !File.Failed()) Written = Writer.Finish();
    if (!Written) File.SetError(ENOMEM);
}

}  // namespace pulsedisc
