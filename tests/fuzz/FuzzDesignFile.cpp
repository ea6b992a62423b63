// Fuzz target: the design-file reader on any bytes. A file it reads must come
// back whole through the writer; a file it refuses must be refused with a
// whole message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "uDesignFile.h"
#include "uErrors.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    TWheelInputs Inputs;
    try {
        Inputs = ParseDesignText(Text, "fuzz.json");
    } catch (const TError& Error) {
        RequireWholeMessage(Error.what());
        return 0;
    }
    std::string Written;
    try {
        Written = DesignText(Inputs, "fuzz.json");
    } catch (const TError& Error) {
        // Entries the writer refuses (bytes that are not text): named whole.
        RequireWholeMessage(Error.what());
        return 0;
    }
    Require(ParseDesignText(Written, "fuzz.json") == Inputs,
            "a design read, written and read again has other entries");
    return 0;
}
