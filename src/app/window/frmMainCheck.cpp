// The wheel check: the full-size image read back as its sensors would, and
// the report shown beside a large view of the image.
#include "frmMain.h"
#include "frmWheelCheck.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uWheelCheck.h"

namespace pulsedisc {

void TMain::mnuCheckWheelClick() {
    try {
        if (!DrawPreview()) return;
        // The image the check reads is drawn first, as for a save or a print.
        if (!WheelBitmapCurrent && !mnuGenerateWheelClick()) return;
        if (!WheelBitmap) return;
        TCheckReport Report;
        {
            TBusyCursor Busy;
            Report = CheckWheel(*WheelBitmap, WheelDesign, {CheckPrinterDpi, ArtworkOptions});
        }
        TWheelCheck Window(*WheelBitmap, WheelDesign, std::move(Report), this);
        Dialogs().RunDialog(Window);
        CheckPrinterDpi = Window.Report().PrinterDpi;
    } catch (...) {
        ReportFailure("The wheel could not be checked");
    }
}

}  // namespace pulsedisc
