/*
 * Checks that each vector writer fails cleanly: SVG artwork, DXF exact and PDF artwork fit to the
 * page. A write into a missing folder, or onto a directory, throws TError and creates nothing. A
 * write cut short by a file-size limit leaves the old file as it was; it runs in a child process
 * through EXPECT_EXIT, so the limit never touches the test process. Writers() pairs a name with
 * each writer so that one loop covers all three, with SCOPED_TRACE naming the one that failed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "uDxfFile.h"
#include "uErrors.h"
#include "uPdfFile.h"
#include "uSvgFile.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

using TWriter = std::function<void(TOutputFile&, const TWheelDesign&)>;

struct TWriterCase {
    const char* Name;
    TWriter Write;
};

std::vector<TWriterCase> Writers() {
    return {
        {"svg",
         [](TOutputFile& F, const TWheelDesign& D) { WriteSvg(F, D, {TExportStyle::Artwork}); }},
        {"dxf",
         [](TOutputFile& F, const TWheelDesign& D) { WriteDxf(F, D, {TExportStyle::Exact}); }},
        {"pdf",
         [](TOutputFile& F, const TWheelDesign& D) {
             WritePdf(F, D, {TExportStyle::Artwork}, TPdfPage::Fit);
         }},
    };
}

// Runs in a child process: writes with the file size limited to 100 bytes and
// exits 0 after printing the error, 1 when the write succeeded.
[[noreturn]] void WriteUnderSizeLimit(const TWriter& Write, const TWheelDesign& Design,
                                      const fs::path& Path) {
    const rlimit Limits{100, 100};
    // The soft and hard limits are both 100 bytes, so writing past 100 bytes fails. Ignoring
    // SIGXFSZ next makes that write report an error instead of ending the process.
    setrlimit(RLIMIT_FSIZE, &Limits);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        ReplaceFile(Path, [&](TOutputFile& File) { Write(File, Design); });
    } catch (const TError& Error) {
        std::fputs(Error.what(), stderr);
        // Exit code 0 is what EXPECT_EXIT expects, and the printed message must match "Cannot
        // write .*wheel: File too large".
        std::exit(0);
    }
    std::exit(1);
}

// A write that cannot be done names the file and its reason, leaves no file
// behind and an old file as it was.
TEST(VectorWriteFailures, NoFileAndTheOldOneIntact) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    for (const TWriterCase& Writer : Writers()) {
        SCOPED_TRACE(Writer.Name);
        TScratchFolder Folder;
        const fs::path Missing = Folder.Path() / "missing" / "wheel";
        EXPECT_THROW(ReplaceFile(Missing, [&](TOutputFile& F) { Writer.Write(F, Design); }),
                     TError);
        // The failed write must not have created the missing folder.
        EXPECT_FALSE(fs::exists(Missing.parent_path()));

        const fs::path AFolder = Folder.Path() / "folder";
        fs::create_directory(AFolder);
        EXPECT_THROW(ReplaceFile(AFolder, [&](TOutputFile& F) { Writer.Write(F, Design); }),
                     TError);
        EXPECT_TRUE(fs::is_directory(AFolder));

        const fs::path Old = Folder.Path() / "wheel";
        std::ofstream(Old) << "old contents";
        EXPECT_EXIT(WriteUnderSizeLimit(Writer.Write, Design, Old), ::testing::ExitedWithCode(0),
                    "Cannot write .*wheel: File too large");
        EXPECT_EQ(ReadFile(Old), "old contents");
        // Only "folder" and "wheel" remain, so no temporary file was left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()),
                  2);
    }
}

}  // namespace
