#include "uBmpFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace pulsedisc {

namespace {

// BITMAPFILEHEADER
constexpr uint32_t FileHeaderSize = 14;
constexpr uint8_t Signature[2] = {'B', 'M'};
// BITMAPINFOHEADER
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint16_t Planes = 1;
constexpr uint16_t BitsPerPixel = 1;
constexpr uint32_t CompressionNone = 0;  // BI_RGB
constexpr uint32_t ResolutionUnset = 0;  // pixels per metre; the file records none
constexpr uint32_t ColoursUsed = 2;
constexpr uint32_t ColoursImportantAll = 0;
// Colour table, 4 bytes per entry: blue, green, red, reserved.
constexpr uint8_t ColourBlack[4] = {0, 0, 0, 0};
constexpr uint8_t ColourWhite[4] = {255, 255, 255, 0};

static_assert(FileHeaderSize + InfoHeaderSize + ColoursUsed * 4 == BmpHeaderSize);

class THeaderWriter {
public:
    explicit THeaderWriter(std::array<uint8_t, BmpHeaderSize>& Target) : FTarget(Target) {}
    void Bytes(const uint8_t* Data, size_t Count) {
        for (size_t i = 0; i < Count; ++i)
            FTarget[FPos++] = Data[i];
    }
    void U16(uint16_t Value) {
        FTarget[FPos++] = uint8_t(Value);
        FTarget[FPos++] = uint8_t(Value >> 8);
    }
    void U32(uint32_t Value) {
        for (int Shift = 0; Shift < 32; Shift += 8)
            FTarget[FPos++] = uint8_t(Value >> Shift);
    }

private:
    std::array<uint8_t, BmpHeaderSize>& FTarget;
    size_t FPos = 0;
};

std::string FileErrorText(const std::filesystem::path& Path, int Error) {
    return "Cannot write " + Path.string() + ": " + std::generic_category().message(Error);
}

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloseFile>;

// Creates a new file beside Path under a name nobody else uses. "x" fails instead of
// opening a file that is already there, so a stray file of that name is never clobbered.
TFilePtr CreateTempFile(const std::filesystem::path& Path, std::filesystem::path& TempPath) {
    std::random_device Seed;
    std::mt19937_64 Random(Seed());
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        char Suffix[24];
        std::snprintf(Suffix, sizeof Suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(Random()));
        TempPath = Path;
        TempPath.replace_filename("." + Path.filename().string() + Suffix);
        errno = 0;
        if (std::FILE* File = std::fopen(TempPath.c_str(), "wbx")) return TFilePtr(File);
        if (errno != EEXIST) break;
    }
    throw TFileError(FileErrorText(Path, errno ? errno : EEXIST));
}

// A link is followed, so that saving through it replaces the file it names.
std::filesystem::path FinalTarget(const std::filesystem::path& Path) {
    std::error_code Error;
    if (std::filesystem::is_symlink(Path, Error)) {
        std::filesystem::path Resolved = std::filesystem::canonical(Path, Error);
        if (!Error) return Resolved;
    }
    return Path;
}

// Header and rows into File, which is closed; the errno of the first failure, or 0.
int WriteAndClose(TFilePtr File, const TBitmap& Bitmap) {
    // The rows are already laid out as the file stores them: two writes, no copies.
    std::setvbuf(File.get(), nullptr, _IONBF, 0);
    const auto Header = BmpHeader(Bitmap.Width(), Bitmap.Height());
    const size_t Size = Bitmap.BitsSize();
    errno = 0;
    const bool Written =
        std::fwrite(Header.data(), 1, Header.size(), File.get()) == Header.size() &&
        (Size == 0 || std::fwrite(Bitmap.Bits(), 1, Size, File.get()) == Size) &&
        std::fflush(File.get()) == 0;
    int Error = Written ? 0 : (errno ? errno : EIO);
    errno = 0;
    if (std::fclose(File.release()) != 0 && Error == 0) Error = errno ? errno : EIO;
    return Error;
}

}  // namespace

uint32_t BmpRowLength(int Width) {
    if (Width <= 0) return 0;
    return (uint32_t(Width) + 31) / 32 * 4;
}

uint64_t BmpFileSize(int Width, int Height) {
    if (Height <= 0) return BmpHeaderSize;
    return BmpHeaderSize + uint64_t(BmpRowLength(Width)) * uint64_t(Height);
}

std::array<uint8_t, BmpHeaderSize> BmpHeader(int Width, int Height) {
    const uint64_t ImageSize = BmpFileSize(Width, Height) - BmpHeaderSize;
    std::array<uint8_t, BmpHeaderSize> Header{};
    THeaderWriter W(Header);
    // clang-format off
    // File header.
    W.Bytes(Signature, 2);                      //  0 signature "BM"
    W.U32(uint32_t(BmpHeaderSize + ImageSize)); //  2 file size
    W.U16(0);                                   //  6 reserved
    W.U16(0);                                   //  8 reserved
    W.U32(BmpHeaderSize);                       // 10 offset of the pixel rows
    // Information header.
    W.U32(InfoHeaderSize);                      // 14 size of this header
    W.U32(uint32_t(std::max(Width, 0)));        // 18 width
    W.U32(uint32_t(std::max(Height, 0)));       // 22 height; positive: bottom row first
    W.U16(Planes);                              // 26 planes
    W.U16(BitsPerPixel);                        // 28 bits per pixel
    W.U32(CompressionNone);                     // 30 compression
    W.U32(uint32_t(ImageSize));                 // 34 size of the pixel rows
    W.U32(ResolutionUnset);                     // 38 horizontal resolution
    W.U32(ResolutionUnset);                     // 42 vertical resolution
    W.U32(ColoursUsed);                         // 46 colours in the table
    W.U32(ColoursImportantAll);                 // 50 important colours: all
    // Colour table.
    W.Bytes(ColourBlack, 4);                    // 54 colour 0, bit 0
    W.Bytes(ColourWhite, 4);                    // 58 colour 1, bit 1
    // clang-format on
    return Header;
}

void WriteBmpFile(const TBitmap& Bitmap, const std::filesystem::path& Path) {
    namespace fs = std::filesystem;
    if (BmpFileSize(Bitmap.Width(), Bitmap.Height()) > std::numeric_limits<uint32_t>::max())
        throw TFileError(FileErrorText(Path, EFBIG));

    const fs::path Target = FinalTarget(Path);
    std::error_code StatError;
    const fs::file_status OldStatus = fs::status(Target, StatError);
    const bool Exists = !StatError && fs::exists(OldStatus);
    if (Exists && fs::is_directory(OldStatus)) throw TFileError(FileErrorText(Path, EISDIR));

    // A device or a pipe (/dev/null, /dev/stdout) is written in place: renaming a
    // file over it would replace the device itself.
    if (Exists && !fs::is_regular_file(OldStatus)) {
        errno = 0;
        TFilePtr File(std::fopen(Target.c_str(), "wb"));
        if (!File) throw TFileError(FileErrorText(Path, errno ? errno : EIO));
        if (const int Error = WriteAndClose(std::move(File), Bitmap))
            throw TFileError(FileErrorText(Path, Error));
        return;
    }

    fs::path TempPath;
    TFilePtr File = CreateTempFile(Target, TempPath);
    // An overwritten file keeps its permissions, as it would when written in place.
    if (Exists) {
        std::error_code Ignored;
        fs::permissions(TempPath, OldStatus.permissions(), fs::perm_options::replace, Ignored);
    }
    int Error = WriteAndClose(std::move(File), Bitmap);
    if (Error == 0) {
        std::error_code RenameError;
        fs::rename(TempPath, Target, RenameError);
        Error = RenameError.value();
    }
    // Whatever failed, the half-written file goes and the target stays as it was.
    if (Error != 0) {
        std::error_code Ignored;
        fs::remove(TempPath, Ignored);
        throw TFileError(FileErrorText(Path, Error));
    }
}

}  // namespace pulsedisc
