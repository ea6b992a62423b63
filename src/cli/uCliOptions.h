// The command line of pulsedisc-cli, as a plain record of what it asks for.
// Every option is declared once, in the table of uCliOptions.cpp: its names,
// its value, its help and how it is taken. The table registers the options
// with CLI11, makes the usage text (and so the manual page, which is made from
// --help), and its entries take the options in the order they are given, so
// that a --design replaces the entries given before it. Nothing is read here:
// the run reads the design file (uCliEntries).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "uExactGeometry.h"
#include "uExport.h"
#include "uWheelInputs.h"

namespace pulsedisc {

enum class TCliAction {
    Render,
    Help,
    Version,
};

// --track K=TEXT
struct TTrackOption {
    int Row = 0;
    std::string Text;

    bool operator==(const TTrackOption&) const = default;
};

// One of the window's entries, as its place in TWheelInputs or in its artwork
// options.
using TEntryField =
    std::variant<std::string TWheelInputs::*, int32_t TWheelInputs::*, bool TWheelInputs::*,
                 TExportStyle TArtworkOptions::*, double TArtworkOptions::*,
                 bool TArtworkOptions::*, std::string TArtworkOptions::*>;

// The window's entries as the options give them, to be set over a design's or
// over the window's start-up entries.
struct TEntryOptions {
    TWheelInputs Values;               // the value of each entry given; the others unused
    std::vector<TEntryField> Given;    // the entries given, each once
    std::vector<TTrackOption> Tracks;  // --track, in order
    std::vector<int> NoCodes;          // --no-code K, in order

    bool operator==(const TEntryOptions&) const = default;
};

struct TCliRequest {
    TCliAction Action = TCliAction::Render;
    std::vector<TExport> Outputs;          // -o, in order; none when an image is checked instead
    std::filesystem::path PreviewPath;     // empty: no preview
    std::filesystem::path SaveDesignPath;  // empty: no design file written
    std::filesystem::path DesignPath;      // empty: the entries start from the window's own
    std::filesystem::path StgcTablePath;   // empty: no decode table written
    TEntryOptions Entries;                 // given after the last --design (all without one)
    // --style, --edge-offset, --kerf, --slotted and its material,
    // --min-feature, --mirror and --label over a design's: every file, preview
    // and check. Settled by SettleArtwork once the design is read. SVG, PDF and
    // DXF files warn of tracks whose features are narrower than the minimum
    // feature; a slotted disc refuses them.
    TArtworkOptions Artwork;

    // The wheel check.
    bool CheckText = false;                // print the report as a table
    std::filesystem::path CheckJsonPath;   // empty: no JSON report
    std::filesystem::path CheckImagePath;  // empty: check the image drawn
    int32_t PrinterDpi = 0;                // 0: no printer named
    // A scan checked: the scanner's resolution (0: not given) and the threshold.
    int32_t ScanDpi = 0;
    std::optional<int32_t> Threshold;
    bool Checks() const { return CheckText || !CheckJsonPath.empty(); }
};

// Args are the arguments after the program name. Throws TError
// (TErrorKind::Usage) saying what cannot be understood.
TCliRequest ParseCliOptions(const std::vector<std::string>& Args);

// Sets Request's artwork options, the entries' Artwork (a design's with the
// options given over it), and gives each output what it takes. Throws TError
// (TErrorKind::Usage) for options that cannot go together: an edge offset or
// kerf with the artwork style, a kerf given where no file takes it.
void SettleArtwork(TCliRequest& Request, const TArtworkOptions& Artwork);

// What --help prints.
const std::string& CliUsageText();

}  // namespace pulsedisc
