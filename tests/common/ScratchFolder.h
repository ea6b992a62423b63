// A folder of the test's own under the temporary folder, removed with all it
// holds when the test ends. Made as any program makes a folder (the umask's
// permissions), so a test may run a program as another user inside it.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace pulsedisc::testing {

class TScratchFolder {
public:
    TScratchFolder() {
        std::random_device Random;
        const std::filesystem::path Temp = std::filesystem::temp_directory_path();
        do
            FPath = Temp / ("pulsedisc-test-" + std::to_string(Random()));
        while (!std::filesystem::create_directory(FPath));
    }
    ~TScratchFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    operator const std::filesystem::path&() const { return FPath; }
    std::filesystem::path operator/(const std::filesystem::path& Name) const {
        return FPath / Name;
    }
    std::string string() const { return FPath.string(); }
    // Removes all the folder holds, as if it were new.
    void Empty() const {
        for (const auto& Entry : std::filesystem::directory_iterator(FPath))
            std::filesystem::remove_all(Entry.path());
    }

private:
    std::filesystem::path FPath;
};

}  // namespace pulsedisc::testing
