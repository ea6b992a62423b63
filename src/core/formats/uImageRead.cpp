/*
 * Reads a BMP or PNG, told apart by its first bytes, into one of two sinks that the format parsers
 * fill row by row. The bitmap sink checks the size against the wheel limit and the caller's check
 * before it allocates. It turns each grey row into bits at a threshold of 128 and clears the
 * padding bits before handing the bitmap over. The scan sink keeps every grey level, and the
 * file's resolution in dots per inch, under its own size limits. The path entry points open the
 * file, refuse directories, and put the path in front of file errors.
 */
#include "uImageRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "uErrors.h"
#include "uImageReadParts.h"
#include "uWheelDesign.h"

namespace pulsedisc {

namespace {

constexpr unsigned char BmpSignature[2] = {'B', 'M'};
constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Inches in a metre: a file's pixels per metre into dots per inch.
constexpr double MetresPerInch = 0.0254;

// The deleter for unique_ptr, so the file is closed on every way out, thrown errors included.
struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};

// A drawn wheel: black and white, a pixel white from half of full white up.
class TBitmapSink : public TImageSink {
public:
    explicit TBitmapSink(const TImageSizeCheck& SizeCheck) : FSizeCheck(SizeCheck) {}
    void Start(int64_t Width, int64_t Height) override {
        // The size is checked before the bitmap is allocated, so an oversized or unwanted image is
        // refused without taking its memory.
        CheckImageSize(Width, Height, FSizeCheck);
        FBitmap = TBitmap(int(Width), int(Height));
    }
    void Resolution(double, double) override {}
    void GreyRow(int32_t y, const uint8_t* Grey) override {
        uint8_t* Target = FBitmap.Row(y);
        const int32_t Width = FBitmap.Width();
        // The whole row, padding included, is cleared first so only white pixels need setting; for
        // example, x = 10 sets bit 0x20 of byte 1.
        std::memset(Target, 0, FBitmap.Stride());
        for (int32_t x = 0; x < Width; ++x)
            if (Grey[x] >= 128) Target[x >> 3] |= uint8_t(0x80u >> (x & 7));
    }
    // Returning the row itself lets a parser write 1-bit pixels straight in, with no grey levels
    // in between.
    uint8_t* BitRow(int32_t y) override { return FBitmap.Row(y); }
    TBitmap Take() {
        // The bits past the last pixel are 0 in a TBitmap, whatever a file held there.
        const int32_t W = FBitmap.Width();
        // For example, W = 10 gives Used = 2, and the mask 0xFF00 >> 2 cut to a byte is 0xC0,
        // which keeps the last byte's two real pixels.
        const size_t Used = (size_t(W) + 7) / 8;
        for (int32_t y = 0; y < FBitmap.Height(); ++y) {
            uint8_t* Row = FBitmap.Row(y);
            if (W % 8) Row[Used - 1] &= uint8_t(0xFF00u >> (W % 8));
            std::fill(Row + Used, Row + FBitmap.Stride(), uint8_t(0));
        }
        return std::move(FBitmap);
    }

private:
    const TImageSizeCheck& FSizeCheck;
    TBitmap FBitmap;
};

// A scan: every grey level kept.
class TScanSink : public TImageSink {
public:
    void Start(int64_t Width, int64_t Height) override {
        if (Width < 1 || Height < 1) RaiseError(TErrorKind::File, "the image has no pixels");
        // The product is taken in 64 bits. 30000 x 30000 passes the side limit but is 900 million
        // pixels, so it is refused.
        if (Width > MaxScanSide || Height > MaxScanSide || Width * Height > MaxScanPixels)
            RaiseError(TErrorKind::File,
                       "the image is " + std::to_string(Width) + " x " + std::to_string(Height) +
                           " pixels, larger than a scan is read (" + std::to_string(MaxScanSide) +
                           " pixels a side, " + std::to_string(MaxScanPixels / 1000000) +
                           " million in all)");
        FScan.Grey = TGreyImage(int32_t(Width), int32_t(Height));
    }
    void Resolution(double XPerMetre, double YPerMetre) override {
        // For example, 11811 pixels per metre gives about 300 dpi; when Resolution is never
        // called, both values stay 0.
        FScan.DpiX = XPerMetre * MetresPerInch;
        FScan.DpiY = YPerMetre * MetresPerInch;
    }
    void GreyRow(int32_t y, const uint8_t* Grey) override {
        std::memcpy(FScan.Grey.Row(y), Grey, size_t(FScan.Grey.Width()));
    }
    TScanImage Take() { return std::move(FScan); }

private:
    TScanImage FScan;
};

}  // namespace

std::string ReadErrorText(const std::filesystem::path& Path, const std::string& Reason) {
    return "Cannot read " + Path.string() + ": " + Reason;
}

void CheckImageSize(int64_t Width, int64_t Height, const TImageSizeCheck& SizeCheck) {
    if (Width < 1 || Height < 1) RaiseError(TErrorKind::File, "the image has no pixels");
    if (Width > MaxImageSide || Height > MaxImageSide)
        RaiseError(TErrorKind::File, "the image is " + std::to_string(Width) + " x " +
                                         std::to_string(Height) + " pixels, larger than the " +
                                         std::to_string(MaxImageSide) +
                                         " pixels a side a wheel can have");
    // The caller's check runs last, so it only ever sees sizes that already fit a wheel.
    if (SizeCheck) SizeCheck(int(Width), int(Height));
}

void ReadImageStream(std::FILE* File, TImageSink& Sink) {
    unsigned char Start[8] = {};
    const size_t Got = std::fread(Start, 1, sizeof Start, File);
    // Rewinding puts each parser at the file's start; a file shorter than two bytes matches
    // neither signature.
    std::rewind(File);
    if (Got >= 2 && std::memcmp(Start, BmpSignature, 2) == 0) return ReadBmp(File, Sink);
    if (Got == 8 && std::memcmp(Start, PngSignature, 8) == 0) return ReadPng(File, Sink);
    RaiseError(TErrorKind::File, "not a BMP or PNG image");
}

TBitmap ReadImageStream(std::FILE* File, const TImageSizeCheck& SizeCheck) {
    TBitmapSink Sink(SizeCheck);
    ReadImageStream(File, Sink);
    return Sink.Take();
}

TScanImage ReadScanStream(std::FILE* File) {
    TScanSink Sink;
    ReadImageStream(File, Sink);
    return Sink.Take();
}

namespace {

// Read(File) on the file at Path, its faults named with the file.
template <typename TRead>
auto ReadNamedFile(const std::filesystem::path& Path, TRead Read) {
    std::unique_ptr<std::FILE, TCloseFile> File(std::fopen(Path.c_str(), "rb"));
    if (!File) RaiseError(TErrorKind::File, ReadErrorText(Path, std::strerror(errno)));
    std::error_code Ignored;
    // Opening a directory can succeed, so this is checked after fopen, with an error_code so that
    // the check itself never throws.
    if (std::filesystem::is_directory(Path, Ignored))
        RaiseError(TErrorKind::File, ReadErrorText(Path, std::strerror(EISDIR)));
    try {
        return Read(File.get());
    } catch (const TError& Error) {
        // Only file errors get the path; memory errors, and errors of other kinds from SizeCheck,
        // pass through unchanged.
        if (Error.Kind() != TErrorKind::File) throw;
        RaiseError(TErrorKind::File, ReadErrorText(Path, Error.what()));
    }
}

}  // namespace

TBitmap ReadImageFile(const std::filesystem::path& Path, const TImageSizeCheck& SizeCheck) {
    return ReadNamedFile(Path, [&](std::FILE* File) { return ReadImageStream(File, SizeCheck); });
}

TScanImage ReadScanFile(const std::filesystem::path& Path) {
    return ReadNamedFile(Path, [](std::FILE* File) { return ReadScanStream(File); });
}

}  // namespace pulsedisc
