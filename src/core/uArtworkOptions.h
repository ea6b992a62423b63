// How the wheel's cells are drawn, in every output (preview, image, print,
// vector files), and how a making process's edges are compensated.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pulsedisc {

enum class TExportStyle {
    Artwork,  // what the window draws: filled cells, every circle and edge stroked with the pen
    Exact,    // each filled cell its exact annular sector, no strokes; outlines as hairline cut paths
};

// The styles' names, in TExportStyle's order, as the command line and design
// files spell them.
inline constexpr std::array<std::string_view, 2> ExportStyleNames = {"artwork", "exact"};

// A slotted disc's material by default, as sheet parts are commonly drawn: a
// rim and a hub ring ten times a laser spot, a bridge five times, so that the
// disc stays flat and whole in 0.5 to 1 mm sheet.
inline constexpr double DefaultRimMm = 2.0;
inline constexpr double DefaultHubRingMm = 2.0;
inline constexpr double DefaultBridgeMm = 1.0;
// The smallest feature a workshop is taken to make unless told otherwise: a
// typical laser spot.
inline constexpr double DefaultMinFeatureMm = 0.2;

struct TArtworkOptions {
    TExportStyle Style = TExportStyle::Artwork;
    // Exact style only: each filled cell's two angular edges moved outward by
    // this distance, square to the edge; negative moves them inward.
    double EdgeOffsetMicrons = 0;
    // Exact vector files only: every cut path offset by half of it, so that
    // the part comes out at its designed size.
    double KerfMicrons = 0;
    // Exact style only: the wheel as a disc cut from sheet, the light passing
    // through slots cut where the cells are clear (where they are filled on a
    // negative), with solid material kept round them (uSlottedDisc.h).
    bool Slotted = false;
    double RimMm = DefaultRimMm;          // outside the outermost track's slots
    double HubRingMm = DefaultHubRingMm;  // round the hub hole
    double BridgeMm = DefaultBridgeMm;    // between the slots of neighbouring tracks
    // The narrowest feature the workshop makes: a slotted disc with a slot or a
    // bridge narrower is refused, other designs are warned of.
    double MinFeatureMm = DefaultMinFeatureMm;
    // Every output drawn left for right, for printing on a film's emulsion side.
    bool Mirror = false;
    // Engraved on the part in the vector files (SVG, PDF, DXF), on the MARKS
    // layer; empty for none. LabelFault judges it.
    std::string Label = {};

    bool operator==(const TArtworkOptions&) const = default;
};

// The largest edge offset taken either way, and the largest kerf: a millimetre
// is far beyond any process's dot gain or beam.
inline constexpr double MaxEdgeOffsetMicrons = 1000.0;
inline constexpr double MaxKerfMicrons = 1000.0;
// The widest rim, hub ring or bridge and the largest minimum feature taken:
// beyond any wheel's size.
inline constexpr double MaxSlotMaterialMm = 100.0;
inline constexpr double MaxMinFeatureMm = 100.0;

// The longest label: it has to fit below the hub of a small wheel.
inline constexpr std::size_t MaxLabelLength = 40;

// Why Label cannot be engraved, or nothing when it can: longer than
// MaxLabelLength, a character other than printable ASCII (what every vector
// format, DXF R12 among them, writes alike), or %% (which DXF reads as a
// control code).
std::optional<std::string> LabelFault(std::string_view Label);

// "artwork", or "exact" with its edge offset and kerf when not 0: "exact, edge
// offset +20.0 µm, kerf 150.0 µm", and when slotted ", slotted, rim 2.0 mm,
// hub ring 2.0 mm, bridge 1.0 mm", and ", mirrored" when mirrored. For titles,
// captions and the check's report.
std::string ArtworkOptionsText(const TArtworkOptions& Options);

}  // namespace pulsedisc
