// WriteSvg: the wheel as an SVG drawing at its physical size, for laser and
// vector software.
//
//   - width and height in millimetres, with a viewBox in millimetres, so one
//     user unit is one millimetre; numbers to 0.1 micrometre (4 decimals);
//   - cells as one closed path each, their curved sides true arc commands (A);
//     a whole ring as two circles filled even-odd;
//   - three layers as Inkscape shows them (inkscape:groupmode="layer"):
//     "Cells", "Outlines" (the circles) and "Marks" (the hub's cross-hair);
//     a negative artwork has a "Background" layer below them, the square in ink;
//   - Artwork: ink black (white on a negative's black square); the circles, the
//     cell edges and the cross-hair stroked with the pen (3 pixels at the design's
//     pixels per inch), the edges with butt ends as the circles cover them.
//     Exact: cells black, the outer circle and hub hole as red hairline cut paths
//     (0.0254 mm), the cross-hair as a blue hairline.
//   - a <title> with the design summary (DesignSummary).
// Design is a validated design record. Failures to write are recorded in File.
#pragma once

#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

void WriteSvg(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options);

}  // namespace pulsedisc
