#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BitmapArt.h"
#include "FileContents.h"
#include "ScratchFolder.h"
#include "uBmpFile.h"
#include "uErrors.h"

using namespace pulsedisc;
using namespace pulsedisc::test;
namespace fs = std::filesystem;

namespace {

using pulsedisc::testing::ReadFile;
using pulsedisc::testing::WriteFile;

std::vector<std::string> FolderEntries(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Runs in a child process: writes with the file size limited to Limit bytes and
// exits 0 after printing the error, 1 when the write succeeded.
[[noreturn]] void WriteUnderSizeLimit(const TBitmap& Bitmap, const fs::path& Path, rlim_t Limit) {
    const rlimit Limits{Limit, Limit};
    setrlimit(RLIMIT_FSIZE, &Limits);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        WriteBmpFile(Bitmap, Path);
    } catch (const TError& Error) {
        std::fputs(Error.what(), stderr);
        std::exit(0);
    }
    std::exit(1);
}

class BmpFileTest : public ::testing::Test {
protected:
    // 13 x 3: one black pixel at each end of the top row, one white pixel in the bottom row.
    const TBitmap Lopsided = BitmapFromArt({
        "#...........#",
        ".............",
        "#.###########",
    });
    const pulsedisc::testing::TScratchFolder Folder;
};

}  // namespace

TEST(BmpFormat, RowLengthAndFileSize) {
    struct {
        int Width;
        uint32_t RowLength;
    } const Rows[] = {{1, 4}, {13, 4}, {32, 4}, {33, 8}, {2400, 300}, {28800, 3600}};
    for (const auto& Row : Rows)
        EXPECT_EQ(BmpRowLength(Row.Width), Row.RowLength) << Row.Width;

    EXPECT_EQ(BmpFileSize(2400, 2400), 720'062u);
    EXPECT_EQ(BmpFileSize(28800, 28800), 103'680'062u);
}

TEST(BmpFormat, LargeHeaderFieldsAreLittleEndian) {
    const auto Header = BmpHeader(28800, 28800);
    auto U32 = [&](size_t Offset) {
        return uint32_t(Header[Offset]) | uint32_t(Header[Offset + 1]) << 8 |
               uint32_t(Header[Offset + 2]) << 16 | uint32_t(Header[Offset + 3]) << 24;
    };
    EXPECT_EQ(U32(2), 103'680'062u);   // file size
    EXPECT_EQ(U32(18), 28800u);        // width
    EXPECT_EQ(U32(22), 28800u);        // height
    EXPECT_EQ(U32(34), 103'680'000u);  // pixel rows
}

TEST_F(BmpFileTest, SmallImageIsWrittenByteForByte) {
    const fs::path Path = Folder / "wheel.bmp";
    WriteBmpFile(Lopsided, Path);

    const std::vector<uint8_t> Expected = {
        'B', 'M', 74, 0, 0, 0,   // signature, file size 62 + 4 x 3
        0, 0, 0, 0,              // reserved
        62, 0, 0, 0,             // pixel data offset
        40, 0, 0, 0,             // information header size
        13, 0, 0, 0,             // width
        3, 0, 0, 0,              // height, positive: bottom-up
        1, 0, 1, 0,              // planes, bits per pixel
        0, 0, 0, 0,              // no compression
        12, 0, 0, 0,             // pixel data size
        0, 0, 0, 0, 0, 0, 0, 0,  // resolutions
        2, 0, 0, 0,              // colours used
        0, 0, 0, 0,              // important colours
        0, 0, 0, 0,              // colour 0: black
        255, 255, 255, 0,        // colour 1: white
        // Rows bottom first, leftmost pixel in the top bit, padding bits 0.
        0b0100'0000, 0b0000'0000, 0, 0,  // "#.###########"
        0b1111'1111, 0b1111'1000, 0, 0,  // "............."
        0b0111'1111, 0b1111'0000, 0, 0,  // "#...........#"
    };
    EXPECT_EQ(ReadFile(Path), std::string(Expected.begin(), Expected.end()));
    EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"wheel.bmp"});
}

TEST_F(BmpFileTest, OverwriteReplacesContentKeepsPermissionsAndFollowsLinks) {
    const fs::path Real = Folder / "real.bmp";
    const fs::path Link = Folder / "link.bmp";
    WriteFile(Real, "an older file, longer than the new one will be ........................");
    fs::permissions(Real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(Real, Link);

    WriteBmpFile(Lopsided, Link);

    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(ReadFile(Real).size(), BmpFileSize(13, 3));
    EXPECT_EQ(fs::status(Real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(Folder), (std::vector<std::string>{"link.bmp", "real.bmp"}));
}

TEST_F(BmpFileTest, PipesAndDevicesAreWrittenInPlaceNotReplaced) {
    // Renaming over /dev/null would replace the device; a pipe shows the same without risk.
    const fs::path Pipe = Folder / "pipe.bmp";
    ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
    const int Reader = open(Pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);

    WriteBmpFile(Lopsided, Pipe);

    std::vector<uint8_t> Received(200);
    const ssize_t Count = read(Reader, Received.data(), Received.size());
    close(Reader);
    EXPECT_EQ(Count, ssize_t(BmpFileSize(13, 3)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Pipe)));
    EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"pipe.bmp"});
}

TEST_F(BmpFileTest, UnwritablePathsNameTheFileAndTheReason) {
    struct {
        fs::path Path;
        const char* Reason;
    } const Cases[] = {
        {Folder / "missing" / "x.bmp", "No such file or directory"},
        {"/etc/passwd/x.bmp", "Not a directory"},
        {Folder / "x.bmp", "Is a directory"},  // made a folder below
    };
    fs::create_directory(Folder / "x.bmp");
    for (const auto& Case : Cases) {
        try {
            WriteBmpFile(Lopsided, Case.Path);
            ADD_FAILURE() << "no error for " << Case.Path;
        } catch (const TError& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      "Cannot write " + Case.Path.string() + ": " + Case.Reason);
        }
    }
    EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"x.bmp"});
}

TEST_F(BmpFileTest, FailedWriteLeavesExistingFileIntact) {
    const fs::path Path = Folder / "wheel.bmp";
    const std::string Old = "the wheel saved before";
    WriteFile(Path, Old);
    const TBitmap Large(640, 64);

    // The file size limit makes the pixel rows fail part way through, even for root.
    EXPECT_EXIT(WriteUnderSizeLimit(Large, Path, 100), ::testing::ExitedWithCode(0),
                "Cannot write .*wheel.bmp: File too large");

    EXPECT_EQ(ReadFile(Path), Old);
    EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"wheel.bmp"});
}
