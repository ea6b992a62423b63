#include "uCliOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <CLI/CLI.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "uDesignFile.h"
#include "uErrors.h"
#include "uExport.h"
#include "uNumberText.h"
#include "uTrackRows.h"
#include "uWheelCheck.h"
#include "uWheelDesign.h"

namespace pulsedisc {

const char* const CliUsageText =
    "Usage: pulsedisc-cli -o FILE.bmp [options]\n"
    "   or: pulsedisc-cli --save-design FILE [options]\n"
    "   or: pulsedisc-cli --check-image FILE [options]\n"
    "Draws an optical encoder wheel and writes it as a 1-bit BMP or PNG image, an\n"
    "SVG drawing, a PDF document or a DXF drawing, or keeps its entries in a design\n"
    "file as the window's Save Design As does.\n"
    "\n"
    "  -o, --output FILE.bmp  the file to write, its format chosen by its ending:\n"
    "                         .bmp, .png, .svg, .pdf or .dxf in any case; a name\n"
    "                         without an ending is a BMP. Give -o again to write the\n"
    "                         same wheel to several files, all of them or none\n"
    "  --style STYLE          SVG, PDF and DXF: artwork (default) draws the wheel as\n"
    "                         the image shows it, pen strokes included; exact draws\n"
    "                         each filled cell as its exact shape, outlines as\n"
    "                         hairline cut paths\n"
    "  --page PAGE            PDF: fit (default) the wheel and its scale with a\n"
    "                         margin, a4 or letter with the wheel centred\n"
    "  --type TYPE            wheel type, by number or name: 0 unencoded (default),\n"
    "                         1 index (unencoded with index track), 2 quadrature\n"
    "                         (two-track), 3 gray (Gray code), 4 binary, 5 custom\n"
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
    "  --design FILE          start from the entries of a design file (written by\n"
    "                         the window or by --save-design); options after it\n"
    "                         change its entries, options before it are replaced\n"
    "                         by them. A --type or --tracks other than the design's\n"
    "                         starts the track entries afresh, as in the window\n"
    "  --save-design FILE     write the entries, options applied, as a design file:\n"
    "                         with -o only when the wheel is drawn, without -o as\n"
    "                         they stand, checked or not\n"
    "  --check                read the drawn wheel back as its sensors would and print\n"
    "                         the report: each track's cells, duty cycle and narrowest\n"
    "                         runs, the code across the tracks, faults and warnings\n"
    "  --check-json FILE      write the check's report to FILE as JSON\n"
    "  --check-image FILE     check FILE, a BMP or PNG of the wheel at full size, against\n"
    "                         the entries instead of drawing; prints the report (no -o)\n"
    "  --printer-dpi DPI      with a check: warn about runs narrower than two dots of\n"
    "                         a printer of DPI dots per inch\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 written, 1 invalid entries, a design file that cannot be read\n"
    "or output failed (nothing is written then), 2 usage error,\n"
    "3 written (or read) but the wheel does not read back as designed (a check).\n";

namespace {

[[noreturn]] void Refuse(const std::string& Message) {
    RaiseError(TErrorKind::Usage, Message);
}

struct TTrackOption {
    int Row = 0;
    std::string Text;
};

// The options as given, before any of them is checked.
struct TRawOptions {
    std::string Preview, Design, SaveDesign, Type, Tracks, OD, ID, PixIn, Direction;
    std::string CheckJson, CheckImage, PrinterDpi, Style, Page;
    std::vector<std::string> Outputs;
    bool Negative = false, Help = false, Version = false, Check = false;
    std::vector<std::string> TrackEntries, NoCodes;
    std::set<std::string> Given;  // the long names of the options given
};

// The options that take a value.
// clang-format off
constexpr std::array<std::string_view, 18> ValueOptions = {
    "-o",          "--output",    "--preview",     "--type",       "--tracks",
    "--od",        "--id",        "--ppi",         "--direction",  "--track",
    "--no-code",   "--design",    "--save-design", "--check-json", "--check-image",
    "--printer-dpi", "--style",   "--page"};
// clang-format on

// An option's name as the argument spells it: "--od" of "--od=2", "-o" of "-oFILE".
std::string NameOf(const std::string& Arg) {
    if (Arg.starts_with("--")) return Arg.substr(0, Arg.find('='));
    if (Arg.starts_with("-") && Arg.size() > 2) return Arg.substr(0, 2);
    return Arg;
}

// The last of Names that the arguments use, or the first name when none does.
std::string TypedName(const std::vector<std::string>& Args,
                      std::initializer_list<const char*> Names) {
    std::string Found = *Names.begin();
    for (const std::string& Arg : Args)
        for (const char* Name : Names)
            if (NameOf(Arg) == Name) Found = Name;
    return Found;
}

TRawOptions ParseRaw(const std::vector<std::string>& Args) {
    TRawOptions R;
    CLI::App App;
    App.set_help_flag();  // --help is ours, printed as CliUsageText
    App.allow_extras();   // unknown arguments are named below, in our words
    // The next argument is taken whatever it looks like: "--od -1" is a diameter.
    // Given again, the last one counts.
    std::vector<CLI::Option*> Options;
    auto Value = [&](const char* Names, std::string& Target) {
        Options.push_back(
            App.add_option(Names, Target)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));
    };
    Value("--preview", R.Preview);
    Value("--design", R.Design);
    Value("--save-design", R.SaveDesign);
    Value("--type", R.Type);
    Value("--tracks", R.Tracks);
    Value("--od", R.OD);
    Value("--id", R.ID);
    Value("--ppi", R.PixIn);
    Value("--direction", R.Direction);
    Value("--check-json", R.CheckJson);
    Value("--check-image", R.CheckImage);
    Value("--printer-dpi", R.PrinterDpi);
    Value("--style", R.Style);
    Value("--page", R.Page);
    // Each of these takes one value, and every one given counts.
    for (auto [Names, Target] : {std::pair{"-o,--output", &R.Outputs},
                                 {"--track", &R.TrackEntries},
                                 {"--no-code", &R.NoCodes}})
        Options.push_back(
            App.add_option(Names, *Target)->expected(1)->allow_extra_args(false)->take_all());
    auto Flag = [&](const char* Names, bool& Target) {
        App.add_flag(Names, Target)
            ->disable_flag_override()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    Flag("--negative", R.Negative);
    Flag("-h,--help", R.Help);
    Flag("--version", R.Version);
    Flag("--check", R.Check);

    // CLI11 takes the arguments last first. "--od=" is split into "--od" and an
    // empty value, which CLI11 would not take attached.
    std::vector<std::string> Reversed;
    bool TakesValue = false;  // the argument before this one is an option that takes one
    for (const std::string& Arg : Args) {
        const std::string Name = NameOf(Arg);
        const bool IsValueOption =
            !TakesValue &&
            std::find(ValueOptions.begin(), ValueOptions.end(), Name) != ValueOptions.end();
        if (IsValueOption && Name.starts_with("--") && Arg.size() > Name.size()) {
            Reversed.push_back(Name);
            Reversed.push_back(Arg.substr(Name.size() + 1));
            TakesValue = false;
            continue;
        }
        Reversed.push_back(Arg);
        TakesValue = IsValueOption && Arg == Name;
    }
    std::reverse(Reversed.begin(), Reversed.end());
    try {
        App.parse(Reversed);
    } catch (const CLI::ParseError& Error) {
        // A flag given a value, or a value missing at the end of the line.
        for (const std::string& Arg : Args) {
            const std::string Name = NameOf(Arg);
            if (Arg.size() > Name.size() && Arg[Name.size()] == '=' &&
                (Name == "--negative" || Name == "--help" || Name == "--version" ||
                 Name == "--check"))
                Refuse(Name + " takes no value");
        }
        const std::string& Last = Args.back();
        if (std::find(ValueOptions.begin(), ValueOptions.end(), Last) != ValueOptions.end())
            Refuse(Last + " needs a value");
        Refuse(Error.what());
    }
    for (const CLI::Option* Option : Options)
        if (Option->count() > 0) R.Given.insert(Option->get_name());
    if (R.Help || R.Version) return R;
    if (const std::vector<std::string> Extras = App.remaining(); !Extras.empty()) {
        const std::string& First = Extras.front();
        if (First.starts_with("-") && First != "-") Refuse("unknown option " + NameOf(First));
        Refuse("unexpected argument '" + First + "'");
    }
    return R;
}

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
        Refuse(Option + " must be 0 to " + std::to_string(Last) + ", not '" + Text + "'");
    return *Value;
}

int ParseType(const std::string& Text) {
    for (size_t t = 0; t < WheelTypeKeys.size(); ++t)
        if (Text == WheelTypeKeys[t]) return int(t);
    return ParseChoice("--type", Text, wtCustom);
}

int ParseRow(const std::string& Option, const std::string& Text) {
    const std::optional<int> Value = ParseDecimal(Text);
    if (!Value || *Value < 1 || *Value > MaxTracks)
        Refuse(Option + ": the track must be 1 to 8, not '" + Text + "'");
    return *Value;
}

TTrackOption ParseTrackOption(const std::string& Text) {
    const size_t Equals = Text.find('=');
    if (Equals == std::string::npos) Refuse("--track needs K=TEXT, not '" + Text + "'");
    return {ParseRow("--track", Text.substr(0, Equals)), Text.substr(Equals + 1)};
}

std::string TracksText(int n) {
    return std::to_string(n) + (n == 1 ? " track" : " tracks");
}

// The rows as the window sets them up for the wheel type and track count, with the
// user's entries put into the rows the window lets the user edit.
void SetUpTrackRows(TWheelInputs& Inputs, const std::vector<TTrackOption>& Tracks,
                    const std::vector<int>& NoCodes) {
    const std::optional<int32_t> Count = TextToInt(Inputs.NumTracksText);
    const TTrackRows Rows = TrackRowsFor(Inputs.WheelTypeIndex, Count.value_or(0));
    // For a count it cannot use the window shows no rows; validation names the fault.
    if (Rows.TrackCount == 0) return;
    const int n = Rows.TrackCount;
    Inputs.NumTracksText = std::to_string(n);

    for (const int Row : NoCodes) {
        const std::string Option = "--no-code " + std::to_string(Row);
        if (!Rows.BlankTracksAllowed)
            Refuse(Option + ": only unencoded and custom wheels have tracks that can be blank");
        if (Row > n) Refuse(Option + ": the wheel has " + TracksText(n));
        if (Rows.Rows[Row].NoCode != rnOptional)
            Refuse(Option + ": the outer track is always coded");
        Inputs.NoCode[Row] = true;
    }
    for (const TTrackOption& Track : Tracks) {
        const std::string Option = "--track " + std::to_string(Track.Row);
        const TTrackRow& Row = Rows.Rows[Track.Row];
        if (Track.Row > n) Refuse(Option + ": the wheel has " + TracksText(n));
        if (Row.Entry == reFixedCount)
            Refuse(Option + ": the cell counts of Gray and binary wheels are fixed");
        if (Row.Entry == reNone)
            Refuse(Option + ": index and quadrature wheels take their cell count from track 1");
        if (std::find(NoCodes.begin(), NoCodes.end(), Track.Row) != NoCodes.end())
            Refuse(Option + ": the track is also given --no-code");
        Inputs.NoCode[Track.Row] = false;  // a design's tick gives way to the entry
        Inputs.TrackTexts[Track.Row] = Track.Text;
    }
    for (int k = 1; k <= n; ++k)
        if (Rows.Rows[k].Entry == reFixedCount)
            Inputs.TrackTexts[k] = std::string(Rows.Rows[k].FixedText);
}

// The entry options' values, checked.
struct TEntryOptions {
    std::optional<int32_t> Type;
    std::optional<int32_t> Direction;
    std::vector<TTrackOption> Tracks;
    std::vector<int> NoCodes;
};

TEntryOptions ParseEntryOptions(const TRawOptions& R) {
    auto Given = [&](const char* Name) { return R.Given.count(Name) > 0; };
    TEntryOptions E;
    if (Given("--type")) E.Type = ParseType(R.Type);
    if (Given("--direction")) E.Direction = ParseChoice("--direction", R.Direction, drIncrCCW);
    for (const std::string& Entry : R.TrackEntries)
        E.Tracks.push_back(ParseTrackOption(Entry));
    for (const std::string& Row : R.NoCodes)
        E.NoCodes.push_back(ParseRow("--no-code", Row));
    return E;
}

// Where the arguments after the last --design start (its value included), or
// nothing when no --design is given. A "--design" that is another option's
// value is no option.
std::optional<size_t> AfterLastDesign(const std::vector<std::string>& Args) {
    std::optional<size_t> After;
    bool TakesValue = false;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string Name = NameOf(Args[i]);
        const bool IsValueOption =
            !TakesValue &&
            std::find(ValueOptions.begin(), ValueOptions.end(), Name) != ValueOptions.end();
        if (IsValueOption && Name == "--design")
            After = std::min(Args.size(), Args[i] == Name ? i + 2 : i + 1);
        TakesValue = IsValueOption && Args[i] == Name;
    }
    return After;
}

// The entry options over Inputs, each given one replacing its entry. Over a
// design, a wheel type or track count other than the design's starts the rows
// afresh, as choosing them does in the window.
void ApplyEntryOptions(TWheelInputs& Inputs, const TRawOptions& R, const TEntryOptions& E,
                       bool OverDesign) {
    auto Given = [&](const char* Name) { return R.Given.count(Name) > 0; };
    const TWheelInputs Design = Inputs;
    if (E.Type) Inputs.WheelTypeIndex = *E.Type;
    if (Given("--tracks")) Inputs.NumTracksText = R.Tracks;
    if (Given("--od")) Inputs.ODText = R.OD;
    if (Given("--id")) Inputs.IDText = R.ID;
    if (Given("--ppi")) Inputs.PixInText = R.PixIn;
    if (E.Direction) Inputs.DirectionIndex = *E.Direction;
    Inputs.Negative = R.Negative || (OverDesign && Design.Negative);
    if (OverDesign && (Inputs.WheelTypeIndex != Design.WheelTypeIndex ||
                       TextToInt(Inputs.NumTracksText) != TextToInt(Design.NumTracksText))) {
        Inputs.TrackTexts = {};
        Inputs.NoCode = {};
    }
}

// A check of the image drawn, or of one read instead of drawing.
void ParseCheckOptions(const TRawOptions& R, TCliOptions& Options) {
    auto Given = [&](const char* Name) { return R.Given.count(Name) > 0; };
    for (const auto& [Name, Value] :
         {std::pair{"--check-json", &R.CheckJson}, {"--check-image", &R.CheckImage}})
        if (Given(Name) && Value->empty()) Refuse(std::string(Name) + " needs a file name");
    Options.CheckJsonPath = R.CheckJson;
    Options.CheckImagePath = R.CheckImage;
    // An image checked is reported as a drawn one with --check.
    Options.CheckText = R.Check || Given("--check-image");
    if (Given("--check-image") && (Given("--output") || Given("--preview")))
        Refuse("--check-image checks a file instead of drawing one: give no -o or --preview");
    if (Given("--printer-dpi")) {
        if (!Options.Checks())
            Refuse("--printer-dpi is for the check: give --check, --check-json or --check-image");
        const std::optional<int> Dpi = ParseDecimal(R.PrinterDpi);
        if (!Dpi || *Dpi < 1 || *Dpi > MaxPrinterDpi)
            Refuse("--printer-dpi must be 1 to " + std::to_string(MaxPrinterDpi) + ", not '" +
                   R.PrinterDpi + "'");
        Options.PrinterDpi = *Dpi;
    }
}

// The files -o names, each with its format, style and page.
std::vector<TExport> ParseExports(const TRawOptions& R) {
    auto Given = [&](const char* Name) { return R.Given.count(Name) > 0; };
    std::optional<TExportStyle> Style;
    std::optional<TPdfPage> Page;
    if (Given("--style") && !(Style = ExportStyleNamed(R.Style)))
        Refuse("--style must be artwork or exact, not '" + R.Style + "'");
    if (Given("--page") && !(Page = PdfPageNamed(R.Page)))
        Refuse("--page must be fit, a4 or letter, not '" + R.Page + "'");
    const std::vector<std::filesystem::path> Paths(R.Outputs.begin(), R.Outputs.end());
    return ExportRequests(Paths, Style, Page);
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& Args) {
    const TRawOptions R = ParseRaw(Args);
    TCliOptions Options;
    if (R.Help || R.Version) {
        Options.Action = R.Help ? caHelp : caVersion;
        return Options;
    }
    auto Given = [&](const char* Name) { return R.Given.count(Name) > 0; };
    const bool OutputGiven = Given("--output");
    for (const std::string& Output : R.Outputs)
        if (Output.empty()) Refuse(TypedName(Args, {"-o", "--output"}) + " needs a file name");
    if (Given("--preview") && R.Preview.empty()) Refuse("--preview needs a file name");
    if (Given("--design") && R.Design.empty()) Refuse("--design needs a file name");
    if (Given("--save-design") && R.SaveDesign.empty()) Refuse("--save-design needs a file name");
    Options.PreviewPath = R.Preview;
    Options.SaveDesignPath = R.SaveDesign;

    // Every value is checked, also of options a later design replaces; the
    // entries come from the options after the last design, over it.
    const std::optional<size_t> After = AfterLastDesign(Args);
    const TEntryOptions AllEntries = ParseEntryOptions(R);
    const TRawOptions Later =
        After
            ? ParseRaw(std::vector<std::string>(Args.begin() + std::ptrdiff_t(*After), Args.end()))
            : R;
    const TEntryOptions Entries = After ? ParseEntryOptions(Later) : AllEntries;
    // Images need -o; a design alone may be written without one, and an image
    // checked instead of drawn needs none.
    ParseCheckOptions(R, Options);
    if (!OutputGiven && Options.CheckImagePath.empty() &&
        (!Given("--save-design") || Given("--preview")))
        Refuse("no output file: give -o FILE.bmp");
    Options.Outputs = ParseExports(R);

    TWheelInputs& Inputs = Options.Inputs;
    if (After) Inputs = InputsInRows(ReadDesignFile(R.Design));
    ApplyEntryOptions(Inputs, Later, Entries, After.has_value());
    SetUpTrackRows(Inputs, Entries.Tracks, Entries.NoCodes);
    if (After) Inputs = InputsInRows(Inputs);
    return Options;
}

}  // namespace pulsedisc
