// Faults as pulsedisc-cli prints them: each on a line of its own, made printable.
#pragma once

#include <ostream>
#include <string_view>

namespace pulsedisc {

void PrintFault(std::ostream& Err, std::string_view Message);

}  // namespace pulsedisc
