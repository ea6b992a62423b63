// Stand-ins for the DXF and PDF writers until they are built; each fails
// the file with ENOSYS.
#pragma once

#include "uExportFormats.h"
#include "uReplaceFile.h"
#include "uWheelDesign.h"

namespace pulsedisc {

void WriteDxf(TOutputFile& File, const TWheelDesign& Design, TExportStyle Style);
void WritePdf(TOutputFile& File, const TWheelDesign& Design, TExportStyle Style, TPdfPage Page);

}  // namespace pulsedisc
