// JSON texts written by the program (design files, the wheel check's report).
#pragma once

#include <string>
#include <string_view>

namespace pulsedisc {

// A JSON string: quotes, backslashes and control characters escaped, every
// other character (UTF-8 included) as it stands.
std::string JsonString(std::string_view Text);

}  // namespace pulsedisc
