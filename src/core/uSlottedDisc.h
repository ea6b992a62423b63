// The slotted disc: the wheel cut from sheet, the light passing through slots.
// The one home of its geometry, which the image, the preview, the print and the
// vector files all draw by. Lengths in inches, angles in degrees as in
// uExactGeometry.h.
//   - The part is the sheet between the outer circle and the hub hole.
//   - Each track's slots are its runs of clear cells (of filled cells on a
//     negative, whose light passes where the ink is not), their edges where the
//     exact style puts them: the edge offset widens the filled runs.
//   - A slot of track k runs out to its track's outer radius less the rim
//     (track 1) or half the bridge, and in to its inner radius plus the hub ring
//     (the innermost track) or half the bridge, so that the rim, the hub ring
//     and a bridge of material between every two tracks run all the way round,
//     joined by the material between the slots: the part is one piece.
//   - A blank track, and one without such runs, keeps its material: no slot.
// A cut path is its slot moved inward by half the kerf on every side, so that
// the beam leaves the slot at its designed size.
#pragma once

#include <vector>

#include "uArtworkOptions.h"
#include "uExactGeometry.h"
#include "uWheelDesign.h"

namespace pulsedisc {

// One track's slots.
struct TSlotRing {
    int Track = 0;
    double InnerRadius = 0;
    double OuterRadius = 0;
    std::vector<TAngleRun> Runs;  // the runs of cells the slots open, in angle order
    // Inches by which the slots' two edges lie outward of their runs' radial
    // lines, square to them (negative: into the slot).
    double EdgeOffset = 0;
};

enum class TSlotOutline {
    Part,     // the slots as the finished part has them
    CutPath,  // the lines the beam follows: half the kerf inside the slots
};

// The slots of Design, track by track from track 1, for a slotted design
// (Options.Slotted). Refuses (TError, TErrorKind::Entries) a slotted disc that
// cannot be cut as one piece: another style than the exact one; a rim, hub ring
// or bridge of no width; a track whose slot would run all the way round; and a
// rim, hub ring, bridge, slot, or material between two slots narrower than
// Options.MinFeatureMm (or a slot the kerf closes, for CutPath): the message
// names the track and the width.
std::vector<TSlotRing> SlotRings(const TWheelDesign& Design, const TArtworkOptions& Options,
                                 TSlotOutline Outline = TSlotOutline::Part);

}  // namespace pulsedisc
