// Printing the wheel at its physical size, at the printer's own resolution.
#include <QPrinter>

#include "frmMain.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uPrintBitmap.h"
#include "uPrinterResolution.h"
#include "uPrintJob.h"
#include "uPrintLayout.h"

namespace pulsedisc {

void TMain::mnuPrintClick() {
    try {
        if (!DrawPreview()) return;
        if (!WheelBitmapCurrent && !mnuGenerateWheelClick()) return;
        if (!WheelBitmap) return;

        QPrinter& Printer = CurrentPrinter();
        if (!Dialogs().SetupPrinter(this, Printer)) return;
        UsePrinterResolution(Printer);

        // Painter coordinates start at the printable area's top-left corner, and
        // width() and height() are that area's size, both in device pixels.
        const int DpiX = Printer.logicalDpiX();
        const int DpiY = Printer.logicalDpiY();
        const int PageWidth = Printer.width();
        const int PageHeight = Printer.height();

        const QString Question = QString::fromStdString(PrintQuestion(DpiX, DpiY));
        if (Dialogs().Confirm(this, Question) == TConfirmResult::No) return;

        TBusyCursor Busy;
        const TPrintLayout Layout =
            PrintLayout(DpiX, DpiY, PageWidth, PageHeight, WheelDesign.OuterDiameter);
        const QImage Image =
            PrintImage(WheelDesign, ArtworkOptions, *WheelBitmap, Layout, DpiX, DpiY);
        TPrintJob Job(Printer);
        PrintBitmap(Job.Painter(), QRect(Layout.X0, Layout.Y0, Layout.W, Layout.H), Image);
        Job.Finish();
    } catch (...) {
        ReportFailure("The wheel could not be printed");
    }
}

}  // namespace pulsedisc
