// Reading PNG files through libpng. libpng reports a fault by a long jump back
// to the caller's setjmp; every call into it is wrapped in a small function
// that holds no object with a destructor, so that the jump skips nothing.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "uErrors.h"
#include "uImageReadParts.h"

namespace pulsedisc {

namespace {

// Interlaced images other than 1-bit grey are gathered whole before they are
// made black and white: only up to this many bytes (16384 x 16384 pixels).
constexpr size_t MaxInterlacedBytes = size_t(16384) * 16384;

class TPngReader {
public:
    explicit TPngReader(std::FILE* File) {
        FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (FPng) FInfo = png_create_info_struct(FPng);
        if (!FPng || !FInfo) RaiseError(TErrorKind::Memory, "not enough memory to read a PNG");
        png_init_io(FPng, File);
    }
    ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;

    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

    // Each runs one step of libpng; a fault throws with libpng's reason.
    void ReadInfo() { Check(TryReadInfo()); }
    int SetTransforms(bool KeepOneBitGrey) { return Check(TrySetTransforms(KeepOneBitGrey)); }
    void ReadRow(png_bytep Row) { Check(TryReadRow(Row)); }

private:
    static void OnError(png_structp Png, png_const_charp Message) {
        auto* Self = static_cast<TPngReader*>(png_get_error_ptr(Png));
        std::strncpy(Self->FMessage, Message, sizeof Self->FMessage - 1);
        png_longjmp(Png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    int Check(int Result) const {
        if (Result < 0) RaiseError(TErrorKind::File, std::string("a damaged PNG: ") + FMessage);
        return Result;
    }
    int TryReadInfo() {
        if (setjmp(png_jmpbuf(FPng))) return -1;
        png_read_info(FPng, FInfo);
        return 0;
    }
    // Returns the number of interlace passes.
    int TrySetTransforms(bool KeepOneBitGrey) {
        if (setjmp(png_jmpbuf(FPng))) return -1;
        if (!KeepOneBitGrey) {
            png_set_expand(FPng);  // palette to colours, low-depth grey to 8 bits, tRNS to alpha
            png_set_strip_16(FPng);
            const png_byte Type = png_get_color_type(FPng, FInfo);
            if (Type & PNG_COLOR_MASK_COLOR)
                png_set_rgb_to_gray_fixed(FPng, 1, 29900, 58700);  // 0.299, 0.587
            png_color_16 White = {0, 255, 255, 255, 255};
            if ((Type & PNG_COLOR_MASK_ALPHA) || png_get_valid(FPng, FInfo, PNG_INFO_tRNS))
                png_set_background_fixed(FPng, &White, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
        }
        const int Passes = png_set_interlace_handling(FPng);
        png_read_update_info(FPng, FInfo);
        return Passes;
    }
    int TryReadRow(png_bytep Row) {
        if (setjmp(png_jmpbuf(FPng))) return -1;
        png_read_row(FPng, Row, nullptr);
        return 0;
    }

    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
    char FMessage[200] = "unknown fault";
};

// Grey levels of a row (8 bits) into the bits of a bitmap row.
void Threshold(const png_byte* Grey, uint8_t* Target, int Width) {
    for (int x = 0; x < Width; x += 8) {
        uint8_t Byte = 0;
        for (int b = 0; b < 8 && x + b < Width; ++b)
            if (Grey[x + b] >= 128) Byte |= uint8_t(0x80u >> b);
        Target[x >> 3] = Byte;
    }
}

}  // namespace

TBitmap ReadPng(std::FILE* File, const TImageSizeCheck& SizeCheck) {
    TPngReader Reader(File);
    Reader.ReadInfo();
    const png_uint_32 Width = png_get_image_width(Reader.Png(), Reader.Info());
    const png_uint_32 Height = png_get_image_height(Reader.Png(), Reader.Info());
    CheckImageSize(Width, Height, SizeCheck);

    // 1-bit grey rows are laid out as a TBitmap's: 0 black, 1 white, the
    // leftmost pixel in the top bit. They are read straight into the bitmap,
    // interlaced or not.
    const bool OneBitGrey =
        png_get_color_type(Reader.Png(), Reader.Info()) == PNG_COLOR_TYPE_GRAY &&
        png_get_bit_depth(Reader.Png(), Reader.Info()) == 1 &&
        !png_get_valid(Reader.Png(), Reader.Info(), PNG_INFO_tRNS);
    const bool Interlaced =
        png_get_interlace_type(Reader.Png(), Reader.Info()) != PNG_INTERLACE_NONE;
    if (!OneBitGrey && Interlaced && size_t(Width) * Height > MaxInterlacedBytes)
        RaiseError(TErrorKind::File,
                   "an interlaced PNG this large is only read as 1-bit grey: save it "
                   "without interlacing");
    const int Passes = Reader.SetTransforms(OneBitGrey);

    TBitmap Bitmap(static_cast<int>(Width), static_cast<int>(Height));
    const int W = int(Width), H = int(Height);
    if (OneBitGrey) {
        for (int Pass = 0; Pass < Passes; ++Pass)
            for (int y = 0; y < H; ++y)
                Reader.ReadRow(Bitmap.Row(y));
    } else if (Interlaced) {
        std::vector<png_byte> Grey(size_t(W) * size_t(H));
        for (int Pass = 0; Pass < Passes; ++Pass)
            for (int y = 0; y < H; ++y)
                Reader.ReadRow(&Grey[size_t(y) * size_t(W)]);
        for (int y = 0; y < H; ++y)
            Threshold(&Grey[size_t(y) * size_t(W)], Bitmap.Row(y), W);
    } else {
        std::vector<png_byte> Grey(png_get_rowbytes(Reader.Png(), Reader.Info()));
        for (int y = 0; y < H; ++y) {
            Reader.ReadRow(Grey.data());
            Threshold(Grey.data(), Bitmap.Row(y), W);
        }
    }
    // The bits past the last pixel are 0 in a TBitmap.
    const size_t Used = (size_t(W) + 7) / 8;
    for (int y = 0; y < H; ++y) {
        uint8_t* Row = Bitmap.Row(y);
        if (W % 8) Row[Used - 1] &= uint8_t(0xFF00u >> (W % 8));
        std::fill(Row + Used, Row + Bitmap.Stride(), uint8_t(0));
    }
    return Bitmap;
}

}  // namespace pulsedisc
