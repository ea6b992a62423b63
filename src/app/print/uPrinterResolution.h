// The resolution a printer works at, so that the image we send is the one that
// reaches paper: a printer that rescales it does so by its own rule, and thin
// strokes of a wheel can thin out or vanish.
#pragma once

class QPrinter;

namespace pulsedisc {

// Sets Printer to the default resolution of the printer chosen on it. When its
// queue does not tell it, keeps Printer's resolution if the printer supports it,
// else takes the finest it supports. A print to a file is left as it is.
void UsePrinterResolution(QPrinter& Printer);

}  // namespace pulsedisc
