#include "uImageRead.h"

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

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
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
    if (SizeCheck) SizeCheck(int(Width), int(Height));
}

TBitmap ReadImageStream(std::FILE* File, const TImageSizeCheck& SizeCheck) {
    unsigned char Start[8] = {};
    const size_t Got = std::fread(Start, 1, sizeof Start, File);
    std::rewind(File);
    if (Got >= 2 && std::memcmp(Start, BmpSignature, 2) == 0) return ReadBmp(File, SizeCheck);
    if (Got == 8 && std::memcmp(Start, PngSignature, 8) == 0) return ReadPng(File, SizeCheck);
    RaiseError(TErrorKind::File, "not a BMP or PNG image");
}

TBitmap ReadImageFile(const std::filesystem::path& Path, const TImageSizeCheck& SizeCheck) {
    std::unique_ptr<std::FILE, TCloseFile> File(std::fopen(Path.c_str(), "rb"));
    if (!File) RaiseError(TErrorKind::File, ReadErrorText(Path, std::strerror(errno)));
    std::error_code Ignored;
    if (std::filesystem::is_directory(Path, Ignored))
        RaiseError(TErrorKind::File, ReadErrorText(Path, std::strerror(EISDIR)));
    try {
        return ReadImageStream(File.get(), SizeCheck);
    } catch (const TError& Error) {
        if (Error.Kind() != TErrorKind::File) throw;
        RaiseError(TErrorKind::File, ReadErrorText(Path, Error.what()));
    }
}

}  // namespace pulsedisc
