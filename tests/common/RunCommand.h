// Runs a shell command, as the tests run the independent readers (Python,
// rsvg-convert, poppler's tools), and takes its standard output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pulsedisc::testing {

// The command's standard output; Status gets its exit status (-1: it did not
// start or did not exit).
inline std::string RunCommand(const std::string& Command, int& Status) {
    std::string Out;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe) {
        Status = -1;
        return Out;
    }
    std::array<char, 65536> Buffer;
    std::size_t Got;
    while ((Got = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
        Out.append(Buffer.data(), Got);
    const int Raw = pclose(Pipe);
    Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    return Out;
}

// A path as one word of a shell command.
inline std::string Quoted(const std::filesystem::path& Path) {
    return "'" + Path.string() + "'";
}

}  // namespace pulsedisc::testing
