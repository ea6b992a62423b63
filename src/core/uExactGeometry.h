// The exact geometry of a wheel, in inches and degrees: the one home of the
// exact style's radii, cell angles and edge offset, which the exact raster and
// the exact vector shapes both draw by.
//   - Track k (1 outermost) lies between OD / 2 less (k - 1) and k track widths of
//     (OD - ID) / 2 / TrackCount.
//   - Cell i (from 1) of a track of N cells spans 360 (i - 1) / N to 360 i / N
//     degrees counter-clockwise from 3 o'clock, in double precision; which cells
//     are filled is CellDrawnFilled's rule (direction and blank tracks).
//   - Neighbouring filled cells make one run; an edge offset moves the two edges
//     of every run, never the edge two filled cells share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uArtworkOptions.h"
#include "uUnits.h"
#include "uWheelDesign.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

struct TExactTrack {
    double OuterRadius = 0;  // inches
    double InnerRadius = 0;
};

// A run of neighbouring filled cells, A0 < A1 <= A0 + 360 degrees; a run that
// goes on across 3 o'clock is one run (A1 may pass 360). A whole ring is 0 to 360.
struct TAngleRun {
    double A0 = 0;
    double A1 = 0;
    bool IsRing() const { return A1 - A0 >= 360.0; }
};

int ExactTrackCount(const TWheelDesign& Design);
TExactTrack ExactTrack(const TWheelDesign& Design, int k);
double ExactCellAngle(int32_t N, int64_t i);

// The filled runs of track k in angle order; none for a blank track.
std::vector<TAngleRun> FilledRuns(const TWheelDesign& Design, int k);

// The clear runs of track k between its filled runs, in the same form: the
// whole ring when it has no filled cell, none when it is all filled. A blank
// track is one clear ring.
std::vector<TAngleRun> ClearRuns(const TWheelDesign& Design, int k);

// The angle (degrees) by which an edge offset of Offset inches (negative
// inward) widens a run on each side at Radius inches: the offset edge is the
// line parallel to the radial edge at that distance. Radius > |Offset|.
double OffsetAngle(double Offset, double Radius);

// The exact raster's marks on the rim, pixels in from the outer circle: the
// sensor marks (SensorTicks) and the zero mark at 0 degrees, where track 1
// starts, a sixteenth of track 1's width (one mark where head 1 sits there).
std::vector<TSensorTick> ExactRimTicks(const TWheelDesign& Design, int32_t TrackWidth);

// Refuses (TError, TErrorKind::Entries) an edge offset that does not fit the
// request: any offset with the artwork style, or one that would close a clear
// run (a positive offset) or a filled run (a negative one) at a track's inner
// radius, where the cells are narrowest. The message names the track and the
// largest offset it allows in micrometres.
void CheckEdgeOffset(const TWheelDesign& Design, const TArtworkOptions& Options);

// A track whose narrowest feature is under the minimum.
struct TNarrowTrack {
    int Track = 0;
    double WidthMm = 0;  // its narrowest run of filled or of clear cells
};

// The tracks whose narrowest run of filled or of clear cells is narrower than
// MinFeatureMm, from track 1 in. A run is measured across, as the chord at the
// track's inner radius where it is narrowest, with the exact style's edge
// offset applied (a filled run widened by it on each side, a clear one
// narrowed). A track of one colour all round has no such run.
std::vector<TNarrowTrack> NarrowTracks(const TWheelDesign& Design, const TArtworkOptions& Options,
                                       double MinFeatureMm);

// "track 3's cells are 0.0120 mm wide at its inner edge, under the minimum
// feature of 0.2 mm": the width to three significant figures.
std::string NarrowTrackText(const TNarrowTrack& Narrow, double MinFeatureMm);

// Refuses (TError, TErrorKind::Entries) a kerf that does not fit the request:
// a negative one, any with the artwork style, or one whose half closes the hub
// hole.
void CheckKerf(const TWheelDesign& Design, const TArtworkOptions& Options);

}  // namespace pulsedisc
