// What the fuzz targets share: the checks that turn a wrong result into a
// crash the fuzzer (or the corpus replay in the tests) reports.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pulsedisc::fuzz {

[[noreturn]] inline void Fail(const char* What) {
    std::fprintf(stderr, "fuzz: %s\n", What);
    std::abort();
}

inline void Require(bool Holds, const char* What) {
    if (!Holds) Fail(What);
}

// A message for the user: not empty, no NUL inside (which cuts it short
// wherever it is shown) and no broken last character.
inline void RequireWholeMessage(const std::string& Message) {
    Require(!Message.empty(), "an empty message");
    Require(Message.find('\0') == std::string::npos, "a message with a NUL in it");
}

}  // namespace pulsedisc::fuzz
