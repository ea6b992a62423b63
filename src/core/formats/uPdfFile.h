// WritePdf: the wheel on a PDF page at its true size (72 points to the inch),
// drawn through cairo's PDF surface, with a calibration scale and a caption so
// that a printed copy can be checked with a ruler.
//
//   - The page: TPdfPage::Fit is the wheel and its scale with PdfMarginPt all
//     round; A4 (595.28 x 841.89 pt) and Letter (612 x 792 pt) have the wheel
//     centred, the scale and caption below it (the whole block centred instead
//     when the scale would not fit below a centred wheel). A wheel whose block
//     does not fit the paper throws TError (TErrorKind::File) naming the sizes.
//   - The wheel as WheelShapes draws it (the artwork's strokes at the pen's
//     width, the exact style's outlines as red and the marks as blue hairlines;
//     cairo writes the arcs as Bezier curves).
//   - Below the wheel, left-aligned: a 50 mm bar with millimetre ticks (longer
//     every 5 and 10 mm) and a 2-inch bar with tenth-inch ticks (longer every
//     half inch), each labelled; under them one caption line, DesignSummary,
//     in whatever sans-serif font cairo finds (its own built-in one when there
//     is none), shrunk to fit the width.
// Design is a validated design record. Failures to write are recorded in File;
// cairo running out of memory throws TError (TErrorKind::Memory).
#pragma once

#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

// Where the parts of the page lie, in points from its top-left corner.
struct TPdfLayout {
    double PageWidth = 0;
    double PageHeight = 0;
    double WheelLeft = 0;  // the square drawing of WheelShapes
    double WheelTop = 0;
    double WheelSide = 0;
    double ScaleLeft = 0;  // the top-left of the calibration scale
    double ScaleTop = 0;
};

constexpr double PdfMarginPt = 36;  // half an inch

// The page of Design in Options' style on Page; throws as WritePdf for a page
// too small or options that do not fit the design.
TPdfLayout PdfLayout(const TWheelDesign& Design, const TArtworkOptions& Options, TPdfPage Page);

void WritePdf(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options,
              TPdfPage Page);

}  // namespace pulsedisc
