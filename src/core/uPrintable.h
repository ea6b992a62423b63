// Text as it may be shown on a terminal or in a message: its control
// characters escaped, so that an argument or an entry echoed in a message
// cannot drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace pulsedisc {

// "\t", "\n", "\r", "\e" for escape, "\xHH" for the other C0 bytes and DEL,
// "\u0080" to "\u009f" for the C1 controls. Everything else, other UTF-8
// included, stays as it is.
std::string Printable(std::string_view Text);

}  // namespace pulsedisc
