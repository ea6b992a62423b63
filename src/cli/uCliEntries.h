// The window's entries a command line asks for. The design file --design names
// is read here, the options given after it are set over its entries, and the
// track rows are set up by the same rules as the window's (TTrackRows): an
// option aimed at a row the window would hide, lock or disable is refused, so
// that the same entries validate the same way in both programs.
#pragma once

#include "uCliOptions.h"
#include "uWheelInputs.h"

namespace pulsedisc {

// Throws TError: TErrorKind::Usage for a track option the rows do not take,
// TErrorKind::File when the design file cannot be read.
TWheelInputs RequestedInputs(const TCliRequest& Request);

}  // namespace pulsedisc
