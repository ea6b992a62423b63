// The program's one printer and a print job of one page on it.
#pragma once

#include <QPainter>

class QPrinter;

namespace pulsedisc {

// The program's one printer. It keeps the user's choice from one print to the
// next, works in the printer's own device pixels, and goes with the application
// object, while the printing system it talks to is still there. Each call asks
// for the finest resolution again, so that the resolution depends on the
// printer chosen now, not on the one an earlier print went to.
QPrinter& CurrentPrinter();

// One document of one page on Printer. Everything that can run out of memory is
// done before it starts, because Qt's CUPS engine cannot abort a job once begun
// (abort() refuses, and ending the painter sends the page): a job left without
// Finish() is aborted only where the engine can. Throws TError (TErrorKind::Print).
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& Printer);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    QPainter& Painter() { return FPainter; }
    // Ends the page and sends the job.
    void Finish();

private:
    QPrinter& FPrinter;
    QPainter FPainter;
};

}  // namespace pulsedisc
