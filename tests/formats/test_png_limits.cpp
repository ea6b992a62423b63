// PNG files made to cost the reader memory or time: chunks that claim two
// gigabytes, image data that inflates far past the image's rows. Each is read
// in a child process whose address space is held to what it had plus a few
// megabytes, with a generous allowance of processor time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "uErrors.h"
#include "uImageRead.h"

using namespace pulsedisc;
namespace fs = std::filesystem;

namespace {

// The reader needs well under a second for any of these.
constexpr rlim_t CpuSeconds = 20;
// What the reader may add to the address space: the images here take a few
// hundred bytes, libpng and zlib a few hundred kilobytes.
constexpr rlim_t ExtraBytes = 64 << 20;

std::string Be32(uint32_t Value) {
    return {char(Value >> 24), char(Value >> 16), char(Value >> 8), char(Value)};
}

// A chunk whose length field says Length, followed by Data (which may be shorter).
std::string Chunk(const std::string& Type, const std::string& Data, uint32_t Length) {
    const std::string Body = Type + Data;
    const uLong Crc =
        crc32(0, reinterpret_cast<const Bytef*>(Body.data()), uInt(Body.size()));
    return Be32(Length) + Body + Be32(uint32_t(Crc));
}
std::string Chunk(const std::string& Type, const std::string& Data) {
    return Chunk(Type, Data, uint32_t(Data.size()));
}

const std::string Signature = "\x89PNG\r\n\x1a\n";

// The header of a grey image: Depth bits a pixel, Adam7 or not.
std::string Header(int Width, int Height, int Depth, bool Interlaced) {
    return Signature + Chunk("IHDR", Be32(uint32_t(Width)) + Be32(uint32_t(Height)) +
                                         char(Depth) + '\0' + '\0' + '\0' + char(Interlaced));
}

// The bytes of a grey image's rows, all black (0), filter bytes included.
size_t RowBytes(int Width, int Height, int Depth, bool Interlaced) {
    auto Bytes = [&](int Columns, int Rows) {
        return Columns > 0 && Rows > 0 ? size_t(Rows) * (1 + (size_t(Columns) * Depth + 7) / 8)
                                       : 0;
    };
    if (!Interlaced) return Bytes(Width, Height);
    const int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    size_t Total = 0;
    for (const auto& P : Passes)
        Total += Bytes((Width - P[0] + P[2] - 1) / P[2], (Height - P[1] + P[3] - 1) / P[3]);
    return Total;
}

// Black rows (zeros), then Noise bytes that zlib cannot make smaller.
std::string Compressed(size_t Rows, size_t Noise) {
    std::string Raw(Rows + Noise, '\0');
    uint32_t Seed = 1;
    for (size_t i = Rows; i < Raw.size(); ++i) {
        Seed = Seed * 1664525u + 1013904223u;
        Raw[i] = char(Seed >> 24);
    }
    uLongf Size = compressBound(uLong(Raw.size()));
    std::string Out(Size, '\0');
    compress2(reinterpret_cast<Bytef*>(Out.data()), &Size,
              reinterpret_cast<const Bytef*>(Raw.data()), uLong(Raw.size()), 9);
    Out.resize(Size);
    return Out;
}

// A black image whose data runs on for 256 KB past its rows, and whose file
// ends halfway through that data: an image read once its last row is had,
// however much data follows (the reproducer in the fuzz corpus holds 1 GB).
std::string RowsThenTooMuchData(int Width, int Height, int Depth, bool Interlaced) {
    const std::string Data =
        Compressed(RowBytes(Width, Height, Depth, Interlaced), size_t(256) << 10);
    return Header(Width, Height, Depth, Interlaced) +
           Chunk("IDAT", Data).substr(0, 8 + Data.size() / 2);
}

class PngLimitsTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    fs::path Write(const std::string& Name, const std::string& Bytes) {
        fs::create_directories(Folder);
        std::ofstream(Folder / Name, std::ios::binary) << Bytes;
        return Folder / Name;
    }
    const fs::path Folder =
        fs::temp_directory_path() / ("pulsedisc-png-limits-" + std::to_string(getpid()));
};

rlim_t AddressSpaceNow() {
    unsigned long Pages = 0;
    if (std::FILE* Statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(Statm, "%lu", &Pages) != 1) Pages = 0;
        std::fclose(Statm);
    }
    return rlim_t(Pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Runs in a child process: exits 0 when Path is read to a black Width x Width
// image (Expected empty) or refused with a message ending in Expected, within
// the bounds; 1 otherwise.
[[noreturn]] void ReadWithinBounds(const fs::path& Path, const std::string& Expected, int Width) {
    const rlimit Cpu{CpuSeconds, CpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &Cpu);
    const rlim_t Space = AddressSpaceNow() + ExtraBytes;
    const rlimit Address{Space, Space};
    setrlimit(RLIMIT_AS, &Address);
    std::string Message;
    try {
        const TBitmap Image = ReadImageFile(Path);
        bool Black = Image.Width() == Width && Image.Height() == Width;
        for (int y = 0; Black && y < Image.Height(); ++y)
            for (int x = 0; x < Image.Width(); ++x)
                Black = Black && Image.Pixel(x, y) == clBlack;
        Message = Black ? "" : "read, but not the black image";
    } catch (const std::exception& Error) {
        Message = Error.what();
    }
    const bool Right = Expected.empty() ? Message.empty()
                                        : Message.size() >= Expected.size() &&
                                              Message.ends_with(Expected);
    if (!Right) std::fprintf(stderr, "%s\n", Message.c_str());
    std::_Exit(Right ? 0 : 1);
}

TEST_F(PngLimitsTest, ChunksClaimingGigabytesAndDataPastTheRows) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string Head = Header(40, 40, 8, false);
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Expected;  // the end of the message; empty: read
        int Width;
    } Cases[] = {
        // 49 bytes: a text chunk, then a scale chunk, that claim 2^31 - 1 bytes.
        {"text chunk of 2 GB", Head + Be32(0x7fffffff) + std::string("tEXtTitle\0ab", 12), "a damaged PNG: the file ends early", 40},
        {"scale chunk of 2 GB", Head + Be32(0x7fffffff) + std::string("sCAL\x01" "1e9\0" "1e", 11), "a damaged PNG: the file ends early", 40},
        {"8-bit rows then too much data", RowsThenTooMuchData(40, 40, 8, false), "", 40},
        {"1-bit rows then too much data", RowsThenTooMuchData(41, 41, 1, false), "", 41},
        // Adam7's last pass holds the odd rows: the last row is in it or not.
        {"interlaced, even height", RowsThenTooMuchData(40, 40, 8, true), "", 40},
        {"interlaced, odd height", RowsThenTooMuchData(41, 41, 8, true), "", 41},
        {"interlaced 1-bit, odd height", RowsThenTooMuchData(41, 41, 1, true), "", 41},
    };
    for (const auto& Case : Cases) {
        const fs::path Path = Write("case.png", Case.Bytes);
        EXPECT_EXIT(ReadWithinBounds(Path, Case.Expected, Case.Width), ::testing::ExitedWithCode(0),
                    "")
            << Case.Name;
    }
    EXPECT_EQ(Cases[0].Bytes.size(), 49u);
}

}  // namespace
