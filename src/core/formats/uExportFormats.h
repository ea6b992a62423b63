// The files a wheel can be exported as, and the choices a vector file offers.
// The format is chosen by the output file name's ending; the writers are
//   uBmpFile  WriteBmp  the drawn image, 1 bit per pixel
//   uPngFile  WritePng  the same pixels, 1-bit grey, with the resolution recorded
//   uSvgFile  WriteSvg  the wheel as shapes at its physical size
//   uPdfFile  WritePdf  likewise, on a page with a calibration scale
//   uDxfFile  WriteDxf  likewise, in millimetres for CAD and laser software
// and each writes through a TOutputFile, so through the one safe replacement.
#pragma once

#include "uArtworkOptions.h"  // TExportStyle

namespace pulsedisc {

enum class TExportFormat {
    Bmp,
    Png,
    Svg,
    Pdf,
    Dxf,
};

// The page of a PDF.
enum class TPdfPage {
    Fit,     // the wheel and its scale with a margin
    A4,      // 210 x 297 mm, the wheel centred
    Letter,  // 8.5 x 11 in, the wheel centred
};

}  // namespace pulsedisc
