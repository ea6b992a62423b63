// Printing the wheel at its physical size, at the printer's own resolution.
#include <memory>
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

#include "frmMain.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uImageScale.h"
#include "uPrintBitmap.h"
#include "uPrinterResolution.h"
#include "uPrintLayout.h"

namespace {

using pulsedisc::TBitmap;

// A print that could not be carried out; what() is shown to the user.
class TPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPrinterSlot {
    std::unique_ptr<QPrinter> Printer;
    int HighResolution = 0;  // its resolution as made, the finest Qt prints at
};

TPrinterSlot& PrinterSlot() {
    static TPrinterSlot Slot;
    return Slot;
}

// The program's one printer. It keeps the user's choice from one print to the
// next, works in the printer's own device pixels, and goes with the application
// object, while the printing system it talks to is still there. Each print asks
// for the finest resolution again, so that the resolution depends on the printer
// chosen now, not on the one an earlier print went to.
QPrinter& CurrentPrinter() {
    TPrinterSlot& Slot = PrinterSlot();
    if (!Slot.Printer) {
        Slot.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        Slot.HighResolution = Slot.Printer->resolution();
        qAddPostRoutine([] { PrinterSlot().Printer.reset(); });
    }
    Slot.Printer->setResolution(Slot.HighResolution);
    return *Slot.Printer;
}

// One document of one page on Printer. Everything that can run out of memory is
// done before it starts, because Qt's CUPS engine cannot abort a job once begun
// (abort() refuses, and ending the painter sends the page): a job left without
// Finish() is aborted only where the engine can.
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& Printer) : FPrinter(Printer) {
        if (!FPainter.begin(&FPrinter)) {
            const QString Target = FPrinter.outputFileName().isEmpty() ? FPrinter.printerName()
                                                                       : FPrinter.outputFileName();
            throw TPrintError("The print job could not be started on " + Target.toStdString() +
                              ".");
        }
    }
    ~TPrintJob() {
        if (FPainter.isActive()) {
            FPrinter.abort();
            FPainter.end();
        }
    }
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    QPainter& Painter() { return FPainter; }

    void Finish() {
        if (!FPainter.end() || FPrinter.printerState() == QPrinter::Error)
            throw TPrintError("The printer reported an error; the wheel may not have printed.");
    }

private:
    QPrinter& FPrinter;
    QPainter FPainter;
};

// The full-size image rescaled to W x H printer pixels, at one bit per pixel.
QImage PrintImage(const TBitmap& WheelBitmap, const pulsedisc::TPrintLayout& Layout) {
    TBitmap Scaled(Layout.W, Layout.H);
    pulsedisc::StretchBitmap(WheelBitmap, Scaled);
    return MonoImage(Scaled);
}

}  // namespace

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

        const QString Question = QString::fromStdString(pulsedisc::PrintQuestion(DpiX, DpiY));
        if (Dialogs().Confirm(this, Question) == TConfirmResult::No) return;

        TBusyCursor Busy;
        const pulsedisc::TPrintLayout Layout =
            pulsedisc::PrintLayout(DpiX, DpiY, PageWidth, PageHeight, WheelDesign.OuterDiameter);
        const QImage Image = PrintImage(*WheelBitmap, Layout);
        TPrintJob Job(Printer);
        PrintBitmap(Job.Painter(), QRect(Layout.X0, Layout.Y0, Layout.W, Layout.H), Image);
        Job.Finish();
    } catch (...) {
        ReportFailure("The wheel could not be printed");
    }
}
