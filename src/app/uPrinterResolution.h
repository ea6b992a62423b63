// The resolution a printer works at, so that the image we send is the one that
// reaches paper: a printer that rescales it does so by its own rule, and thin
// strokes of a wheel can thin out or vanish.
#pragma once

class QPrinter;

// When the printer chosen on Printer cannot print at Printer's resolution, sets
// Printer to that printer's default resolution (or, when its queue does not tell
// it, to the finest it supports). A print to a file is left as it is.
void UsePrinterResolution(QPrinter& Printer);
