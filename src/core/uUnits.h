// Lengths on the wheel are held in inches; files and reports give them in
// millimetres and micrometres.
#pragma once

namespace pulsedisc {

constexpr double MmPerInch = 25.4;
constexpr double MicrometresPerInch = 1000.0 * MmPerInch;

}  // namespace pulsedisc
