// WriteDxf: the wheel as an ASCII DXF drawing in millimetres, for CAD and laser
// software (LibreCAD, Inkscape, laser cutters' programs).
//
//   - AutoCAD R12 (AC1009), the version every DXF reader takes. The header says
//     millimetres: $MEASUREMENT 1 (metric), $LUNITS 2 (decimal) and $AUNITS 0
//     (degrees) for R12 readers, and $INSUNITS 4 for the readers that look for
//     it. The wheel
//     centre is the origin, y up; lengths to 0.1 micrometre.
//   - Layers CELLS (colour 7), OUTLINE (1, red) and MARKS (5, blue), and for a
//     negative artwork BACKGROUND (8).
//   - Exact: each cell a closed POLYLINE: the outer arc as a bulge (counter-
//     clockwise), a straight edge, the inner arc (clockwise), the other edge. A
//     cell of a whole turn (a track of one cell, a negative's blank track) is two
//     CIRCLEs.
//   - Exact: the outer circle and the hub hole as CIRCLEs on OUTLINE (cut paths),
//     the cross-hair as two LINEs on MARKS.
//   - Artwork: DXF has no stroke, so every feature the pen strokes is a POLYLINE
//     with the pen's width (codes 40/41): the circles closed of two half-circle
//     bulges on OUTLINE, the cell edges on CELLS, the cross-hair on MARKS. A width
//     polyline is DXF's own pen-wide line: CAD programs draw it filled at that
//     width, software that ignores widths still gets the true centre lines, and
//     no outlines overlap for an even-odd engraving fill to cut holes into.
//     The filled cells are width polylines too: each run of neighbouring filled
//     cells one arc along the middle of its track, as wide as the track (a
//     whole turn two half circles), so that CAD shows them filled. Every edge
//     is written once: no line or arc lies on another.
//     A negative artwork has the image's square as a closed POLYLINE on
//     BACKGROUND, the ink around the features (DXF has no paper colour).
// Design is a validated design record. Failures to write are recorded in File.
#pragma once

#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

void WriteDxf(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options);

}  // namespace pulsedisc
