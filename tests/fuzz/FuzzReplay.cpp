// Runs a fuzz target's entry point on every file of the folders (or files)
// given: the corpus of inputs that once found a fault, replayed by the tests
// with the normal build so that a fixed fault stays fixed. A fault aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> Files;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& Entry : fs::directory_iterator(argv[i]))
                if (Entry.is_regular_file()) Files.push_back(Entry.path());
        } else {
            Files.emplace_back(argv[i]);
        }
    }
    if (Files.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::sort(Files.begin(), Files.end());
    for (const fs::path& File : Files) {
        std::ifstream In(File, std::ios::binary);
        if (!In) {
            std::fprintf(stderr, "cannot read %s\n", File.c_str());
            return 1;
        }
        const std::string Bytes((std::istreambuf_iterator<char>(In)), {});
        std::printf("%s\n", File.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    }
    std::printf("%zu inputs replayed\n", Files.size());
    return 0;
}
