#include "uCliOptions.h"

#include <charconv>
#include <optional>
#include <utility>

#include "uNumberText.h"
#include "uWheelDesign.h"

namespace pulsedisc {

const char* const CliUsageText =
    "Usage: pulsedisc-cli -o FILE.bmp [options]\n"
    "Draws an optical encoder wheel and writes it as a 1-bit BMP file.\n"
    "\n"
    "  -o, --output FILE.bmp  the image file to write\n"
    "  --type N               wheel type: 0 unencoded (default), 1 unencoded with index\n"
    "                         track, 2 two-track quadrature, 3 Gray code, 4 binary,\n"
    "                         5 custom\n"
    "  --tracks TEXT          number of tracks, 1 to 8 (default 1)\n"
    "  --od TEXT              outer diameter in inches (default 2.0)\n"
    "  --id TEXT              inner diameter in inches (default 0.5)\n"
    "  --ppi TEXT             pixels per inch (default 1200)\n"
    "  --direction N          Gray and binary codes increase 0 clockwise (default),\n"
    "                         1 counter-clockwise\n"
    "  --negative             draw a negative image\n"
    "  --track K=TEXT         the entry of track K, 1 being the outermost: a cell\n"
    "                         count, or for a custom wheel a string of 1 (filled)\n"
    "                         and 0 (clear) cells\n"
    "  --no-code K            leave track K blank (unencoded and custom wheels, K >= 2)\n"
    "  --preview FILE.bmp     also write the 144 x 144 preview\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 written, 1 invalid entries or output failed, 2 usage error.\n";

namespace {

struct TTrackOption {
    int Row = 0;
    std::string Text;
};

std::optional<int> ParseDecimal(const std::string& Text) {
    int Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
    if (Error != std::errc() || Ptr != End || Text.empty()) return std::nullopt;
    return Value;
}

int ParseChoice(const std::string& Option, const std::string& Text, int Last) {
    const std::optional<int> Value = ParseDecimal(Text);
    if (!Value || *Value < 0 || *Value > Last)
        throw TUsageError(Option + " must be 0 to " + std::to_string(Last) + ", not '" + Text +
                          "'");
    return *Value;
}

int ParseRow(const std::string& Option, const std::string& Text) {
    const std::optional<int> Value = ParseDecimal(Text);
    if (!Value || *Value < 1 || *Value > MaxTracks)
        throw TUsageError(Option + ": the track must be 1 to 8, not '" + Text + "'");
    return *Value;
}

TTrackOption ParseTrackOption(const std::string& Text) {
    const size_t Equals = Text.find('=');
    if (Equals == std::string::npos) throw TUsageError("--track needs K=TEXT, not '" + Text + "'");
    return {ParseRow("--track", Text.substr(0, Equals)), Text.substr(Equals + 1)};
}

std::string TracksText(int n) {
    return std::to_string(n) + (n == 1 ? " track" : " tracks");
}

// The rows as the window sets them up for the wheel type and track count, with the
// user's entries put into the rows the window lets the user edit.
void SetUpTrackRows(TWheelInputs& Inputs, const std::vector<TTrackOption>& Tracks,
                    const std::vector<int>& NoCodes) {
    // For a count it cannot use the window shows no rows; validation names the fault.
    const std::optional<int32_t> Count = TextToInt(Inputs.NumTracksText);
    if (!Count || *Count < 1 || *Count > MaxTracks) return;
    int n = *Count;

    const int32_t Type = Inputs.WheelTypeIndex;
    const bool HasOptionalRows = Type == wtUnencoded || Type == wtCustom;
    const bool CountFromRowOne = Type == wtIndex || Type == wtQuadrature;
    const bool FilledByProgram = Type == wtGray || Type == wtBinary;
    if (!HasOptionalRows && n < 2) {
        n = 2;
        Inputs.NumTracksText = std::to_string(n);
    }

    for (const int Row : NoCodes) {
        const std::string Option = "--no-code " + std::to_string(Row);
        if (!HasOptionalRows)
            throw TUsageError(Option +
                              ": only unencoded and custom wheels have tracks that can be blank");
        if (Row == 1) throw TUsageError(Option + ": the outer track is always coded");
        if (Row > n) throw TUsageError(Option + ": the wheel has " + TracksText(n));
        Inputs.NoCode[Row] = true;
    }
    for (const TTrackOption& Track : Tracks) {
        const std::string Option = "--track " + std::to_string(Track.Row);
        if (Track.Row > n) throw TUsageError(Option + ": the wheel has " + TracksText(n));
        if (FilledByProgram)
            throw TUsageError(Option + ": the cell counts of Gray and binary wheels are fixed");
        if (CountFromRowOne && Track.Row > 1)
            throw TUsageError(Option +
                              ": index and quadrature wheels take their cell count from track 1");
        if (Inputs.NoCode[Track.Row])
            throw TUsageError(Option + ": the track is also given --no-code");
        Inputs.TrackTexts[Track.Row] = Track.Text;
    }
    if (FilledByProgram)
        for (int Row = 1; Row <= n; ++Row)
            Inputs.TrackTexts[Row] = std::string(CellCountTexts[Row + MaxTracks - n]);
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& Args) {
    TCliOptions Options;
    std::vector<TTrackOption> Tracks;
    std::vector<int> NoCodes;

    for (size_t i = 0; i < Args.size(); ++i) {
        std::string Name = Args[i];
        std::optional<std::string> Attached;  // "--name=value", "-oFILE"
        if (Name.starts_with("--")) {
            if (const size_t Equals = Name.find('='); Equals != std::string::npos) {
                Attached = Name.substr(Equals + 1);
                Name.resize(Equals);
            }
        } else if (Name.starts_with("-o") && Name.size() > 2) {
            Attached = Name.substr(2);
            Name = "-o";
        }
        // The next argument is taken whatever it looks like: "--od -1" is a diameter.
        auto Value = [&]() -> std::string {
            if (Attached) return *Attached;
            if (i + 1 >= Args.size()) throw TUsageError(Name + " needs a value");
            return Args[++i];
        };
        auto FileValue = [&]() -> std::filesystem::path {
            std::string File = Value();
            if (File.empty()) throw TUsageError(Name + " needs a file name");
            return File;
        };
        auto NoValue = [&] {
            if (Attached) throw TUsageError(Name + " takes no value");
        };

        if (Name == "--help" || Name == "-h") {
            NoValue();
            Options.Action = caHelp;
            return Options;
        } else if (Name == "--version") {
            NoValue();
            Options.Action = caVersion;
            return Options;
        } else if (Name == "-o" || Name == "--output") {
            Options.OutputPath = FileValue();
        } else if (Name == "--preview") {
            Options.PreviewPath = FileValue();
        } else if (Name == "--type") {
            Options.Inputs.WheelTypeIndex = ParseChoice(Name, Value(), wtCustom);
        } else if (Name == "--tracks") {
            Options.Inputs.NumTracksText = Value();
        } else if (Name == "--od") {
            Options.Inputs.ODText = Value();
        } else if (Name == "--id") {
            Options.Inputs.IDText = Value();
        } else if (Name == "--ppi") {
            Options.Inputs.PixInText = Value();
        } else if (Name == "--direction") {
            Options.Inputs.DirectionIndex = ParseChoice(Name, Value(), drIncrCCW);
        } else if (Name == "--negative") {
            NoValue();
            Options.Inputs.Negative = true;
        } else if (Name == "--track") {
            Tracks.push_back(ParseTrackOption(Value()));
        } else if (Name == "--no-code") {
            NoCodes.push_back(ParseRow(Name, Value()));
        } else if (Name.starts_with("-") && Name != "-") {
            throw TUsageError("unknown option " + Name);
        } else {
            throw TUsageError("unexpected argument '" + Name + "'");
        }
    }
    if (Options.OutputPath.empty()) throw TUsageError("no output file: give -o FILE.bmp");

    SetUpTrackRows(Options.Inputs, Tracks, NoCodes);
    return Options;
}

}  // namespace pulsedisc
