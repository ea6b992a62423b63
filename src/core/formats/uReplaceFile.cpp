#include "uReplaceFile.h"

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "uErrors.h"

namespace pulsedisc {

namespace fs = std::filesystem;

namespace {

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloseFile>;

[[noreturn]] void Fail(const fs::path& Path, int Error) {
    throw TError(TErrorKind::File, FileErrorText(Path, Error));
}

// Creates a new file beside Path under a name nobody else uses. "x" fails instead of
// opening a file that is already there, so a stray file of that name is never clobbered.
TFilePtr CreateTempFile(const fs::path& Path, fs::path& TempPath) {
    std::random_device Seed;
    std::mt19937_64 Random(Seed());
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        char Suffix[24];
        std::snprintf(Suffix, sizeof Suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(Random()));
        TempPath = Path;
        TempPath.replace_filename("." + Path.filename().string() + Suffix);
        errno = 0;
        if (std::FILE* File = std::fopen(TempPath.c_str(), "wbx")) return TFilePtr(File);
        if (errno != EEXIST) break;
    }
    Fail(Path, errno ? errno : EEXIST);
}

// A link is followed, so that saving through it replaces the file it names.
fs::path FinalTarget(const fs::path& Path) {
    std::error_code Error;
    if (fs::is_symlink(Path, Error)) {
        fs::path Resolved = fs::canonical(Path, Error);
        if (!Error) return Resolved;
    }
    return Path;
}

// The contents into File, which is closed; the errno of the first failure, or 0.
// Unbuffered: the writers hand over large blocks, and a buffer would only copy them.
int WriteAndClose(TFilePtr File, const TWriteContents& Write) {
    std::setvbuf(File.get(), nullptr, _IONBF, 0);
    TOutputFile Output(File.get());
    try {
        Write(Output);
    } catch (...) {
        std::fclose(File.release());
        throw;
    }
    errno = 0;
    int Error = Output.Error();
    if (Error == 0 && std::fflush(File.get()) != 0) Error = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(File.release()) != 0 && Error == 0) Error = errno ? errno : EIO;
    return Error;
}

}  // namespace

bool TOutputFile::Write(const void* Data, std::size_t Size) {
    if (FError != 0) return false;
    if (Size == 0) return true;
    errno = 0;
    if (std::fwrite(Data, 1, Size, FFile) != Size) FError = errno ? errno : EIO;
    return FError == 0;
}

void TOutputFile::SetError(int Error) {
    if (FError == 0) FError = Error ? Error : EIO;
}

std::string FileErrorText(const fs::path& Path, int Error) {
    return "Cannot write " + Path.string() + ": " + std::generic_category().message(Error);
}

// One file of a batch, from its preparation to its commit.
struct TFileBatch::TPending {
    fs::path Path;    // as the caller named it, for messages
    fs::path Target;  // where the contents go, links followed
    TWriteContents Write;
    bool InPlace = false;  // a device or a pipe: written at the commit
    fs::path TempPath;     // the complete new contents, once prepared

    void RemoveTemp() {
        if (TempPath.empty()) return;
        std::error_code Ignored;
        fs::remove(TempPath, Ignored);
        TempPath.clear();
    }

    // Checks the target and, for a regular file, writes the contents under a
    // temporary name beside it.
    void Prepare() {
        Target = FinalTarget(Path);
        std::error_code StatError;
        const fs::file_status OldStatus = fs::status(Target, StatError);
        const bool Exists = !StatError && fs::exists(OldStatus);
        if (Exists && fs::is_directory(OldStatus)) Fail(Path, EISDIR);
        InPlace = Exists && !fs::is_regular_file(OldStatus);
        if (InPlace) return;

        TFilePtr File = CreateTempFile(Target, TempPath);
        if (Exists) {
            std::error_code Ignored;
            fs::permissions(TempPath, OldStatus.permissions(), fs::perm_options::replace, Ignored);
        }
        int Error = 0;
        try {
            Error = WriteAndClose(std::move(File), Write);
        } catch (...) {
            RemoveTemp();
            throw;
        }
        if (Error != 0) {
            RemoveTemp();
            Fail(Path, Error);
        }
    }

    void Commit() {
        if (InPlace) {
            errno = 0;
            TFilePtr File(std::fopen(Target.c_str(), "wb"));
            if (!File) Fail(Path, errno ? errno : EIO);
            if (const int Error = WriteAndClose(std::move(File), Write)) Fail(Path, Error);
            return;
        }
        std::error_code RenameError;
        fs::rename(TempPath, Target, RenameError);
        if (RenameError) {
            RemoveTemp();
            Fail(Path, RenameError.value());
        }
        TempPath.clear();
    }
};

TFileBatch::TFileBatch() = default;

TFileBatch::~TFileBatch() {
    for (TPending& File : FFiles)
        File.RemoveTemp();
}

void TFileBatch::Add(const fs::path& Path, TWriteContents Write) {
    TPending File;
    File.Path = Path;
    File.Write = std::move(Write);
    FFiles.push_back(std::move(File));
}

void TFileBatch::Commit() {
    try {
        for (TPending& File : FFiles)
            File.Prepare();
        for (TPending& File : FFiles)
            File.Commit();
    } catch (...) {
        for (TPending& File : FFiles)
            File.RemoveTemp();
        throw;
    }
    FFiles.clear();
}

void ReplaceFile(const fs::path& Path, const TWriteContents& Write) {
    TFileBatch Batch;
    Batch.Add(Path, Write);
    Batch.Commit();
}

}  // namespace pulsedisc
