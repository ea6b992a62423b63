/*
 * Keeps one printer for the program's life and runs one-page jobs on it. CurrentPrinter makes the
 * printer on its first call, records its resolution then, and resets it to that on every call.
 * TPrintJob begins painting in its constructor, and Finish ends the page and checks the printer's
 * state. The destructor aborts a job that Finish never ended.
 */
#include "uPrintJob.h"

#include <memory>
#include <QCoreApplication>
#include <QPrinter>

#include "uErrors.h"

namespace pulsedisc {

namespace {

struct TPrinterSlot {
    std::unique_ptr<QPrinter> Printer;
    int HighResolution = 0;  // its resolution as made, the finest Qt prints at
};

TPrinterSlot& PrinterSlot() {
    static TPrinterSlot Slot;
    return Slot;
}

}  // namespace

QPrinter& CurrentPrinter() {
    TPrinterSlot& Slot = PrinterSlot();
    if (!Slot.Printer) {
        Slot.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        Slot.HighResolution = Slot.Printer->resolution();
        // The post routine destroys the printer while the application object is being torn down,
        // so it is gone before static destructors run.
        qAddPostRoutine([] { PrinterSlot().Printer.reset(); });
    }
    Slot.Printer->setResolution(Slot.HighResolution);
    return *Slot.Printer;
}

TPrintJob::TPrintJob(QPrinter& Printer) : FPrinter(Printer) {
    if (!FPainter.begin(&FPrinter)) {
        const QString Target = FPrinter.outputFileName().isEmpty() ? FPrinter.printerName()
                                                                   : FPrinter.outputFileName();
        RaiseError(TErrorKind::Print,
                   "The print job could not be started on " + Target.toStdString() + ".");
    }
}

TPrintJob::~TPrintJob() {
    // A successful Finish leaves the painter inactive, so only a job that was never finished is
    // aborted here.
    if (FPainter.isActive()) {
        FPrinter.abort();
        FPainter.end();
    }
}

void TPrintJob::Finish() {
    if (!FPainter.end() || FPrinter.printerState() == QPrinter::Error)
        RaiseError(TErrorKind::Print,
                   "The printer reported an error; the wheel may not have printed.");
}

}  // namespace pulsedisc
