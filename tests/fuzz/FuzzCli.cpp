// Fuzz target: the command line, run in a scratch folder of its own. The input
// is the arguments, one a line. A run that fails (exit 1 or 2) leaves the
// folder as it found it; a run that succeeds has written every file it was
// given. Names with a '/' are not run, so that nothing is written outside the
// folder, and wheels larger than a fuzzer can draw many of a second are not
// drawn. The folder holds a design (d.json) and its wheel (w.bmp) to read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "uBmpFile.h"
#include "uCliEntries.h"
#include "uCliOptions.h"
#include "uCliRun.h"
#include "uDesignFile.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uValidation.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;
namespace fs = std::filesystem;

namespace {

constexpr int32_t MaxFuzzSide = 300;
constexpr size_t MaxArguments = 24;

// The folder the runs write in, made once and emptied after the last run.
class TScratch {
public:
    TScratch() {
        std::string Template = (fs::temp_directory_path() / "pulsedisc-fuzz-cli-XXXXXX").string();
        if (!mkdtemp(Template.data())) Fail("no scratch folder");
        FFolder = Template;
        fs::current_path(FFolder);
        TWheelInputs Inputs;
        Inputs.WheelTypeIndex = wtGray;
        Inputs.NumTracksText = "3";
        Inputs.ODText = "1";
        Inputs.IDText = "0.3";
        Inputs.PixInText = "100";
        FDesign = DesignText(Inputs, "d.json");
        TFileBatch Files;
        Files.Add("w.bmp", [&](TOutputFile& File) {
            WriteBmp(File, DrawFullSizeImage(ValidDesign(Inputs)));
        });
        Files.Commit();
        std::ifstream In("w.bmp", std::ios::binary);
        FImage.assign(std::istreambuf_iterator<char>(In), {});
    }
    ~TScratch() {
        std::error_code Ignored;
        fs::current_path(fs::temp_directory_path(), Ignored);
        fs::remove_all(FFolder, Ignored);
    }

    // The folder as a run finds it: the design and the image alone.
    void Reset() const {
        for (const fs::directory_entry& Entry : fs::directory_iterator(FFolder))
            fs::remove_all(Entry.path());
        std::ofstream("d.json", std::ios::binary) << FDesign;
        std::ofstream("w.bmp", std::ios::binary) << FImage;
    }
    std::set<std::string> Names() const {
        std::set<std::string> Found;
        for (const fs::directory_entry& Entry : fs::directory_iterator(FFolder))
            Found.insert(Entry.path().filename().string());
        return Found;
    }

private:
    fs::path FFolder;
    std::string FDesign, FImage;
};

// Whether the run would draw a wheel too large for the fuzzer. A command line
// that cannot be understood or read is run as it stands: it draws nothing.
bool TooLarge(const std::vector<std::string>& Args) {
    try {
        const TCliRequest Request = ParseCliOptions(Args);
        if (Request.Action != TCliAction::Render) return false;
        const TWheelInputs Inputs = RequestedInputs(Request);
        TWheelDesign Design;
        return ValidationFault(Inputs, Design).empty() && FullSizeSide(Design) > MaxFuzzSide;
    } catch (const TError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const TScratch Scratch;
    std::vector<std::string> Args;
    std::string_view Rest(reinterpret_cast<const char*>(Data), Size);
    while (!Rest.empty() && Args.size() < MaxArguments) {
        const size_t End = Rest.find('\n');
        Args.emplace_back(Rest.substr(0, End));
        Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    }
    // No argument a program is started with holds a NUL; one that did would
    // name a file the system cuts short at the NUL.
    for (const std::string& Arg : Args)
        if (Arg.find('/') != std::string::npos || Arg.find('\0') != std::string::npos) return 0;
    Scratch.Reset();
    if (TooLarge(Args)) return 0;

    const std::set<std::string> Before = Scratch.Names();
    std::ostringstream Out, Err;
    const TCliExit Exit = RunCli(Args, Out, Err);
    Require(int(Exit) >= int(TCliExit::Success) && int(Exit) <= int(TCliExit::NotAsDesigned),
            "an exit status of no meaning");
    if (Exit == TCliExit::Failed || Exit == TCliExit::Usage) {
        Require(!Err.str().empty(), "a failure without a message");
        Require(Scratch.Names() == Before, "a failed run left a file behind");
        return 0;
    }
    if (Exit == TCliExit::Success || Exit == TCliExit::NotAsDesigned) {
        // Every file a run that succeeds was given is there.
        try {
            const TCliRequest Request = ParseCliOptions(Args);
            if (Request.Action != TCliAction::Render) return 0;
            std::vector<fs::path> Given;
            for (const TExport& Output : Request.Outputs)
                Given.push_back(Output.Path);
            for (const fs::path& Path :
                 {Request.PreviewPath, Request.SaveDesignPath, Request.CheckJsonPath})
                if (!Path.empty()) Given.push_back(Path);
            for (const fs::path& Path : Given)
                Require(fs::is_regular_file(Path), "a run that succeeded left out a file");
            // One file named twice would hold only one of them.
            if (!Request.SaveDesignPath.empty()) ReadDesignFile(Request.SaveDesignPath);
        } catch (const TError&) {
            Fail("a command line that ran is not understood a second time, or its design unread");
        }
    }
    return 0;
}
