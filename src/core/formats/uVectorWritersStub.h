// Stand-ins for the SVG, DXF and PDF writers until they are built; each fails
// the file with ENOSYS.
#pragma once

#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

void WriteSvg(TOutputFile& File, const TWheelDesign& Design, TExportStyle Style);
void WriteDxf(TOutputFile& File, const TWheelDesign& Design, TExportStyle Style);
void WritePdf(TOutputFile& File, const TWheelDesign& Design, TExportStyle Style, TPdfPage Page);

}  // namespace pulsedisc
