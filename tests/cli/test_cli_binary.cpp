// pulsedisc-cli run as a program: exit codes, what it prints, the files it writes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "FileContents.h"
#include "PythonDesignReader.h"
#include "RunCommand.h"
#include "ScratchFolder.h"
#include "uBmpFile.h"
#include "uDesignFile.h"
#include "uDrawWheel.h"
#include "uStgcCodes.h"
#include "uValidation.h"
#include "WheelCases.h"

extern char** environ;

using namespace pulsedisc;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using pulsedisc::testing::ReadFile;
using pulsedisc::testing::TBmpImage;
using pulsedisc::testing::TScratchFolder;

namespace {

struct TRun {
    int Exit = -1;
    int Signal = 0;  // the signal that ended the program, if one did
    std::string Out;
    std::string Err;
};

// How the program is started beyond its arguments.
struct TRunAs {
    bool Nobody = false;                   // as the unprivileged user nobody
    rlim_t FileSizeLimit = RLIM_INFINITY;  // ulimit -f, in bytes, with SIGXFSZ at its default
    fs::path In = {};                      // the working folder, if not the test's own
};

// Program as the user nobody can run it: a build tree in root's own home folder
// (0700) is closed to nobody, so a copy in a folder of its own under the
// temporary folder is run instead, removed when the tests end. Only
// pulsedisc-cli is run as nobody, so one copy serves.
std::string RunnableByAnyone(const std::string& Program) {
    static const TScratchFolder Folder;
    static const fs::path Copy = [&] {
        fs::permissions(Folder, fs::perms(0755));
        const fs::path Path = Folder / fs::path(Program).filename();
        fs::copy_file(Program, Path);
        fs::permissions(Path, fs::perms(0755));
        return Path;
    }();
    return Copy.string();
}

class CliBinaryTest : public ::testing::Test {
protected:
    TRun Run(const Args& Arguments, const TRunAs& As = {}) const {
        return RunProgram(PULSEDISC_CLI, Arguments, As);
    }

    TRun RunProgram(const std::string& Program, const Args& Arguments,
                    const TRunAs& As = {}) const {
        const fs::path OutFile = Folder / "stdout.txt", ErrFile = Folder / "stderr.txt";
        const int Out = open(OutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int Err = open(ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> Strings{Program};
        Strings.insert(Strings.end(), Arguments.begin(), Arguments.end());
        std::vector<char*> Argv;
        for (std::string& S : Strings)
            Argv.push_back(S.data());
        Argv.push_back(nullptr);
        const std::string Executable = As.Nobody ? RunnableByAnyone(Program) : Program;
        const passwd* Nobody = As.Nobody ? getpwnam("nobody") : nullptr;
        const uid_t Uid = Nobody ? Nobody->pw_uid : 0;
        const gid_t Gid = Nobody ? Nobody->pw_gid : 0;
        const rlimit Limit{As.FileSizeLimit, As.FileSizeLimit};

        TRun Result;
        const pid_t Pid = fork();
        if (Pid == 0) {
            // Only calls that are safe between fork and exec.
            if (dup2(Out, 1) < 0 || dup2(Err, 2) < 0) _exit(126);
            if (!As.In.empty() && chdir(As.In.c_str()) != 0) _exit(126);
            if (As.FileSizeLimit != RLIM_INFINITY &&
                (setrlimit(RLIMIT_FSIZE, &Limit) != 0 || signal(SIGXFSZ, SIG_DFL) == SIG_ERR))
                _exit(126);
            if (As.Nobody &&
                (!Nobody || setgroups(0, nullptr) != 0 || setgid(Gid) != 0 || setuid(Uid) != 0))
                _exit(126);
            execve(Executable.c_str(), Argv.data(), environ);
            _exit(127);
        }
        close(Out);
        close(Err);
        int Status = 0;
        if (Pid > 0 && waitpid(Pid, &Status, 0) == Pid) {
            if (WIFEXITED(Status)) Result.Exit = WEXITSTATUS(Status);
            if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
        }
        Result.Out = ReadFile(OutFile);
        Result.Err = ReadFile(ErrFile);
        fs::remove(OutFile);
        fs::remove(ErrFile);
        return Result;
    }

    TBmpImage Image(const fs::path& Path) const { return {ReadFile(Path)}; }

    const TScratchFolder Folder;
};

}  // namespace

TEST_F(CliBinaryTest, FaultyEntriesPrintTheFirstFaultAndExit1) {
    struct {
        Args Arguments;
        std::string Err;
    } const Cases[] = {
        {{"--od", "0"}, "Outer Dia:  > 0.1\n"},
        {{"--od", "0", "--tracks", "9"}, "Outer Dia:  > 0.1\n"},
        {{"--id", ""}, "Inner Dia:  > 0.1\n"},
        {{"--od", "2", "--id", "2"}, "OD must be greater than ID\n"},
        {{"--ppi", "0"}, "Pixels / In:  > 0\n"},
        {{"--ppi", "14401"}, "Too large!  Reduce OD or Pixels per inch.\n"},
        {{"--od", "0.2", "--id", "0.11", "--ppi", "2"},
         "Too small!  Increase OD or Pixels per inch.\n"},
        {{"--ppi", "9", "--tracks", "9"}, "Too small!  Increase OD or Pixels per inch.\n"},
        {{"--tracks", "9"}, "# of Tracks: 1 to 8\n"},
        {{"--tracks", ""}, "# of Tracks: 1 to 8\n"},
        // Track faults: the window's message, then the track and where.
        {{"--track", "1=abc"},
         "Missing or invalid track data\nTrack 1: the number of cells is not a whole number.\n"},
        {{"--track", "1=0"},
         "Missing or invalid track data\nTrack 1: the number of cells must be 1 or more.\n"},
        {{"--tracks", "2", "--track", "1=8"}, "Missing or invalid track data\nTrack 2 is empty.\n"},
        {{"--type", "5", "--track", "1=1 0"},
         "Missing or invalid track data\n"
         "Track 1: character 2 is ' '; a custom string holds only 1 and 0.\n"},
        // A terminal's escape sequence is shown, never sent.
        {{"--type", "5", "--tracks", "2", "--track", "1=1", "--track", "2=10\x1b[31m"},
         "Missing or invalid track data\n"
         "Track 2: character 3 is '\\e'; a custom string holds only 1 and 0.\n"},
        {{"--type", "2", "--track", "1=100000"}, TooManyCellsText(1, wtQuadrature) + "\n"},
    };
    const fs::path Output = Folder / "wheel.bmp";
    for (const auto& Case : Cases) {
        Args Arguments{"-o", Output.string()};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const TRun Result = Run(Arguments);
        EXPECT_EQ(Result.Exit, 1) << Case.Err;
        EXPECT_EQ(Result.Err, Case.Err);
        EXPECT_EQ(Result.Out, "");
        EXPECT_FALSE(fs::exists(Output)) << Case.Err;
    }
}

TEST_F(CliBinaryTest, UsageHelpAndVersion) {
    const TRun Usage = Run({"-o", (Folder / "w.bmp").string(), "--track", "2=5"});
    EXPECT_EQ(Usage.Exit, 2);
    EXPECT_EQ(Usage.Err,
              "pulsedisc-cli: --track 2: the wheel has 1 track\n"
              "Try 'pulsedisc-cli --help' for more information.\n");
    EXPECT_EQ(Run({}).Exit, 2);

    const TRun Help = Run({"--help"});
    EXPECT_EQ(Help.Exit, 0);
    EXPECT_EQ(Help.Out.rfind("Usage: pulsedisc-cli -o FILE.bmp", 0), 0u) << Help.Out;
    EXPECT_NE(Help.Out.find("2 usage error,\n3 written (or read) but the wheel does not read back"),
              std::string::npos)
        << Help.Out;
    EXPECT_NE(Help.Out.find("  --design FILE "), std::string::npos);
    EXPECT_NE(Help.Out.find("  --save-design FILE "), std::string::npos);
    EXPECT_EQ(Help.Err, "");

    const TRun Version = Run({"--version"});
    EXPECT_EQ(Version.Exit, 0);
    EXPECT_EQ(Version.Out, "pulsedisc-cli 1.0.0\n");
}

TEST_F(CliBinaryTest, EveryWheelTypeIsWrittenAtFullSize) {
    struct {
        const char* Name;
        Args Arguments;
        int Side;
        bool Negative;
    } const Cases[] = {
        {"unencoded at the default size", {"--track", "1=360"}, 2400, false},
        {"index", {"--type", "1", "--track", "1=64", "--ppi", "100"}, 200, false},
        {"quadrature",
         {"--type", "2", "--tracks", "3", "--track", "1=32", "--ppi", "100"},
         200,
         false},
        {"Gray", {"--type", "3", "--tracks", "8", "--ppi", "100"}, 200, false},
        {"binary",
         {"--type", "4", "--tracks", "4", "--direction", "1", "--ppi", "99", "--od", "1.5", "--id",
          "0.3"},
         148,
         false},
        {"custom",
         {"--type", "5", "--tracks", "3", "--track", "1=1100", "--track", "2=10", "--no-code", "3",
          "--ppi", "100"},
         200,
         false},
        {"negative", {"--track", "1=16", "--ppi", "100", "--negative"}, 200, true},
    };
    const fs::path Output = Folder / "wheel.bmp";
    for (const auto& Case : Cases) {
        Args Arguments{"-o", Output.string()};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const TRun Result = Run(Arguments);
        ASSERT_EQ(Result.Exit, 0) << Case.Name << ": " << Result.Err;
        EXPECT_EQ(Result.Err, "") << Case.Name;

        const TBmpImage Bmp = Image(Output);
        EXPECT_EQ(Bmp.Bytes.size(), BmpFileSize(Case.Side, Case.Side)) << Case.Name;
        EXPECT_EQ(Bmp.Width(), Case.Side) << Case.Name;
        EXPECT_EQ(Bmp.Height(), Case.Side) << Case.Name;
        // The cross-hair marks the hub centre; the corners lie outside the wheel.
        const int Centre = Case.Side / 2;
        EXPECT_EQ(Bmp.IsWhite(Centre, Centre), Case.Negative) << Case.Name;
        // Both of its bars, drawn with the full-size pen of 3 pixels, measured
        // inside the hub, where the background surrounds them.
        EXPECT_EQ(Bmp.IsWhite(Centre, Centre - 5), Case.Negative) << Case.Name;
        EXPECT_EQ(Bmp.Across(Centre, Centre - 5, 1, 0), 3) << Case.Name << ": vertical bar";
        EXPECT_EQ(Bmp.IsWhite(Centre + 5, Centre), Case.Negative) << Case.Name;
        EXPECT_EQ(Bmp.Across(Centre + 5, Centre, 0, 1), 3) << Case.Name << ": horizontal bar";
        EXPECT_EQ(Bmp.IsWhite(0, 0), !Case.Negative) << Case.Name;
        EXPECT_EQ(Bmp.IsWhite(Case.Side - 1, Case.Side - 1), !Case.Negative) << Case.Name;
        fs::remove(Output);
    }
}

TEST_F(CliBinaryTest, PreviewIsReducedFromEightTimesItsSize) {
    // The negative preview is drawn with 18-pixel strokes, so the white cross-hair
    // covers whole 8 x 8 blocks and survives the reduction.
    for (const bool Negative : {false, true}) {
        Args Arguments{"-o",        (Folder / "wheel.bmp").string(),
                       "--preview", (Folder / "preview.bmp").string(),
                       "--ppi",     "100",
                       "--track",   "1=8"};
        if (Negative) Arguments.push_back("--negative");
        const TRun Result = Run(Arguments);
        ASSERT_EQ(Result.Exit, 0) << Result.Err;

        const TBmpImage Preview = Image(Folder / "preview.bmp");
        EXPECT_EQ(Preview.Bytes.size(), BmpFileSize(144, 144));
        EXPECT_EQ(Preview.Width(), 144);
        EXPECT_EQ(Preview.IsWhite(72, 72), Negative) << Negative;
        EXPECT_EQ(Preview.IsWhite(0, 0), !Negative) << Negative;
        EXPECT_EQ(Image(Folder / "wheel.bmp").Width(), 200);
    }
}

// One drawing, several files: each image read back by Pillow has the pixels
// of the BMP, and a bad request writes none of them.
TEST_F(CliBinaryTest, SeveralOutputsOfOneDrawing) {
    const fs::path Bmp = Folder / "wheel.bmp", Png = Folder / "wheel.PNG", Plain = Folder / "wheel";
    const Args Entries = {"--type", "gray", "--tracks", "6",   "--direction", "1",
                          "--od",   "2.01", "--ppi",    "101", "--negative"};
    Args Arguments{"-o", Png.string(), "--output", Bmp.string(), "-o", Plain.string()};
    Arguments.insert(Arguments.end(), Entries.begin(), Entries.end());
    const TRun Result = Run(Arguments);
    ASSERT_EQ(Result.Exit, 0) << Result.Err;
    EXPECT_EQ(Result.Out + Result.Err, "");
    EXPECT_EQ(ReadFile(Plain), ReadFile(Bmp));
    EXPECT_EQ(Image(Bmp).Width(), 203);
    const TRun Read =
        RunProgram(PULSEDISC_PYTHON3, {PULSEDISC_READ_PNG, Png.string(), Bmp.string()});
    EXPECT_EQ(Read.Out, "203x203 depth=1 colour=0 interlace=0 phys=3976,3976,1 pixels=same\n")
        << Read.Err;

    // A request the program cannot carry out is a usage error; nothing is written.
    Folder.Empty();
    const std::string NewPng = (Folder / "w.png").string(), NewBmp = (Folder / "w.bmp").string(),
                      Tif = (Folder / "w.tif").string();
    const struct {
        Args Arguments;
        std::string Err;
    } Bad[] = {
        {{"-o", NewPng, "-o", Tif},
         "cannot tell the format of " + Tif +
             ": the name must end in .bmp, .png, .svg, .pdf or .dxf"},
        {{"-o", NewPng, "-o", NewBmp, "--edge-offset", "5"},
         "--edge-offset is for the exact style: give --style exact"},
        {{"-o", NewPng, "--style", "exact", "--edge-offset", "5um"},
         "--edge-offset must be micrometres from -1000 to 1000, not '5um'"},
        {{"-o", NewPng, "--page", "a4"}, "--page is for PDF files, not for " + NewPng},
    };
    for (const auto& Case : Bad) {
        Args Refused = Case.Arguments;
        Refused.insert(Refused.end(), Entries.begin(), Entries.end());
        const TRun Usage = Run(Refused);
        EXPECT_EQ(Usage.Exit, 2) << Case.Err;
        EXPECT_EQ(Usage.Err, "pulsedisc-cli: " + Case.Err +
                                 "\nTry 'pulsedisc-cli --help' for more information.\n");
        EXPECT_TRUE(fs::is_empty(Folder)) << Case.Err;
    }
}

// The exact style in a BMP and a PNG: the pixels of the exact drawing, read
// back independently; checked in that style; an offset that closes cells
// refused with nothing written.
TEST_F(CliBinaryTest, ExactStyleImages) {
    const fs::path Bmp = Folder / "exact.bmp", Png = Folder / "exact.png";
    const TRun Result = Run({"-o", Bmp.string(), "-o", Png.string(), "--style", "exact",
                             "--edge-offset", "-12.5", "--type", "quadrature", "--tracks", "2",
                             "--track", "1=60", "--ppi", "150", "--check"});
    ASSERT_EQ(Result.Exit, 0) << Result.Err << Result.Out;
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = wtQuadrature;
    Inputs.NumTracksText = "2";
    Inputs.TrackTexts[1] = "60";
    Inputs.PixInText = "150";
    const TWheelDesign Design = ValidDesign(Inputs);
    const TBitmap Expected = DrawFullSizeImage(Design, {TExportStyle::Exact, -12.5, 0});
    const TBmpImage Read = Image(Bmp);
    ASSERT_EQ(Read.Width(), Expected.Width());
    int Wrong = 0;
    for (int y = 0; y < Expected.Height(); ++y)
        for (int x = 0; x < Expected.Width(); ++x)
            Wrong += Read.IsWhite(x, y) != (Expected.Pixel(x, y) == clWhite);
    EXPECT_EQ(Wrong, 0);
    const TRun Same =
        RunProgram(PULSEDISC_PYTHON3, {PULSEDISC_READ_PNG, Png.string(), Bmp.string()});
    EXPECT_NE(Same.Out.find("pixels=same"), std::string::npos) << Same.Out << Same.Err;

    // The window's default wheel of 1024 cells reads as designed drawn exact.
    const TRun Check = Run(
        {"-o", (Folder / "d.bmp").string(), "--style", "exact", "--track", "1=1024", "--check"});
    EXPECT_EQ(Check.Exit, 0) << Check.Out << Check.Err;

    fs::remove_all(Folder);
    fs::create_directory(Folder);
    const TRun Closes = Run({"-o", Bmp.string(), "--preview", (Folder / "p.bmp").string(),
                             "--style", "exact", "--edge-offset", "30", "--track", "1=1000"});
    EXPECT_EQ(Closes.Exit, 1);
    EXPECT_NE(Closes.Err.find("An edge offset of 30.0 µm closes the clear cells of track 1 at its "
                              "inner edge: it allows at most 19.9 µm."),
              std::string::npos)
        << Closes.Err;
    EXPECT_TRUE(fs::is_empty(Folder));
}

// The vector files of one run, read back by other programs: the style reaches
// each of them (the exact style's cut paths are DXF circles, the artwork's
// pen-wide polylines) and the page reaches the PDF.
TEST_F(CliBinaryTest, VectorFilesTakeTheStyleAndPageGiven) {
    const std::string Svg = (Folder / "w.svg").string(), Pdf = (Folder / "w.pdf").string(),
                      Dxf = (Folder / "w.DXF").string(), Png = (Folder / "w.png").string();
    const std::string CountOutlineCircles =
        "import sys, ezdxf\n"
        "Doc = ezdxf.readfile(sys.argv[1])\n"
        "print(len(Doc.modelspace().query('CIRCLE[layer==\"OUTLINE\"]')))";
    const struct {
        Args Options;
        const char* Page;     // as pdfinfo prints it
        const char* Circles;  // outline circles in the DXF
    } Cases[] = {
        {{"--style", "exact", "--page", "a4"}, "pts (A4)\n", "2\n"},
        {{}, "", "0\n"},  // artwork on a fitted page
    };
    for (const auto& Case : Cases) {
        Args Arguments{"-o", Svg,      "-o",   Pdf,        "-o", Dxf,     "-o",
                       Png,  "--type", "gray", "--tracks", "4",  "--ppi", "100"};
        Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
        const TRun Result = Run(Arguments);
        ASSERT_EQ(Result.Exit, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");

        const TRun Svg2Png =
            RunProgram("/usr/bin/rsvg-convert", {Svg, "-o", (Folder / "svg.png").string()});
        EXPECT_EQ(Svg2Png.Exit, 0) << Svg2Png.Err;
        const TRun Info = RunProgram("/usr/bin/pdfinfo", {Pdf});
        EXPECT_EQ(Info.Exit, 0) << Info.Err;
        EXPECT_NE(Info.Out.find("Pages:           1\n"), std::string::npos) << Info.Out;
        if (*Case.Page)
            EXPECT_NE(Info.Out.find(Case.Page), std::string::npos) << Info.Out;
        else
            EXPECT_EQ(Info.Out.find("(A4)"), std::string::npos) << Info.Out;
        const TRun Circles = RunProgram(PULSEDISC_PYTHON3, {"-c", CountOutlineCircles, Dxf});
        EXPECT_EQ(Circles.Out, Case.Circles) << Circles.Err;
        EXPECT_TRUE(ReadFile(Png).starts_with("\x89PNG"));
    }
}

// Cells too fine to make are named on stderr and the vector file is written
// all the same; images and a coarse wheel get no warning.
TEST_F(CliBinaryTest, FeaturesUnderTheMinimumAreWarnedOf) {
    const std::string Dxf = (Folder / "w.dxf").string(), Bmp = (Folder / "w.bmp").string();
    const std::string Fine =
        "warning: track 1's cells are 0.000399 mm wide at its inner edge, under the minimum "
        "feature of 0.2 mm\n";
    const struct {
        Args Options;
        std::string Err;
    } Cases[] = {
        {{"-o", Dxf, "--track", "1=100000"}, Fine},
        {{"-o", Dxf, "--track", "1=100000", "--min-feature", "0"}, ""},
        {{"-o", Bmp, "--track", "1=100000", "--ppi", "100"}, ""},
        {{"-o", Dxf, "--track", "1=100"}, ""},
        {{"-o", Dxf, "--track", "1=100", "--min-feature", "0.5"},
         "warning: track 1's cells are 0.399 mm wide at its inner edge, under the minimum "
         "feature of 0.5 mm\n"},
        // A Gray wheel's finest track is the outermost, its runs two cells wide.
        {{"-o", Dxf, "--type", "gray", "--tracks", "8", "--min-feature", "3"},
         "warning: track 1's cells are 1.13 mm wide at its inner edge, under the minimum "
         "feature of 3.0 mm\n"
         "warning: track 2's cells are 2.03 mm wide at its inner edge, under the minimum "
         "feature of 3.0 mm\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Options.size() > 3 ? Case.Options[3] : "");
        fs::remove(Dxf);
        fs::remove(Bmp);
        const TRun Result = Run(Case.Options);
        EXPECT_EQ(Result.Exit, 0);
        EXPECT_EQ(Result.Err, Case.Err);
        EXPECT_TRUE(fs::exists(Case.Options[1]));
    }
}

// A slotted disc: written to every format with its material given; one
// whose slots are under the minimum feature is refused with the track and the
// width, exit 1, and nothing written, rather than warned of.
TEST_F(CliBinaryTest, SlottedDiscWrittenOrRefused) {
    const std::string Dxf = (Folder / "w.dxf").string(), Png = (Folder / "w.png").string();
    const Args Slotted = {"-o", Dxf,     "-o",  Png,       "--type", "quadrature", "--tracks",
                          "2",  "--ppi", "200", "--style", "exact",  "--slotted"};
    const std::string Json = (Folder / "check.json").string();
    Args Coarse = Slotted;
    Coarse.insert(Coarse.end(), {"--track", "1=32", "--rim", "1.5", "--bridge", "0.8", "--check",
                                 "--check-json", Json});
    const TRun Written = Run(Coarse);
    EXPECT_EQ(Written.Exit, 0) << Written.Err << Written.Out;
    EXPECT_EQ(Written.Err, "");
    EXPECT_TRUE(fs::exists(Dxf) && fs::exists(Png));
    // The check reads the part's image where its slots are, and names the disc.
    const TRun Fields = RunProgram(
        PULSEDISC_PYTHON3, {"-c",
                            "import json, sys; d = json.load(open(sys.argv[1])); "
                            "print(d['reads_as_designed'], d['slotted'])",
                            Json});
    EXPECT_EQ(Fields.Out, "True {'rim_mm': 1.5, 'hub_ring_mm': 2.0, 'bridge_mm': 0.8}\n")
        << Fields.Err;

    Folder.Empty();
    Args Fine = Slotted;
    Fine.insert(Fine.end(), {"--track", "1=400"});
    const TRun Refused = Run(Fine);
    EXPECT_EQ(Refused.Exit, 1);
    EXPECT_EQ(Refused.Err,
              "Cannot cut the slotted disc: track 2's slots are 0.131 mm wide at their inner "
              "end, under the minimum feature of 0.2 mm.\n");
    EXPECT_TRUE(fs::is_empty(Folder));
    Fine.insert(Fine.end(), {"--min-feature", "0.1"});
    EXPECT_EQ(Run(Fine).Exit, 0);
}

TEST_F(CliBinaryTest, UnwritableOutputExits1WithTheReason) {
    const fs::path Output = Folder / "missing" / "wheel.bmp";
    const TRun Result = Run({"-o", Output.string(), "--track", "1=8", "--ppi", "100"});
    EXPECT_EQ(Result.Exit, 1);
    EXPECT_EQ(Result.Err, "Cannot write " + Output.string() + ": No such file or directory\n");
}

TEST_F(CliBinaryTest, ImageTooLargeForMemoryExits1WithTheSize) {
    // The 28800-pixel image needs 3600 x 28800 bytes; the address space is
    // limited below that.
    const fs::path Output = Folder / "wheel.bmp";
    const TRun Result =
        RunProgram("/bin/sh", {"-c", "ulimit -v 80000 && exec \"$0\" \"$@\"", PULSEDISC_CLI, "-o",
                               Output.string(), "--ppi", "14400", "--track", "1=8"});
    EXPECT_EQ(Result.Exit, 1);
    EXPECT_EQ(Result.Err, "Not enough memory for a 28800 x 28800 pixel image (103.7 MB).\n");
    EXPECT_EQ(Result.Out, "");
    EXPECT_FALSE(fs::exists(Output));
}

// The wheel check: the report on standard output, the JSON report read back by
// Python's own json module, and the exit status 0, 3 or 1.
TEST_F(CliBinaryTest, CheckReportsAndExitStatus) {
    const fs::path Output = Folder / "wheel.bmp", Json = Folder / "report.json";
    struct {
        const char* Name;
        Args Arguments;
        int Exit;
        std::vector<std::string> Lines;  // in the report, in this order
    } const Cases[] = {
        {"as designed",
         {"--type", "gray", "--tracks", "4", "--ppi", "300"},
         0,
         {"Track 1: reads as designed", "Track 4: reads as designed",
          "Gray code: 16 steady codes read round the wheel, 16 designed; every step as designed",
          "The wheel reads as designed."}},
        // Cells of 7 pixels on the outer eighth of the wheel at 1200 pixels
        // per inch: readable, but the clear runs are narrow and the pen makes
        // the duty cycle 71%.
        {"warnings only",
         {"--tracks",  "8", "--track",       "1=1024", "--no-code", "2", "--no-code", "3",
          "--no-code", "4", "--no-code",     "5",      "--no-code", "6", "--no-code", "7",
          "--no-code", "8", "--printer-dpi", "300"},
         0,
         {"Track 1: reads as designed",
          "Warnings:", "is under two dots of a 300 dpi printer (84.7 µm a dot)",
          "The wheel reads as designed (3 warnings)."}},
        {"too dense",
         {"--tracks", "8", "--track", "1=32", "--track", "2=32", "--track", "3=32", "--track",
          "4=32", "--track", "5=32", "--track", "6=32", "--track", "7=32", "--track", "8=1024"},
         3,
         {"Track 7: reads as designed",
          "Track 8: unreadable: cells are 2.2 px (46 µm) wide at mid-track, too little beside "
          "the 3-pixel pen that outlines every filled cell: the clear cells close up; the track "
          "reads solid filled",
          "Faults:", "Track 8 at 0.00°: track 8 is unreadable",
          "The wheel does not read as designed: 1 fault."}},
    };
    for (const auto& Case : Cases) {
        Args Arguments{"-o", Output.string(), "--check", "--check-json", Json.string()};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const TRun Result = Run(Arguments);
        EXPECT_EQ(Result.Exit, Case.Exit) << Case.Name << "\n" << Result.Out << Result.Err;
        EXPECT_EQ(Result.Err, "") << Case.Name;
        size_t At = 0;
        for (const std::string& Line : Case.Lines) {
            At = Result.Out.find(Line, At);
            EXPECT_NE(At, std::string::npos) << Case.Name << ": " << Line << "\n" << Result.Out;
        }
        // The image is written whatever the check finds.
        EXPECT_EQ(Image(Output).Width(), 2400 / (Case.Name[0] == 'a' ? 4 : 1)) << Case.Name;

        // Python reads the JSON report back and says what it found.
        const TRun Read =
            RunProgram(PULSEDISC_PYTHON3,
                       {"-c",
                        "import json, sys; R = json.load(open(sys.argv[1], encoding='utf-8')); "
                        "print(R['format'], R['version'], R['reads_as_designed'], R['faults'], "
                        "R['warnings'], R['side_px'], len(R['tracks']), R['tracks'][-1]['state'], "
                        "R['tracks'][-1]['mid']['filled_runs'], R['code'] and R['code']['ok'], "
                        "[(F['severity'], F['kind'], F['track']) for F in R['findings']][:1])",
                        Json.string()});
        const std::string Expected[] = {
            "pulsedisc-check 1 True 0 0 600 4 ok 1 True []\n",
            "pulsedisc-check 1 True 0 3 2400 8 blank 0 None [('warning', 'narrow', 1)]\n",
            "pulsedisc-check 1 False 1 0 2400 8 unreadable 0 None [('fault', 'unreadable', 8)]\n",
        };
        EXPECT_EQ(Read.Out, Expected[&Case - Cases]) << Case.Name << Read.Err;
    }

    // Without --check nothing is reported; the JSON report alone still sets the status.
    const TRun Quiet = Run({"-o", Output.string(), "--tracks", "2", "--track", "1=8", "--track",
                            "2=1024", "--ppi", "300", "--check-json", Json.string()});
    EXPECT_EQ(Quiet.Exit, 3);
    EXPECT_EQ(Quiet.Out, "");
    // Invalid entries and an unwritable report exit 1, as before.
    EXPECT_EQ(Run({"-o", Output.string(), "--check", "--od", "0"}).Exit, 1);
    // The image and the report are written as one: neither when one fails.
    const fs::path Fresh = Folder / "fresh.bmp";
    const TRun Unwritable = Run({"-o", Fresh.string(), "--ppi", "100", "--track", "1=8",
                                 "--check-json", (Folder / "missing" / "r.json").string()});
    EXPECT_EQ(Unwritable.Exit, 1);
    EXPECT_EQ(Unwritable.Err, "Cannot write " + (Folder / "missing" / "r.json").string() +
                                  ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(Fresh));
}

// A check asked for with a design and no image: the wheel is drawn for the
// check alone, and the design and the report are written together, or neither.
TEST_F(CliBinaryTest, DesignSavedWithACheckKeepsTheReport) {
    const fs::path Design = Folder / "d.json", Json = Folder / "r.json";
    const TRun Checked = Run({"--type", "gray", "--tracks", "4", "--ppi", "300", "--save-design",
                              Design.string(), "--check-json", Json.string(), "--check"});
    EXPECT_EQ(Checked.Exit, 0) << Checked.Err;
    EXPECT_NE(Checked.Out.find("The wheel reads as designed."), std::string::npos) << Checked.Out;
    EXPECT_EQ(ReadDesignFile(Design).PixInText, "300");
    const TRun Read = RunProgram(
        PULSEDISC_PYTHON3,
        {"-c",
         "import json, sys; R = json.load(open(sys.argv[1], encoding='utf-8')); "
         "print(R['side_px'], len(R['tracks']), R['code']['ok'])",
         Json.string()});
    EXPECT_EQ(Read.Out, "600 4 True\n") << Read.Err;
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);

    // Entries that cannot be drawn cannot be checked: nothing is written.
    fs::remove(Design);
    fs::remove(Json);
    const TRun Invalid =
        Run({"--od", "0", "--save-design", Design.string(), "--check-json", Json.string()});
    EXPECT_EQ(Invalid.Exit, 1);
    EXPECT_FALSE(fs::exists(Design));
    EXPECT_FALSE(fs::exists(Json));
}

TEST_F(CliBinaryTest, CheckImageReadsBmpAndPngFiles) {
    const fs::path Bmp = Folder / "wheel.bmp";
    const Args Entries = {"--type", "binary", "--tracks", "5", "--ppi", "300"};
    auto CheckImage = [&](const fs::path& File, Args Extra = {}) {
        Args Arguments{"--check-image", File.string()};
        Arguments.insert(Arguments.end(), Entries.begin(), Entries.end());
        Arguments.insert(Arguments.end(), Extra.begin(), Extra.end());
        return Run(Arguments);
    };
    Args Draw{"-o", Bmp.string()};
    Draw.insert(Draw.end(), Entries.begin(), Entries.end());
    ASSERT_EQ(Run(Draw).Exit, 0);

    // Pillow writes the PNG, and a copy with a black dot painted into the
    // clear cell 3 of track 1 (28.125 degrees on its middle circle, radius 275.5).
    const TRun Pillow = RunProgram(
        PULSEDISC_PYTHON3,
        {"-c",
         "import sys, math; from PIL import Image, ImageDraw\n"
         "Im = Image.open(sys.argv[1]).convert('L'); Im.save(sys.argv[2])\n"
         "A = math.radians(28.125); R = 275.5\n"
         "X, Y = 300 + R * math.cos(A), 300 - R * math.sin(A)\n"
         "ImageDraw.Draw(Im).ellipse((X - 4, Y - 4, X + 4, Y + 4), fill=0); Im.save(sys.argv[3])",
         Bmp.string(), (Folder / "wheel.png").string(), (Folder / "spotted.png").string()});
    ASSERT_EQ(Pillow.Exit, 0) << Pillow.Err;

    for (const fs::path& File : {Bmp, Folder / "wheel.png"}) {
        const TRun Result = CheckImage(File);
        EXPECT_EQ(Result.Exit, 0) << File << Result.Out << Result.Err;
        EXPECT_NE(Result.Out.find("binary code: 32 steady codes read round the wheel, 32 designed; "
                                  "every step as designed"),
                  std::string::npos)
            << Result.Out;
    }
    const TRun Spotted = CheckImage(Folder / "spotted.png");
    EXPECT_EQ(Spotted.Exit, 3);
    for (const char* Text :
         {"Track 1 at 28.1", ": cell 3 (22.4", "reads partly filled at mid-track, designed clear",
          "the code steps from 00011 to 00010 at 2"})
        EXPECT_NE(Spotted.Out.find(Text), std::string::npos) << Text << "\n" << Spotted.Out;

    // The wrong size or not an image: exit 1 and why.
    const TRun Size = CheckImage(Bmp, {"--ppi", "301"});
    EXPECT_EQ(Size.Exit, 1);
    EXPECT_EQ(Size.Err, "Cannot read " + Bmp.string() +
                            ": the image is 600 x 600 pixels; the entries make a wheel of 602 x "
                            "602 pixels\n");
    std::ofstream(Folder / "notes.txt") << "not a wheel\n";
    const TRun Text = CheckImage(Folder / "notes.txt");
    EXPECT_EQ(Text.Exit, 1);
    EXPECT_EQ(Text.Err,
              "Cannot read " + (Folder / "notes.txt").string() + ": not a BMP or PNG image\n");
    EXPECT_EQ(Text.Out, "");
    EXPECT_EQ(CheckImage(Bmp, {"-o", Bmp.string()}).Exit, 2);
}

// Through the program: a design read and written again holds the same entries
// (for our reader and Python's), and draws the wheel those entries describe.
TEST_F(CliBinaryTest, DesignFilesRoundTripAndDrawEveryWheelType) {
    const fs::path In = Folder / "in.pdesign", Bmp = Folder / "wheel.bmp",
                   Expected = Folder / "expected.bmp";
    std::vector<fs::path> Saved;
    std::string PythonExpects;
    for (const auto& Case : pulsedisc::testing::WheelCases()) {
        WriteDesignFile(Case.Inputs, In);
        const fs::path Out = Folder / ("out" + std::to_string(Saved.size()) + ".pdesign");
        const TRun Written = Run({"--design", In.string(), "--save-design", Out.string()});
        ASSERT_EQ(Written.Exit, 0) << Case.Name << ": " << Written.Err;
        EXPECT_EQ(Written.Err, "") << Case.Name;
        EXPECT_EQ(ReadDesignFile(Out), Case.Inputs) << Case.Name;
        Saved.push_back(Out);
        PythonExpects += pulsedisc::testing::PythonDump(Case.Inputs);
        if (!Case.Valid()) continue;

        const TRun Drawn = Run({"--design", In.string(), "-o", Bmp.string()});
        ASSERT_EQ(Drawn.Exit, 0) << Case.Name << ": " << Drawn.Err;
        WriteBmpFile(DrawFullSizeImage(ValidDesign(Case.Inputs)), Expected);
        EXPECT_TRUE(ReadFile(Bmp) == ReadFile(Expected)) << Case.Name;
    }
    EXPECT_EQ(pulsedisc::testing::ReadWithPython(Saved), PythonExpects);
}

// The artwork options kept in a design file by the command line and taken
// back from it: the files drawn from it in its style and offset, with its
// kerf; options after --design change them; Python reads what is kept.
TEST_F(CliBinaryTest, DesignFilesKeepTheArtworkOptions) {
    const fs::path Kept = Folder / "kept.pdesign", Changed = Folder / "changed.pdesign",
                   Svg = Folder / "w.svg", Bmp = Folder / "w.bmp", Expected = Folder / "e.bmp";
    const Args Wheel = {"--type", "quadrature", "--tracks", "2", "--track", "1=60", "--ppi", "150"};
    Args Save = Wheel;
    Save.insert(Save.end(), {"--style", "exact", "--edge-offset", "-12.5", "--kerf", "150",
                             "--save-design", Kept.string()});
    const TRun Saved = Run(Save);
    ASSERT_EQ(Saved.Exit, 0) << Saved.Err;
    TWheelInputs Inputs = ReadDesignFile(Kept);
    EXPECT_EQ(Inputs.Artwork, (TArtworkOptions{TExportStyle::Exact, -12.5, 150}));
    EXPECT_EQ(pulsedisc::testing::ReadWithPython({Kept}), pulsedisc::testing::PythonDump(Inputs));

    const TRun Drawn = Run({"--design", Kept.string(), "-o", Svg.string(), "-o", Bmp.string()});
    ASSERT_EQ(Drawn.Exit, 0) << Drawn.Err;
    EXPECT_NE(ReadFile(Svg).find("exact, edge offset -12.5 µm, kerf 150.0 µm</title>"),
              std::string::npos);
    const TWheelDesign Design = ValidDesign(Inputs);
    WriteBmpFile(DrawFullSizeImage(Design, {TExportStyle::Exact, -12.5, 0}), Expected);
    EXPECT_TRUE(ReadFile(Bmp) == ReadFile(Expected));

    // The check reads the image in them and names them.
    const fs::path Json = Folder / "check.json";
    const TRun Checked = Run(
        {"--design", Kept.string(), "-o", Bmp.string(), "--check", "--check-json", Json.string()});
    ASSERT_EQ(Checked.Exit, 0) << Checked.Err << Checked.Out;
    EXPECT_NE(Checked.Out.find("\nStyle: exact, edge offset -12.5 µm\n"), std::string::npos)
        << Checked.Out;
    const TRun Fields = RunProgram(
        PULSEDISC_PYTHON3, {"-c",
                            "import json, sys; d = json.load(open(sys.argv[1])); print(d['style'], "
                            "d['edge_offset_um']); e = d['edges']; "
                            "print(abs(e['offset_px']) < 0.1, e['spread_px'] < 0.5, "
                            "abs(d['advised_edge_offset_um'] + 12.5 + e['offset_um']) < 0.11, "
                            "all(t['edges'] is None or t['edges']['lines'] > 0 for t in d['tracks']))",
                            Json.string()});
    // The edges lie where the offset put them: it is the one to keep.
    EXPECT_EQ(Fields.Out, "exact -12.5\nTrue True True True\n") << Fields.Err;

    const TRun Again =
        Run({"--design", Kept.string(), "--edge-offset", "5", "--save-design", Changed.string()});
    ASSERT_EQ(Again.Exit, 0) << Again.Err;
    EXPECT_EQ(ReadDesignFile(Changed).Artwork, (TArtworkOptions{TExportStyle::Exact, 5, 150}));

    // The artwork style asked for over it draws the artwork, offset and kerf dropped.
    const TRun Artwork = Run({"--design", Kept.string(), "--style", "artwork", "-o", Bmp.string()});
    ASSERT_EQ(Artwork.Exit, 0) << Artwork.Err;
    WriteBmpFile(DrawFullSizeImage(Design), Expected);
    EXPECT_TRUE(ReadFile(Bmp) == ReadFile(Expected));
}

// A bad design file is named with its fault, and a run that fails writes
// nothing: no image, and no design beside an image that was not made.
TEST_F(CliBinaryTest, BadDesignsAndFailedRunsWriteNothing) {
    const fs::path Bad = Folder / "bad.pdesign", Good = Folder / "good.pdesign",
                   Out = Folder / "out.pdesign", Bmp = Folder / "wheel.bmp";
    std::string Text = DesignText(TWheelInputs(), "x");
    Text.replace(Text.find("\"1\""), 3, "1");
    std::ofstream(Bad) << Text;
    TWheelInputs Unfinished = pulsedisc::testing::WheelCase("custom_unfinished").Inputs;
    WriteDesignFile(Unfinished, Good);
    const struct {
        const char* Name;
        Args Arguments;
        std::string Err;
    } Cases[] = {
        {"bad design",
         {"-o", Bmp.string(), "--design", Bad.string(), "--save-design", Out.string()},
         Bad.string() + ", line 5: \"tracks\" must be text in quotes.\n"},
        {"missing design",
         {"-o", Bmp.string(), "--design", (Folder / "none").string()},
         "Cannot read " + (Folder / "none").string() + ": No such file or directory\n"},
        {"invalid entries",
         {"-o", Bmp.string(), "--design", Good.string(), "--id", "0.5", "--save-design",
          Out.string()},
         "Missing or invalid track data\n"
         "Track 1: character 5 is 'x'; a custom string holds only 1 and 0.\n"},
        {"image cannot be written",
         {"-o", (Folder / "no" / "w.bmp").string(), "--track", "1=8", "--ppi", "100",
          "--save-design", Out.string()},
         "Cannot write " + (Folder / "no" / "w.bmp").string() + ": No such file or directory\n"},
    };
    for (const auto& Case : Cases) {
        const TRun Result = Run(Case.Arguments);
        EXPECT_EQ(Result.Exit, 1) << Case.Name;
        EXPECT_EQ(Result.Err, Case.Err) << Case.Name;
        EXPECT_FALSE(fs::exists(Bmp)) << Case.Name;
        EXPECT_FALSE(fs::exists(Out)) << Case.Name;
    }
    // Without an image the entries are kept as they stand, as the window keeps them.
    const TRun Kept = Run({"--design", Good.string(), "--save-design", Out.string()});
    EXPECT_EQ(Kept.Exit, 0) << Kept.Err;
    EXPECT_EQ(ReadDesignFile(Out), Unfinished);
}

// Awkward targets: a file is either written where writing in place would put
// it, or the run fails with the system's reason and leaves every file as it
// was, with nothing new beside it (no temporary file, no preview).
TEST_F(CliBinaryTest, AwkwardTargetsAreWrittenOrLeftAsTheyWere) {
    const std::string Old = "the file saved before";
    const std::string Long233(229, 'n'), Long255(251, 'n');
    // What a folder entry must be afterwards.
    const std::string Bmp = "<bmp>";  // a 200 x 200 wheel
    const std::string Png = "<png>";  // a whole PNG file, its IEND chunk last
    auto LinkTo = [](const std::string& Target) { return "-> " + Target; };
    struct {
        const char* Name;
        std::function<void(const fs::path&)> Setup;
        Args Files;  // the arguments that name files, relative to the folder
        TRunAs As;
        int Exit;
        std::string Reason;  // of the file that fails: "Cannot write FILE: REASON"
        const char* Failing;
        std::map<std::string, std::string> After;  // every entry, recursively
    } const Cases[] = {
        // clang-format off
        {"name of 233 bytes", {}, {"-o", Long233 + ".bmp"}, {}, 0, "", "",
         {{Long233 + ".bmp", Bmp}}},
        {"name of 255 bytes, the most the system takes", {}, {"-o", Long255 + ".bmp"}, {}, 0, "", "",
         {{Long255 + ".bmp", Bmp}}},
        {"links to a file not made yet, each relative to its own folder",
         [](const fs::path& F) {
             fs::create_directory(F / "sub");
             fs::create_symlink("sub/next.bmp", F / "link.bmp");
             fs::create_symlink("../made.bmp", F / "sub/next.bmp");
         },
         {"-o", "link.bmp"}, {}, 0, "", "",
         {{"link.bmp", LinkTo("sub/next.bmp")}, {"sub", "<folder>"},
          {"sub/next.bmp", LinkTo("../made.bmp")}, {"made.bmp", Bmp}}},
        {"a link to itself",
         [](const fs::path& F) { fs::create_symlink("loop.bmp", F / "loop.bmp"); },
         {"-o", "loop.bmp"}, {}, 1, "Too many levels of symbolic links", "loop.bmp",
         {{"loop.bmp", LinkTo("loop.bmp")}}},
        {"another user's read-only file in a folder anyone may write to",
         [&](const fs::path& F) {
             fs::create_directory(F / "shared");
             fs::permissions(F / "shared", fs::perms::all);  // 0777, no sticky bit
             std::ofstream(F / "shared/old.bmp", std::ios::binary) << Old;
             fs::permissions(F / "shared/old.bmp",
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         {"-o", "shared/old.bmp"}, {.Nobody = true}, 1, "Permission denied", "shared/old.bmp",
         {{"shared", "<folder>"}, {"shared/old.bmp", Old}}},
        {"a file-size limit",
         [&](const fs::path& F) { std::ofstream(F / "old.bmp", std::ios::binary) << Old; },
         {"-o", "old.bmp"}, {.FileSizeLimit = 1024}, 1, "File too large", "old.bmp",
         {{"old.bmp", Old}}},
        // The preview (2654 bytes) fits the limit, the wheel (5662 bytes) does not.
        {"a full-size write that fails after the preview was written",
         [&](const fs::path& F) {
             std::ofstream(F / "old.bmp", std::ios::binary) << Old;
             std::ofstream(F / "preview.bmp", std::ios::binary) << Old;
         },
         {"-o", "old.bmp", "--preview", "preview.bmp"}, {.FileSizeLimit = 3072}, 1,
         "File too large", "old.bmp", {{"old.bmp", Old}, {"preview.bmp", Old}}},
        {"a new preview and a wheel that cannot be written", {},
         {"-o", "missing/wheel.bmp", "--preview", "preview.bmp"}, {}, 1,
         "No such file or directory", "missing/wheel.bmp", {}},
        // Several files: all or none, each in the format of its ending.
        {"a PNG, a BMP and a name without an ending", {},
         {"-o", "w.png", "-o", "w.bmp", "-o", "w"}, {}, 0, "", "",
         {{"w.png", Png}, {"w.bmp", Bmp}, {"w", Bmp}}},
        {"a PNG and a second one in a missing folder", {},
         {"-o", "w.png", "-o", "missing/w.png"}, {}, 1, "No such file or directory",
         "missing/w.png", {}},
        {"a folder as the target of a PNG",
         [&](const fs::path& F) {
             fs::create_directory(F / "old.png");
             std::ofstream(F / "old.bmp", std::ios::binary) << Old;
         },
         {"-o", "old.bmp", "-o", "old.png"}, {}, 1, "Is a directory", "old.png",
         {{"old.bmp", Old}, {"old.png", "<folder>"}}},
        // The PNG's header fits the limit, its pixels do not.
        {"a PNG over a file-size limit",
         [&](const fs::path& F) { std::ofstream(F / "old.png", std::ios::binary) << Old; },
         {"-o", "old.png"}, {.FileSizeLimit = 100}, 1, "File too large", "old.png",
         {{"old.png", Old}}},
        // clang-format on
    };
    const bool Root = geteuid() == 0;
    for (const auto& Case : Cases) {
        if (Case.As.Nobody && !Root) continue;  // only root can make another user's file
        Folder.Empty();
        if (Case.Setup) Case.Setup(Folder);
        Args Arguments{"--ppi", "100", "--track", "1=8"};
        for (const std::string& Arg : Case.Files)
            Arguments.push_back(Arg.starts_with("-") ? Arg : (Folder / Arg).string());

        const TRun Result = Run(Arguments, Case.As);
        EXPECT_EQ(Result.Signal, 0) << Case.Name;
        EXPECT_EQ(Result.Exit, Case.Exit) << Case.Name;
        const std::string Err =
            Case.Reason.empty()
                ? ""
                : "Cannot write " + (Folder / Case.Failing).string() + ": " + Case.Reason + "\n";
        EXPECT_EQ(Result.Err, Err) << Case.Name;

        std::map<std::string, std::string> After;
        for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
            const std::string Name = Entry.path().lexically_relative(Folder).string();
            if (Entry.is_symlink())
                After[Name] = LinkTo(fs::read_symlink(Entry.path()).string());
            else if (Entry.is_directory())
                After[Name] = "<folder>";
            else if (const TBmpImage Image{ReadFile(Entry.path())};
                     Image.Bytes.size() == BmpFileSize(200, 200) && Image.Bytes.starts_with("BM") &&
                     Image.Width() == 200 && Image.Height() == 200 && !Image.IsWhite(100, 100))
                After[Name] = Bmp;
            else if (Image.Bytes.starts_with("\x89PNG\r\n\x1a\n") &&
                     Image.Bytes.ends_with(std::string("IEND\xae\x42\x60\x82", 8)))
                After[Name] = Png;
            else
                After[Name] = Image.Bytes;
        }
        EXPECT_EQ(After, Case.After) << Case.Name;
        if (Case.As.Nobody) {
            struct stat Info {};
            ASSERT_EQ(stat((Folder / "shared/old.bmp").c_str(), &Info), 0);
            EXPECT_EQ(Info.st_uid, 0u) << "still root's";
            EXPECT_EQ(Info.st_mode & 07777, 0444u);
        }
    }
}

// Two outputs that name one file would leave only one of them: a usage error
// that names both, and nothing is written. A stream such as /dev/null takes
// one write after another, so it may be named twice.
TEST_F(CliBinaryTest, TwoOutputsOfOneFileAreRefused) {
    const std::string Old = "the file saved before";
    auto Write = [&](const fs::path& Path) { std::ofstream(Path, std::ios::binary) << Old; };
    const std::string Absolute = (Folder / "w.bmp").string();
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Setup;
        Args Files;  // relative to the folder the program runs in
        std::string Err;
    } Cases[] = {
        {"the same name for an image and a design",
         {},
         {"-o", "w.bmp", "--save-design", "w.bmp"},
         "--save-design w.bmp is the same file as -o w.bmp"},
        {"the same name for a design and a report",
         {},
         {"-o", "w.bmp", "--save-design", "r.json", "--check-json", "r.json"},
         "--check-json r.json is the same file as --save-design r.json"},
        {"a design alone and a report",
         {},
         {"--save-design", "r.json", "--check-json", "r.json"},
         "--check-json r.json is the same file as --save-design r.json"},
        {"./ and no folder",
         {},
         {"-o", "./w.bmp", "-o", "w.bmp"},
         "-o w.bmp is the same file as -o ./w.bmp"},
        {"a relative and an absolute name",
         {},
         {"--output", "w.bmp", "-o", Absolute},
         "-o " + Absolute + " is the same file as -o w.bmp"},
        {"into a folder and out of it",
         [](const fs::path& F) { fs::create_directory(F / "sub"); },
         {"-o", "w.bmp", "--preview", "sub/../w.bmp"},
         "--preview sub/../w.bmp is the same file as -o w.bmp"},
        {"a link to an existing file",
         [&](const fs::path& F) {
             Write(F / "w.bmp");
             fs::create_symlink("w.bmp", F / "link.bmp");
         },
         {"-o", "w.bmp", "--preview", "link.bmp"},
         "--preview link.bmp is the same file as -o w.bmp"},
        {"a link to a file not made yet",
         [](const fs::path& F) { fs::create_symlink("made.png", F / "link.png"); },
         {"-o", "made.png", "-o", "link.png"},
         "-o link.png is the same file as -o made.png"},
        {"a hard link",
         [&](const fs::path& F) {
             Write(F / "w.bmp");
             fs::create_hard_link(F / "w.bmp", F / "hard.bmp");
         },
         {"-o", "hard.bmp", "-o", "w.bmp"},
         "-o w.bmp is the same file as -o hard.bmp"},
        {"a link to the folder",
         [](const fs::path& F) {
             fs::create_directory(F / "sub");
             fs::create_directory_symlink("sub", F / "also");
         },
         {"-o", "sub/w.png", "-o", "also/w.png"},
         "-o also/w.png is the same file as -o sub/w.png"},
    };
    // Every entry of the folder: its contents, or where it links to.
    auto Entries = [&] {
        std::map<std::string, std::string> Found;
        for (const auto& Entry : fs::recursive_directory_iterator(Folder))
            Found[Entry.path().lexically_relative(Folder).string()] =
                Entry.is_symlink()     ? "-> " + fs::read_symlink(Entry.path()).string()
                : Entry.is_directory() ? "<folder>"
                                       : ReadFile(Entry.path());
        return Found;
    };
    for (const auto& Case : Cases) {
        Folder.Empty();
        if (Case.Setup) Case.Setup(Folder);
        const std::map<std::string, std::string> Before = Entries();
        Args Arguments{"--ppi", "100", "--track", "1=8"};
        Arguments.insert(Arguments.end(), Case.Files.begin(), Case.Files.end());

        const TRun Result = Run(Arguments, {.In = Folder});
        EXPECT_EQ(Result.Exit, 2) << Case.Name;
        EXPECT_EQ(Result.Err, "pulsedisc-cli: " + Case.Err +
                                  "\nTry 'pulsedisc-cli --help' for more information.\n")
            << Case.Name;
        EXPECT_EQ(Entries(), Before) << Case.Name;
    }

    Folder.Empty();
    const TRun Streams = Run({"--ppi", "100", "--track", "1=8", "-o", "/dev/null", "--preview",
                              "/dev/null", "--check-json", "/dev/null"});
    EXPECT_EQ(Streams.Exit, 0) << Streams.Err;
    EXPECT_TRUE(fs::is_empty(Folder));
}

// Arguments reach the terminal inside messages; their control characters are
// shown escaped, so that an argument cannot move the cursor or clear the screen.
TEST_F(CliBinaryTest, ControlCharactersInMessagesAreEscaped) {
    const std::string Escaped = "\\e[2J\\r\\x07\\x7f\\u009b\\t\\n";
    const std::string Raw = "\x1b[2J\r\x07\x7f\xc2\x9b\t\n";
    struct {
        Args Arguments;
        std::string Err;
    } const Cases[] = {
        {{"-o", "w.bmp", "--type", Raw},
         "pulsedisc-cli: --type must be 0 to 5, not '" + Escaped + "'\n"},
        {{"-o", "w.bmp", "--bogus" + Raw},
         "pulsedisc-cli: unknown option --bogus" + Escaped + "\n"},
        {{"-o", "w.bmp", Raw}, "pulsedisc-cli: unexpected argument '" + Escaped + "'\n"},
        {{"-o", "w.bmp", "--track", Raw},
         "pulsedisc-cli: --track needs K=TEXT, not '" + Escaped + "'\n"},
        // UTF-8 beyond the controls is shown as it is.
        {{"-o", "w.bmp", "--type", "\xc3\xa9t\xc3\xa9"},
         "pulsedisc-cli: --type must be 0 to 5, not '\xc3\xa9t\xc3\xa9'\n"},
    };
    for (const auto& Case : Cases) {
        const TRun Result = Run(Case.Arguments);
        EXPECT_EQ(Result.Exit, 2) << Case.Err;
        const std::string Tail = "Try 'pulsedisc-cli --help' for more information.\n";
        EXPECT_EQ(Result.Err, Case.Err + Tail);
    }

    const fs::path Output = Folder / ("missing" + Raw) / "w.bmp";
    const TRun Failed = Run({"-o", Output.string(), "--ppi", "100", "--track", "1=8"});
    EXPECT_EQ(Failed.Exit, 1);
    EXPECT_EQ(Failed.Err, "Cannot write " + Folder.string() + "/missing" + Escaped +
                              "/w.bmp: No such file or directory\n");
}

namespace {

// The decode table as Python's csv module reads it: "word value position" a row.
std::string PythonCsvRows(const fs::path& Csv) {
    const std::string Command =
        "'" PULSEDISC_PYTHON3 "' -c 'import csv,sys\n"
        "rows = list(csv.DictReader(open(sys.argv[1], newline=\"\")))\n"
        "for r in rows: print(r[\"word\"], r[\"value\"], r[\"position\"])' '" +
        Csv.string() + "'";
    int Status = 0;
    const std::string Out = pulsedisc::testing::RunCommand(Command, Status);
    EXPECT_EQ(Status, 0) << Out;
    return Out;
}

}  // namespace

// Single-track Gray code wheels from the command line: the wheel drawn with its
// sensor marks and checked as the sensors read it, the design keeping the
// sensors, and a decode table in which each position's word gives back the
// position (the words read here from the cells, each sensor d cells on).
TEST_F(CliBinaryTest, StgcWheelsWithTheirDecodeTable) {
    const fs::path Bmp = Folder / "w.bmp", Csv = Folder / "t.csv", Design = Folder / "d.pdesign";
    for (const int k : {5, 7}) {
        const TStgcCode& Code = *StgcCodeFor(k);
        const int P = Code.Positions();
        const TRun Made = Run({"--stgc", std::to_string(k), "--tracks", "2", "--track", "2=1100",
                               "--ppi", "600", "-o", Bmp.string(), "--stgc-table", Csv.string(),
                               "--save-design", Design.string(), "--check"});
        ASSERT_EQ(Made.Exit, 0) << Made.Err << Made.Out;
        EXPECT_NE(Made.Out.find(std::to_string(P) + " steady words read round the wheel, " +
                                std::to_string(P) + " designed; every step as designed"),
                  std::string::npos)
            << Made.Out;
        EXPECT_NE(Made.Out.find(std::to_string(k) + " sensors at 0.0°, "), std::string::npos);

        const TWheelInputs Kept = ReadDesignFile(Design);
        EXPECT_EQ(Kept.Sensors, k);
        EXPECT_EQ(Kept.WheelTypeIndex, wtCustom);
        EXPECT_EQ(Kept.TrackTexts[1], std::string(Code.Cells));
        WriteBmpFile(DrawFullSizeImage(ValidDesign(Kept)), Folder / "expected.bmp");
        EXPECT_TRUE(ReadFile(Bmp) == ReadFile(Folder / "expected.bmp"));

        std::map<std::string, int> PositionOf;
        std::istringstream Rows(PythonCsvRows(Csv));
        std::string Word;
        int Value = 0, Position = 0;
        while (Rows >> Word >> Value >> Position) {
            EXPECT_EQ(std::stoi(Word, nullptr, 2), Value) << Word;
            PositionOf[Word] = Position;
        }
        ASSERT_EQ(PositionOf.size(), size_t(P));
        for (int p = 0; p < P; ++p) {
            std::string Read;
            for (const int32_t d : Code.HeadSpan())
                Read += Code.Cells[size_t((p + d) % P)];
            EXPECT_EQ(PositionOf[Read], p) << Read;
        }
    }
}

TEST_F(CliBinaryTest, StgcUsageFaults) {
    const std::string Bmp = (Folder / "w.bmp").string(), Csv = (Folder / "t.csv").string();
    const struct {
        Args Arguments;
        std::string Says;
    } Cases[] = {
        {{"--stgc", "1", "-o", Bmp}, "--stgc must be 0 or 2 to 9, not '1'"},
        {{"--type", "gray", "--stgc", "5", "-o", Bmp}, "--stgc makes a custom wheel"},
        {{"--stgc", "5", "--track", "1=10", "-o", Bmp}, "track 1 holds the code of --stgc"},
        {{"--type", "custom", "--track", "1=10", "--stgc-table", Csv}, "the wheel has no sensors"},
    };
    for (const auto& Case : Cases) {
        const TRun R = Run(Case.Arguments);
        EXPECT_EQ(R.Exit, 2) << Case.Says;
        EXPECT_NE(R.Err.find(Case.Says), std::string::npos) << R.Err;
        EXPECT_FALSE(fs::exists(Bmp) || fs::exists(Csv)) << Case.Says;
    }
}
