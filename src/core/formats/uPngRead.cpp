// Reading PNG files through libpng. libpng reports a fault by a long jump back
// to the caller's setjmp; every call into it is wrapped in a small function
// that holds no object with a destructor, so that the jump skips nothing.
//
// A file is outside input: libpng's limits are set before it reads a byte, the
// ancillary chunks the check has no use for are skipped unread (a text chunk
// may claim two gigabytes), and nothing is read once the last row is had (an
// image's data may inflate to gigabytes past its rows).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "uErrors.h"
#include "uImageReadParts.h"
#include "uWheelDesign.h"

namespace pulsedisc {

namespace {

// Interlaced images other than 1-bit grey are gathered whole before they are
// made black and white: only up to this many bytes (16384 x 16384 pixels).
constexpr size_t MaxInterlacedBytes = size_t(16384) * 16384;
// libpng refuses an image wider or taller than this as it reads the header;
// up to it the size is judged by CheckImageSize, whose message is the clearer.
constexpr png_uint_32 MaxLibpngSide = 4 * MaxImageSide;
// The most a chunk that libpng keeps in memory may hold. The chunks read here
// (the palette, transparency, pHYs) hold a few hundred bytes.
constexpr png_alloc_size_t MaxChunkBytes = 64 * 1024;
// The most chunks of text or of unknown kinds libpng keeps.
constexpr png_uint_32 MaxCachedChunks = 16;
// The ancillary chunks libpng still reads: the resolution. The others it skips.
constexpr png_byte KeptChunks[] = {'p', 'H', 'Y', 's', '\0'};
// The message by which the reading stops once the last row is had.
constexpr char StopMessage[] = "the last row is read";

class TPngReader {
public:
    explicit TPngReader(std::FILE* File) {
        FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (FPng) FInfo = png_create_info_struct(FPng);
        if (!FPng || !FInfo) RaiseError(TErrorKind::Memory, "not enough memory to read a PNG");
        png_set_read_fn(FPng, File, OnRead);
        png_set_user_limits(FPng, MaxLibpngSide, MaxLibpngSide);
        png_set_chunk_malloc_max(FPng, MaxChunkBytes);
        png_set_chunk_cache_max(FPng, MaxCachedChunks);
        // Every ancillary chunk and every unknown one skipped, then pHYs read again.
        png_set_keep_unknown_chunks(FPng, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_keep_unknown_chunks(FPng, PNG_HANDLE_CHUNK_AS_DEFAULT, KeptChunks, 1);
        // Told when a row has been inflated, so that the last one read ends the reading.
        png_set_read_user_transform_fn(FPng, OnRowInflated);
    }
    ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;

    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

    // Each runs one step of libpng; a fault throws with libpng's reason.
    void ReadInfo() { Check(TryReadInfo()); }
    int SetTransforms(bool KeepOneBitGrey) { return Check(TrySetTransforms(KeepOneBitGrey)); }
    // The last row of all is read with Last: libpng's reading past it (to the
    // end of the image data and its checksum) is cut short.
    void ReadRow(png_bytep Row, bool Last) {
        FLastRow = Last;
        FLastRowInflated = false;
        Check(TryReadRow(Row));
    }

private:
    static void OnError(png_structp Png, png_const_charp Message) {
        auto* Self = static_cast<TPngReader*>(png_get_error_ptr(Png));
        std::strncpy(Self->FMessage, Message, sizeof Self->FMessage - 1);
        png_longjmp(Png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}
    static void OnRead(png_structp Png, png_bytep Data, size_t Size) {
        auto* Self = static_cast<TPngReader*>(png_get_error_ptr(Png));
        // On the last row libpng reads nothing once the row is inflated, but
        // for the rest of the image data; a last row outside the last pass of
        // an interlaced image has nothing to inflate.
        if (Self->FLastRow && (Self->FLastRowInflated || !Self->LastRowInPass()))
            png_error(Png, StopMessage);
        auto* File = static_cast<std::FILE*>(png_get_io_ptr(Png));
        if (std::fread(Data, 1, Size, File) != Size) png_error(Png, "the file ends early");
    }
    static void OnRowInflated(png_structp Png, png_row_infop, png_bytep) {
        auto* Self = static_cast<TPngReader*>(png_get_error_ptr(Png));
        if (Self->FLastRow) Self->FLastRowInflated = true;
    }
    // Whether the last row of the image is in the last pass: the last of
    // Adam7's seven passes holds the odd rows.
    bool LastRowInPass() const {
        if (png_get_interlace_type(FPng, FInfo) == PNG_INTERLACE_NONE) return true;
        return png_get_image_height(FPng, FInfo) % 2 == 0;
    }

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
        // The row is in place before libpng reads on, so a stop is the end.
        if (setjmp(png_jmpbuf(FPng))) return std::strcmp(FMessage, StopMessage) == 0 ? 0 : -1;
        png_read_row(FPng, Row, nullptr);
        return 0;
    }

    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
    char FMessage[200] = "unknown fault";
    bool FLastRow = false;          // the row being read is the last of all
    bool FLastRowInflated = false;  // and it has been inflated
};

}  // namespace

void ReadPng(std::FILE* File, TImageSink& Sink) {
    TPngReader Reader(File);
    Reader.ReadInfo();
    const png_uint_32 Width = png_get_image_width(Reader.Png(), Reader.Info());
    const png_uint_32 Height = png_get_image_height(Reader.Png(), Reader.Info());
    Sink.Start(Width, Height);
    png_uint_32 XPerUnit = 0, YPerUnit = 0;
    int Unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(Reader.Png(), Reader.Info(), &XPerUnit, &YPerUnit, &Unit) &&
        Unit == PNG_RESOLUTION_METER && XPerUnit > 0 && YPerUnit > 0)
        Sink.Resolution(XPerUnit, YPerUnit);

    // 1-bit grey rows are laid out as a TBitmap's: 0 black, 1 white, the
    // leftmost pixel in the top bit. They are read straight into a bitmap,
    // interlaced or not, where the sink takes them so.
    const bool OneBitGrey =
        png_get_color_type(Reader.Png(), Reader.Info()) == PNG_COLOR_TYPE_GRAY &&
        png_get_bit_depth(Reader.Png(), Reader.Info()) == 1 &&
        !png_get_valid(Reader.Png(), Reader.Info(), PNG_INFO_tRNS) && Sink.BitRow(0) != nullptr;
    const bool Interlaced =
        png_get_interlace_type(Reader.Png(), Reader.Info()) != PNG_INTERLACE_NONE;
    if (!OneBitGrey && Interlaced && size_t(Width) * Height > MaxInterlacedBytes)
        RaiseError(TErrorKind::File,
                   "an interlaced PNG this large is only read as 1-bit grey: save it "
                   "without interlacing");
    const int Passes = Reader.SetTransforms(OneBitGrey);

    const int W = int(Width), H = int(Height);
    if (OneBitGrey) {
        for (int Pass = 0; Pass < Passes; ++Pass)
            for (int y = 0; y < H; ++y)
                Reader.ReadRow(Sink.BitRow(y), Pass + 1 == Passes && y + 1 == H);
    } else if (Interlaced) {
        std::vector<png_byte> Grey(size_t(W) * size_t(H));
        for (int Pass = 0; Pass < Passes; ++Pass)
            for (int y = 0; y < H; ++y)
                Reader.ReadRow(&Grey[size_t(y) * size_t(W)], Pass + 1 == Passes && y + 1 == H);
        for (int y = 0; y < H; ++y)
            Sink.GreyRow(y, &Grey[size_t(y) * size_t(W)]);
    } else {
        std::vector<png_byte> Grey(png_get_rowbytes(Reader.Png(), Reader.Info()));
        for (int y = 0; y < H; ++y) {
            Reader.ReadRow(Grey.data(), y + 1 == H);
            Sink.GreyRow(y, Grey.data());
        }
    }
}

}  // namespace pulsedisc
