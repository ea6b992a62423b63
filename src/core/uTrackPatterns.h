// Track pattern generation: the cell counts and cell patterns of every wheel type.
#pragma once

#include "uWheelDesign.h"

namespace pulsedisc {

// The most cells one track may have. A 28800-pixel wheel is about 90,000 pixels
// round, so every wheel that can be drawn with distinct cells stays below it.
constexpr int32_t MaxTrackCells = 100000;

// 1 doubled n times; 1 for n <= 0.
int32_t PowerOfTwo(int32_t n);

// Appends the n-track reflected Gray code (n = 1 to 8) to Patterns[1..n] of the
// design, which are expected to be empty. Track 1 carries the least significant bit.
void BuildGrayTracks(TWheelDesign& Design, int32_t n);

// The cells of track k as its row speaks of them. A Gray track's pattern holds
// one character a code position, and track k's runs are whole blocks of
// 2^(k-1) positions: its cells are those blocks, 2^(n-k+1) of them on n tracks.
// Every other track's cells are its pattern's characters.
int32_t RowCellCount(const TWheelDesign& Design, int k);

// "0101..." of length Count: cell 1 clear, then alternating.
TPattern AlternatingPattern(int32_t Count);

// The two steps that validation runs once the record holds the new wheel type,
// track count and blank flags. TrackTexts are the texts of the track rows.
// Sets CellCounts[1..TrackCount] for the wheel type; a count that does not
// parse stays 0. Quadrature tracks get the typed count here, doubled later.
void SetCellCounts(TWheelDesign& Design, const TTrackArray<std::string>& TrackTexts);
// Builds Patterns[1..TrackCount] from the cell counts (custom tracks from their
// texts). Expects the patterns empty and every count within MaxTrackCells.
void BuildPatterns(TWheelDesign& Design, const TTrackArray<std::string>& TrackTexts);

}  // namespace pulsedisc
