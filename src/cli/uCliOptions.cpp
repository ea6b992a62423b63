#include "uCliOptions.h"

#include <algorithm>
#include <charconv>
#include <CLI/CLI.hpp>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "uErrors.h"
#include "uScanCheck.h"
#include "uStgcCodes.h"
#include "uWheelCheck.h"
#include "uWheelDesign.h"

namespace pulsedisc {

namespace {

// The request as the options are taken, in the order given.
struct TParse {
    TCliRequest Request;
    std::vector<std::filesystem::path> OutputPaths;
    std::optional<TExportStyle> Style;
    std::optional<TPdfPage> Page;
    bool StgcGiven = false;  // --stgc K with K sensors, since the last --design
};

// An option as given: its name as typed ("-o" or "--output") and its value.
struct TGiven {
    const std::string& Name;
    const std::string& Value;
};

// What an option given again does.
enum class TGivenAgain {
    Replaces,  // only the last one given is taken
    Adds,      // each one given is taken: -o, --track, --no-code
};

// One option of the command line.
struct TCliOption {
    std::string_view Names;      // as CLI11 takes them, the short one first: "-o,--output"
    std::string_view ValueName;  // its value in the usage text; empty for a flag
    std::string_view Help;       // its lines in the usage text
    // How it applies: called in the order the options are given.
    void (*Take)(TParse&, const TGiven&) = nullptr;
    TGivenAgain Again = TGivenAgain::Replaces;
    // Help and the version are asked for instead of a run, whatever else is given.
    TCliAction Action = TCliAction::Render;
};

std::optional<int> ParseDecimal(const std::string& Text) {
    int Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
    if (Error != std::errc() || Ptr != End || Text.empty()) return std::nullopt;
    return Value;
}

int ParseChoice(const TGiven& Given, int Last) {
    const std::optional<int> Value = ParseDecimal(Given.Value);
    if (!Value || *Value < 0 || *Value > Last)
        RaiseError(TErrorKind::Usage, Given.Name + " must be 0 to " + std::to_string(Last) +
                                          ", not '" + Given.Value + "'");
    return *Value;
}

int ParseType(const TGiven& Given) {
    for (size_t t = 0; t < WheelTypeKeys.size(); ++t)
        if (Given.Value == WheelTypeKeys[t]) return int(t);
    return ParseChoice(Given, wtCustom);
}

int ParseRow(const std::string& Option, const std::string& Text) {
    const std::optional<int> Value = ParseDecimal(Text);
    if (!Value || *Value < 1 || *Value > MaxTracks)
        RaiseError(TErrorKind::Usage, Option + ": the track must be 1 to 8, not '" + Text + "'");
    return *Value;
}

TTrackOption ParseTrackOption(const TGiven& Given) {
    const size_t Equals = Given.Value.find('=');
    if (Equals == std::string::npos)
        RaiseError(TErrorKind::Usage, Given.Name + " needs K=TEXT, not '" + Given.Value + "'");
    return {ParseRow(Given.Name, Given.Value.substr(0, Equals)), Given.Value.substr(Equals + 1)};
}

int32_t ParsePrinterDpi(const TGiven& Given) {
    const std::optional<int> Dpi = ParseDecimal(Given.Value);
    if (!Dpi || *Dpi < 1 || *Dpi > MaxPrinterDpi)
        RaiseError(TErrorKind::Usage, Given.Name + " must be 1 to " +
                                          std::to_string(MaxPrinterDpi) + ", not '" + Given.Value +
                                          "'");
    return *Dpi;
}

// A whole number from Least to Most, or a usage fault naming the option.
int32_t ParseWhole(const TGiven& Given, int32_t Least, int32_t Most) {
    const std::optional<int> Value = ParseDecimal(Given.Value);
    if (!Value || *Value < Least || *Value > Most)
        RaiseError(TErrorKind::Usage, Given.Name + " must be " + std::to_string(Least) + " to " +
                                          std::to_string(Most) + ", not '" + Given.Value + "'");
    return *Value;
}

// One of the choices Named knows by name: ExportStyleNamed, PdfPageNamed.
template <typename T>
T ParseNamed(const TGiven& Given, std::optional<T> (*Named)(std::string_view),
             const char* Choices) {
    const std::optional<T> Value = Named(Given.Value);
    if (!Value)
        RaiseError(TErrorKind::Usage,
                   Given.Name + " must be " + Choices + ", not '" + Given.Value + "'");
    return *Value;
}

// Micrometres from Min to Max, as a decimal number.
// A length in Unit ("micrometres") from Min to Max.
double ParseLength(const TGiven& Given, double Min, double Max, std::string_view Unit) {
    double Value = 0;
    const char* End = Given.Value.data() + Given.Value.size();
    const auto [Ptr, Error] = std::from_chars(Given.Value.data(), End, Value);
    if (Given.Value.empty() || Error != std::errc() || Ptr != End || !std::isfinite(Value) ||
        Value < Min || Value > Max)
        RaiseError(TErrorKind::Usage, Given.Name + " must be " + std::string(Unit) + " from " +
                                          std::to_string(int(Min)) + " to " +
                                          std::to_string(int(Max)) + ", not '" + Given.Value + "'");
    return Value;
}

double ParseMicrons(const TGiven& Given, double Min, double Max) {
    return ParseLength(Given, Min, Max, "micrometres");
}

std::filesystem::path FileName(const TGiven& Given) {
    if (Given.Value.empty()) RaiseError(TErrorKind::Usage, Given.Name + " needs a file name");
    return Given.Value;
}

template <typename T>
void SetEntry(TEntryOptions& Entries, T TWheelInputs::*Field, T Value) {
    Entries.Values.*Field = std::move(Value);
    if (std::find(Entries.Given.begin(), Entries.Given.end(), TEntryField(Field)) ==
        Entries.Given.end())
        Entries.Given.push_back(Field);
}

template <typename T>
void SetArtwork(TEntryOptions& Entries, T TArtworkOptions::*Field, T Value) {
    Entries.Values.Artwork.*Field = Value;
    if (std::find(Entries.Given.begin(), Entries.Given.end(), TEntryField(Field)) ==
        Entries.Given.end())
        Entries.Given.push_back(Field);
}

// A slotted disc's rim, hub ring or bridge, in millimetres.
template <double TArtworkOptions::*Field>
void TakeSlotMaterial(TParse& P, const TGiven& G) {
    SetArtwork(P.Request.Entries, Field, ParseLength(G, 0, MaxSlotMaterialMm, "millimetres"));
}

// An entry box's text, taken as typed: validation judges it as the window's.
template <std::string TWheelInputs::*Field>
void TakeText(TParse& Parse, const TGiven& Given) {
    SetEntry(Parse.Request.Entries, Field, Given.Value);
}

// A tick box the flag ticks.
template <bool TWheelInputs::*Field>
void TakeFlag(TParse& Parse, const TGiven&) {
    SetEntry(Parse.Request.Entries, Field, true);
}

// --stgc K: the table's code for K sensors in track 1 of a custom wheel; 0
// takes the sensors away and leaves the tracks as they are.
void TakeStgc(TParse& Parse, const TGiven& Given) {
    const std::optional<int> Sensors = ParseDecimal(Given.Value);
    const TStgcCode* Code = Sensors ? StgcCodeFor(*Sensors) : nullptr;
    if (!Sensors || (*Sensors != 0 && Code == nullptr))
        RaiseError(TErrorKind::Usage, Given.Name + " must be 0 or " +
                                          std::to_string(MinStgcTableHeads) + " to " +
                                          std::to_string(MaxStgcTableHeads) + ", not '" +
                                          Given.Value + "'");
    TEntryOptions& Entries = Parse.Request.Entries;
    SetEntry<int32_t>(Entries, &TWheelInputs::Sensors, *Sensors);
    if (Code == nullptr) return;
    if (std::find(Entries.Given.begin(), Entries.Given.end(),
                  TEntryField(&TWheelInputs::WheelTypeIndex)) == Entries.Given.end())
        SetEntry<int32_t>(Entries, &TWheelInputs::WheelTypeIndex, wtCustom);
    Entries.Tracks.push_back({1, std::string(Code->Cells)});
    Parse.StgcGiven = true;
}

// Every option, in the order of the usage text. Adding one is adding its line
// here, and the code that uses its value.
// clang-format off
const TCliOption CliOptions[] = {
    {"-o,--output", "FILE.bmp",
     "the file to write, its format chosen by its ending:\n"
     ".bmp, .png, .svg, .pdf or .dxf in any case; a name\n"
     "without an ending is a BMP. Give -o again to write the\n"
     "same wheel to several files, all of them or none",
     [](TParse& P, const TGiven& G) { P.OutputPaths.push_back(FileName(G)); },
     TGivenAgain::Adds},
    {"--style", "STYLE",
     "artwork (default) draws the wheel as the window shows\n"
     "it, pen strokes included; exact draws each filled cell\n"
     "as its exact shape (in an image every pixel whose\n"
     "centre lies inside it), the outer circle and the hub as\n"
     "outlines for cutting. The check reads the wheel in it",
     [](TParse& P, const TGiven& G) {
         P.Style = ParseNamed(G, ExportStyleNamed, "artwork or exact");
         SetArtwork(P.Request.Entries, &TArtworkOptions::Style, *P.Style);
     }},
    {"--edge-offset", "MICRONS",
     "exact style: move both edges of every run of filled\n"
     "cells outward by MICRONS, square to the edge (negative:\n"
     "inward), to make up for a process that grows or\n"
     "shrinks them (default 0)",
     [](TParse& P, const TGiven& G) {
         SetArtwork(P.Request.Entries, &TArtworkOptions::EdgeOffsetMicrons,
                    ParseMicrons(G, -MaxEdgeOffsetMicrons, MaxEdgeOffsetMicrons));
     }},
    {"--kerf", "MICRONS",
     "exact style, SVG, PDF and DXF: the width the laser\n"
     "cuts away; the outer circle moves out and the hub hole\n"
     "in by half of it, so that the part comes out at its\n"
     "designed size (default 0)",
     [](TParse& P, const TGiven& G) {
         SetArtwork(P.Request.Entries, &TArtworkOptions::KerfMicrons,
                    ParseMicrons(G, 0, MaxKerfMicrons));
     }},
    {"--min-feature", "MM",
     "SVG, PDF and DXF: warn of each track whose cells or\n"
     "gaps are narrower than MM millimetres at its inner\n"
     "edge, the finest the workshop makes; the file is still\n"
     "written, but a slotted disc is refused (default 0.2,\n"
     "0 for no warning)",
     [](TParse& P, const TGiven& G) {
         SetArtwork(P.Request.Entries, &TArtworkOptions::MinFeatureMm,
                    ParseLength(G, 0, MaxMinFeatureMm, "millimetres"));
     }},
    {"--slotted", "",
     "exact style: draw the wheel as a disc to cut from\n"
     "sheet, the light passing through slots where the cells\n"
     "are clear (filled on a negative); SVG, PDF and DXF\n"
     "have each slot as a cut path half the kerf inside it,\n"
     "images show the part black and the slots clear",
     [](TParse& P, const TGiven&) { SetArtwork(P.Request.Entries, &TArtworkOptions::Slotted, true); }},
    {"--rim", "MM",
     "slotted: the solid rim kept outside the slots of\n"
     "track 1, inside the outer circle (default 2)",
     TakeSlotMaterial<&TArtworkOptions::RimMm>},
    {"--hub-ring", "MM",
     "slotted: the ring of material kept round the hub\n"
     "hole, inside the slots of the innermost track\n"
     "(default 2)",
     TakeSlotMaterial<&TArtworkOptions::HubRingMm>},
    {"--bridge", "MM",
     "slotted: the material kept between the slots of\n"
     "neighbouring tracks (default 1)",
     TakeSlotMaterial<&TArtworkOptions::BridgeMm>},
    {"--mirror", "",
     "every output drawn left for right, for printing on the\n"
     "emulsion side of a film; the check reads it flipped back",
     [](TParse& P, const TGiven&) { SetArtwork(P.Request.Entries, &TArtworkOptions::Mirror, true); }},
    {"--label", "TEXT",
     "SVG, PDF and DXF: engrave TEXT on the hub ring or the\n"
     "rim of a slotted disc, or below the disc, on the marks\n"
     "layer: at most 40 letters, digits, punctuation marks and\n"
     "spaces",
     [](TParse& P, const TGiven& G) {
         if (const std::optional<std::string> Fault = LabelFault(G.Value))
             RaiseError(TErrorKind::Usage, G.Name + ": " + *Fault + ", not '" + G.Value + "'");
         SetArtwork(P.Request.Entries, &TArtworkOptions::Label, G.Value);
     }},
    {"--page", "PAGE",
     "PDF: fit (default) the wheel and its scale with a\n"
     "margin, a4 or letter with the wheel centred",
     [](TParse& P, const TGiven& G) { P.Page = ParseNamed(G, PdfPageNamed, "fit, a4 or letter"); }},
    {"--type", "TYPE",
     "wheel type, by number or name: 0 unencoded (default),\n"
     "1 index (unencoded with index track), 2 quadrature\n"
     "(two-track), 3 gray (Gray code), 4 binary, 5 custom",
     [](TParse& P, const TGiven& G) {
         SetEntry<int32_t>(P.Request.Entries, &TWheelInputs::WheelTypeIndex, ParseType(G));
     }},
    {"--tracks", "TEXT", "number of tracks, 1 to 8 (default 1)",
     TakeText<&TWheelInputs::NumTracksText>},
    {"--od", "TEXT", "outer diameter in inches (default 2.0)", TakeText<&TWheelInputs::ODText>},
    {"--id", "TEXT", "inner diameter in inches (default 0.5)", TakeText<&TWheelInputs::IDText>},
    {"--ppi", "TEXT", "pixels per inch (default 1200)", TakeText<&TWheelInputs::PixInText>},
    {"--direction", "N",
     "Gray and binary codes increase 0 clockwise (default),\n"
     "1 counter-clockwise",
     [](TParse& P, const TGiven& G) {
         SetEntry<int32_t>(P.Request.Entries, &TWheelInputs::DirectionIndex, ParseChoice(G, drIncrCCW));
     }},
    {"--negative", "", "draw a negative image", TakeFlag<&TWheelInputs::Negative>},
    {"--track", "K=TEXT",
     "the entry of track K, 1 being the outermost: a cell\n"
     "count, or for a custom wheel a string of 1 (filled)\n"
     "and 0 (clear) cells",
     [](TParse& P, const TGiven& G) { P.Request.Entries.Tracks.push_back(ParseTrackOption(G)); },
     TGivenAgain::Adds},
    {"--no-code", "K", "leave track K blank (unencoded and custom wheels, K >= 2)",
     [](TParse& P, const TGiven& G) { P.Request.Entries.NoCodes.push_back(ParseRow(G.Name, G.Value)); },
     TGivenAgain::Adds},
    {"--stgc", "K",
     "a single-track Gray code wheel, absolute from one track:\n"
     "track 1 holds the longest code known for K sensors, 2\n"
     "to 9 (5 read 30 positions, 7 read 126), the wheel is\n"
     "custom, the other tracks are free, and every output\n"
     "marks where the sensors go; 0 takes the sensors away",
     TakeStgc},
    {"--stgc-table", "FILE",
     "write the decode table of the wheel's single-track Gray\n"
     "code as CSV: word,value,position, one row a word",
     [](TParse& P, const TGiven& G) { P.Request.StgcTablePath = FileName(G); }},
    {"--preview", "FILE.bmp", "also write the 144 x 144 preview",
     [](TParse& P, const TGiven& G) { P.Request.PreviewPath = FileName(G); }},
    {"--design", "FILE",
     "start from the entries of a design file (written by\n"
     "the window or by --save-design); options after it\n"
     "change its entries, options before it are replaced\n"
     "by them. A --type or --tracks other than the design's\n"
     "starts the track entries afresh, as in the window",
     [](TParse& P, const TGiven& G) {
         P.Request.DesignPath = FileName(G);
         P.Request.Entries = {};  // the design's entries replace those given before it
         P.StgcGiven = false;
     }},
    {"--save-design", "FILE",
     "write the entries, options applied, as a design file:\n"
     "with -o or a check only when the wheel is drawn,\n"
     "without them as they stand, checked or not",
     [](TParse& P, const TGiven& G) { P.Request.SaveDesignPath = FileName(G); }},
    {"--check", "",
     "read the drawn wheel back as its sensors would and print\n"
     "the report: each track's cells, duty cycle and narrowest\n"
     "runs, the code across the tracks, faults and warnings",
     [](TParse& P, const TGiven&) { P.Request.CheckText = true; }},
    {"--check-json", "FILE", "write the check's report to FILE as JSON",
     [](TParse& P, const TGiven& G) { P.Request.CheckJsonPath = FileName(G); }},
    {"--check-image", "FILE",
     "check FILE, a BMP or PNG of the wheel at full size, against\n"
     "the entries instead of drawing; prints the report (no -o)",
     [](TParse& P, const TGiven& G) {
         P.Request.CheckImagePath = FileName(G);
         P.Request.CheckText = true;  // reported as a drawn wheel is with --check
     }},
    {"--printer-dpi", "DPI",
     "with a check: warn about runs narrower than two dots of\n"
     "a printer of DPI dots per inch",
     [](TParse& P, const TGiven& G) { P.Request.PrinterDpi = ParsePrinterDpi(G); }},
    {"--scan-dpi", "DPI",
     "with --check-image: FILE is a scan made at DPI dots per\n"
     "inch; its scale is taken from DPI rather than from the\n"
     "file's own resolution or the wheel's outer ring",
     [](TParse& P, const TGiven& G) {
         P.Request.ScanDpi = ParseWhole(G, int32_t(MinScanDpi), int32_t(MaxScanDpi));
     }},
    {"--threshold", "N",
     "with --check-image: FILE is a scan whose grey levels up to\n"
     "N (0 to 255) are dark, above N light (default: found by\n"
     "Otsu's method)",
     [](TParse& P, const TGiven& G) { P.Request.Threshold = ParseWhole(G, 0, MaxThreshold); }},
    {"-h,--help", "", "show this help and exit", nullptr, TGivenAgain::Replaces, TCliAction::Help},
    {"--version", "", "show the version and exit", nullptr, TGivenAgain::Replaces, TCliAction::Version},
};
// clang-format on

constexpr std::string_view UsageHead =
    "Usage: pulsedisc-cli -o FILE.bmp [options]\n"
    "   or: pulsedisc-cli --save-design FILE [options]\n"
    "   or: pulsedisc-cli --check-image FILE [options]\n"
    "Draws an optical encoder wheel and writes it as a 1-bit BMP or PNG image, an\n"
    "SVG drawing, a PDF document or a DXF drawing, or keeps its entries in a design\n"
    "file as the window's Save Design As does.\n"
    "\n";

constexpr std::string_view UsageTail =
    "\n"
    "Exit status: 0 written, 1 invalid entries, a design file that cannot be read\n"
    "or output failed (nothing is written then), 2 usage error,\n"
    "3 written (or read) but the wheel does not read back as designed (a check).\n";

// The column at which the usage text starts each option's help.
constexpr size_t HelpColumn = 25;

std::vector<std::string> NamesOf(const TCliOption& Option) {
    std::vector<std::string> Names;
    for (std::string_view Rest = Option.Names; !Rest.empty();) {
        const size_t Comma = std::min(Rest.find(','), Rest.size());
        Names.emplace_back(Rest.substr(0, Comma));
        Rest.remove_prefix(std::min(Comma + 1, Rest.size()));
    }
    return Names;
}

std::string MakeUsageText() {
    std::string Text(UsageHead);
    for (const TCliOption& Option : CliOptions) {
        std::string Line = "  ";
        for (const std::string& Name : NamesOf(Option))
            Line += (Line.size() > 2 ? ", " : "") + Name;
        if (!Option.ValueName.empty()) Line += " " + std::string(Option.ValueName);
        // Names too long to leave two spaces before the help have it on the next line.
        Line += Line.size() + 2 <= HelpColumn ? std::string(HelpColumn - Line.size(), ' ')
                                              : "\n" + std::string(HelpColumn, ' ');
        for (const char C : Option.Help)
            Line += C == '\n' ? "\n" + std::string(HelpColumn, ' ') : std::string(1, C);
        Text += Line + "\n";
    }
    return Text + std::string(UsageTail);
}

// One option given: the table's, with the name it was given by and its value.
struct TOptionGiven {
    const TCliOption* Option;
    std::string Name;
    std::string Value;
};

// CLI11 reads "--od=" as "--od" alone and takes the next argument as its
// value; here it is an empty value, so it is given apart: "--od", "". An
// argument that is the value of the option before it stays as it is.
std::vector<std::string> EmptyValuesApart(const CLI::App& App,
                                          const std::vector<std::string>& Args) {
    auto TakesValue = [&](const std::string& Name) {
        const CLI::Option* Option = App.get_option_no_throw(Name);
        return Option != nullptr && Option->get_items_expected_max() > 0;
    };
    std::vector<std::string> Apart;
    bool IsValue = false;  // Arg is the value of the option before it
    for (const std::string& Arg : Args) {
        if (!IsValue && Arg.starts_with("--") && Arg.ends_with('=') &&
            TakesValue(Arg.substr(0, Arg.size() - 1))) {
            Apart.push_back(Arg.substr(0, Arg.size() - 1));
            Apart.emplace_back();
            continue;
        }
        Apart.push_back(Arg);
        IsValue = !IsValue && TakesValue(Arg);
    }
    return Apart;
}

// The command line as CLI11 reads it.
struct TReadOptions {
    std::vector<TOptionGiven> Given;   // the options of the table, in their order
    std::vector<std::string> Unknown;  // the other arguments
};

// Every option takes the next argument as its value whatever it looks like
// ("--od -1" is a diameter), and each time an option is given counts.
TReadOptions ReadOptions(const std::vector<std::string>& Args) {
    CLI::App App;
    App.set_help_flag();  // --help is an option of the table, its text ours
    App.allow_extras();   // arguments it does not know are named in our words
    // Each name on its own, so that a message names the option as it was typed.
    std::map<const CLI::Option*, std::pair<const TCliOption*, std::string>> Names;
    for (const TCliOption& Option : CliOptions)
        for (const std::string& Name : NamesOf(Option)) {
            const CLI::Option* Registered =
                Option.ValueName.empty()
                    ? App.add_flag(Name)
                    : App.add_option(Name)->expected(1)->allow_extra_args(false)->take_all();
            Names[Registered] = {&Option, Name};
        }

    std::vector<std::string> Reversed = EmptyValuesApart(App, Args);
    const std::string Last = Reversed.empty() ? "" : Reversed.back();
    std::reverse(Reversed.begin(), Reversed.end());  // CLI11 takes them last first
    try {
        App.parse(Reversed);
    } catch (const CLI::ArgumentMismatch& Error) {
        // Only the last argument can be an option without its value.
        if (const CLI::Option* Option = App.get_option_no_throw(Last);
            Option != nullptr && Option->get_items_expected_max() > 0)
            RaiseError(TErrorKind::Usage, Last + " needs a value");
        RaiseError(TErrorKind::Usage, Error.what());
    } catch (const CLI::ParseError& Error) {
        RaiseError(TErrorKind::Usage, Error.what());
    }

    TReadOptions Read;
    std::map<const CLI::Option*, size_t> Taken;  // of each option's values
    for (const CLI::Option* Registered : App.parse_order()) {
        const auto& [Option, Name] = Names.at(Registered);
        Read.Given.push_back({Option, Name, Registered->results().at(Taken[Registered]++)});
    }
    Read.Unknown = App.remaining();
    return Read;
}

// What is said of an argument that is no option of the table.
std::string UnknownText(const std::string& Argument) {
    if (Argument.starts_with("--"))
        return "unknown option " + Argument.substr(0, Argument.find('='));
    if (Argument.starts_with("-") && Argument.size() > 1)
        return "unknown option " + Argument.substr(0, 2);
    return "unexpected argument '" + Argument + "'";
}

// The rules between options, once each is taken.
void CheckTogether(TParse& Parse) {
    TCliRequest& Request = Parse.Request;
    if (Parse.StgcGiven) {
        const TEntryOptions& Entries = Request.Entries;
        if (Entries.Values.WheelTypeIndex != wtCustom)
            RaiseError(TErrorKind::Usage,
                       "--stgc makes a custom wheel; --type asks for another");
        if (std::count_if(Entries.Tracks.begin(), Entries.Tracks.end(),
                          [](const TTrackOption& T) { return T.Row == 1; }) > 1)
            RaiseError(TErrorKind::Usage, "--track 1: track 1 holds the code of --stgc");
    }
    if (!Request.CheckImagePath.empty() &&
        (!Parse.OutputPaths.empty() || !Request.PreviewPath.empty()))
        RaiseError(TErrorKind::Usage,
                   "--check-image checks a file instead of drawing one: give no -o or --preview");
    if (Request.ScanDpi != 0 && Request.CheckImagePath.empty())
        RaiseError(TErrorKind::Usage, "--scan-dpi is for a scan: give --check-image FILE");
    if (Request.Threshold && Request.CheckImagePath.empty())
        RaiseError(TErrorKind::Usage, "--threshold is for a scan: give --check-image FILE");
    if (Request.PrinterDpi != 0 && !Request.Checks())
        RaiseError(TErrorKind::Usage,
                   "--printer-dpi is for the check: give --check, --check-json or --check-image");
    // Images need -o; a design or a decode table alone may be written without
    // one (a design also checked, the wheel drawn for the check alone), and an
    // image checked instead of drawn needs none.
    if (Parse.OutputPaths.empty() && Request.CheckImagePath.empty() &&
        ((Request.SaveDesignPath.empty() && Request.StgcTablePath.empty()) ||
         !Request.PreviewPath.empty()))
        RaiseError(TErrorKind::Usage, "no output file: give -o FILE.bmp");

    Request.Outputs = ExportRequests(Parse.OutputPaths, {}, Parse.Page);
    // Over a design the options are settled once it is read.
    if (Request.DesignPath.empty()) SettleArtwork(Request, Request.Entries.Values.Artwork);
    // The check reads the wheel in the style given, with or without a file,
    // and a design saved keeps it.
    const std::optional<TExportStyle> StyleForFiles =
        Request.Checks() || !Request.SaveDesignPath.empty() ? std::nullopt : Parse.Style;
    if (const std::optional<TExportChoiceKind> Unused =
            UnusedChoice(Request.Outputs, StyleForFiles, Parse.Page)) {
        const std::string Option = *Unused == TExportChoiceKind::Style
                                       ? "--style is for the files of -o"
                                       : "--page is for PDF files";
        RaiseError(TErrorKind::Usage,
                   Option + (Parse.OutputPaths.size() == 1
                                 ? ", not for " + Parse.OutputPaths.front().string()
                                 : ", and no file given is one"));
    }
}

}  // namespace

TCliRequest ParseCliOptions(const std::vector<std::string>& Args) {
    const TReadOptions Read = ReadOptions(Args);
    // CLI11 gives a flag the value "true", or the one attached: "--check=yes".
    for (const TOptionGiven& Option : Read.Given)
        if (Option.Option->ValueName.empty() && Option.Value != "true")
            RaiseError(TErrorKind::Usage, Option.Name + " takes no value");
    // Help, before the version as the table has them, whatever else is given.
    for (const TCliOption& Option : CliOptions)
        if (Option.Action != TCliAction::Render &&
            std::any_of(Read.Given.begin(), Read.Given.end(),
                        [&](const TOptionGiven& G) { return G.Option == &Option; })) {
            TCliRequest Request;
            Request.Action = Option.Action;
            return Request;
        }
    // What cannot be understood at all before the values of what can.
    if (!Read.Unknown.empty()) RaiseError(TErrorKind::Usage, UnknownText(Read.Unknown.front()));

    // In the order given, so that a --design replaces the entries before it; of
    // an option that replaces itself only the last is taken, and its value
    // judged, wherever it stands.
    std::map<const TCliOption*, const TOptionGiven*> Last;
    for (const TOptionGiven& Option : Read.Given)
        Last[Option.Option] = &Option;
    TParse Parse;
    for (const TOptionGiven& Option : Read.Given)
        if (Option.Option->Again == TGivenAgain::Adds || Last.at(Option.Option) == &Option)
            Option.Option->Take(Parse, {Option.Name, Option.Value});
    CheckTogether(Parse);
    return Parse.Request;
}

void SettleArtwork(TCliRequest& Request, const TArtworkOptions& Artwork) {
    const bool Exact = Artwork.Style == TExportStyle::Exact;
    if (Artwork.EdgeOffsetMicrons != 0 && !Exact)
        RaiseError(TErrorKind::Usage, "--edge-offset is for the exact style: give --style exact");
    if (Artwork.KerfMicrons != 0 && !Exact)
        RaiseError(TErrorKind::Usage, "--kerf is for the exact style: give --style exact");
    if (Artwork.Slotted && !Exact)
        RaiseError(TErrorKind::Usage, "--slotted is for the exact style: give --style exact");
    const std::vector<TEntryField>& Given = Request.Entries.Given;
    // The slotted disc's material means nothing without its slots.
    for (const auto& [Field, Name] : {std::pair{&TArtworkOptions::RimMm, "--rim"},
                                      {&TArtworkOptions::HubRingMm, "--hub-ring"},
                                      {&TArtworkOptions::BridgeMm, "--bridge"}})
        if (!Artwork.Slotted &&
            std::find(Given.begin(), Given.end(), TEntryField(Field)) != Given.end())
            RaiseError(TErrorKind::Usage,
                       std::string(Name) + " is for a slotted disc: give --slotted");
    const bool KerfGiven = std::find(Given.begin(), Given.end(),
                                     TEntryField(&TArtworkOptions::KerfMicrons)) != Given.end();
    // A design's kerf goes to the files that take it; one given is for them,
    // or for the design saved.
    if (KerfGiven && Artwork.KerfMicrons != 0 && Request.SaveDesignPath.empty() &&
        std::none_of(Request.Outputs.begin(), Request.Outputs.end(),
                     [](const TExport& E) { return TakesKerf(E.Format); }))
        RaiseError(
            TErrorKind::Usage,
            "--kerf is for SVG, PDF and DXF files" +
                (Request.Outputs.size() == 1 ? ", not for " + Request.Outputs.front().Path.string()
                                             : std::string(", and no file given is one")));
    const bool LabelGiven = std::find(Given.begin(), Given.end(),
                                      TEntryField(&TArtworkOptions::Label)) != Given.end();
    if (LabelGiven && !Artwork.Label.empty() && Request.SaveDesignPath.empty() &&
        std::none_of(Request.Outputs.begin(), Request.Outputs.end(),
                     [](const TExport& E) { return TakesLabel(E.Format); }))
        RaiseError(
            TErrorKind::Usage,
            "--label is for SVG, PDF and DXF files" +
                (Request.Outputs.size() == 1 ? ", not for " + Request.Outputs.front().Path.string()
                                             : std::string(", and no file given is one")));
    Request.Artwork = Artwork;
    for (TExport& Output : Request.Outputs)
        Output.Artwork = ArtworkFor(Output.Format, Artwork);
}

const std::string& CliUsageText() {
    static const std::string Text = MakeUsageText();
    return Text;
}

}  // namespace pulsedisc
