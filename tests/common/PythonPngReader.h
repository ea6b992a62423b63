// PNG files read by Pillow and by the bytes of the PNG standard
// (tests/common/read_png.py), beside the BMP of the same image. The test target
// defines PULSEDISC_PYTHON3 and PULSEDISC_READ_PNG (tests/CMakeLists.txt).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace pulsedisc::testing {

// read_png.py's lines for pairs of PNG and BMP files, and a last line when it failed.
inline std::string ReadPngsWithPython(const std::vector<std::filesystem::path>& Files) {
    std::string Command = "'" PULSEDISC_PYTHON3 "' '" PULSEDISC_READ_PNG "'";
    for (const std::filesystem::path& File : Files)
        Command += " " + Quoted(File);
    int Status = 0;
    std::string Out = RunCommand(Command, Status);
    if (Status != 0) Out += "read_png.py failed";
    return Out;
}

}  // namespace pulsedisc::testing
