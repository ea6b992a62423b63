// How the wheel's cells are drawn, in every output (preview, image, print,
// vector files), and how a making process's edges are compensated.
#pragma once

namespace pulsedisc {

enum class TExportStyle {
    Artwork,  // what the window draws: filled cells, every circle and edge stroked with the pen
    Exact,    // each filled cell its exact annular sector, no strokes; outlines as hairline cut paths
};

struct TArtworkOptions {
    TExportStyle Style = TExportStyle::Artwork;
    // Exact style only: each filled cell's two angular edges moved outward by
    // this distance, square to the edge; negative moves them inward.
    double EdgeOffsetMicrons = 0;
    // Exact vector files only: every cut path offset by half of it, so that
    // the part comes out at its designed size.
    double KerfMicrons = 0;

    bool operator==(const TArtworkOptions&) const = default;
};

}  // namespace pulsedisc
