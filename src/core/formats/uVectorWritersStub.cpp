/*
 * The DXF and PDF writers produce no output. Each records ENOSYS as the file's error, whatever the
 * design, style or page.
 */
#include <cerrno>

#include "uVectorWritersStub.h"

namespace pulsedisc {

void WriteDxf(TOutputFile& File, const TWheelDesign&, TExportStyle) {
    File.SetError(ENOSYS);
}
void WritePdf(TOutputFile& File, const TWheelDesign&, TExportStyle, TPdfPage) {
    File.SetError(ENOSYS);
}

}  // namespace pulsedisc
