// Printing the wheel at its physical size, at the printer's own resolution.
#include <memory>
#include <new>
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

#include "frmMain.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uImageScale.h"
#include "uPrintBitmap.h"
#include "uPrintLayout.h"

namespace {

using pulsedisc::TBitmap;

// A print that could not be carried out; what() is shown to the user.
class TPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> Printer;
    return Printer;
}

// The program's one printer. It keeps the user's choice from one print to the
// next, works in the printer's own device pixels, and goes with the application
// object, while the printing system it talks to is still there.
QPrinter& CurrentPrinter() {
    std::unique_ptr<QPrinter>& Printer = PrinterSlot();
    if (!Printer) {
        Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine([] { PrinterSlot().reset(); });
    }
    return *Printer;
}

// One document of one page on Printer, ended when complete. Whatever can fail
// for lack of memory is done before it starts, so that nothing half-made is
// sent; a job left without Finish() is aborted where the print engine can abort.
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& Printer) : FPrinter(Printer) {
        if (!FPainter.begin(&FPrinter))
            throw TPrintError("The print job could not be started on " +
                              FPrinter.printerName().toStdString() + ".");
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
    } catch (const std::bad_alloc&) {
        Dialogs().ShowError(this, "Not enough memory to print the wheel.");
    } catch (const std::exception& Error) {
        Dialogs().ShowError(this, QString::fromStdString(Error.what()));
    } catch (...) {
        Dialogs().ShowError(this, "The wheel could not be printed.");
    }
}
