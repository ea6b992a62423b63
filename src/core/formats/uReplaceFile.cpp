#include "uReplaceFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "uErrors.h"

namespace pulsedisc {

namespace fs = std::filesystem;

namespace {

// Links followed one after another before the chain counts as a loop: the
// system's own limit (MAXSYMLINKS), so a chain it would follow is followed.
constexpr int MaxLinkLevels = 40;

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloseFile>;

int LastError() {
    return errno ? errno : EIO;
}

// An open file descriptor, closed with its owner.
class TDescriptor {
public:
    TDescriptor() = default;
    explicit TDescriptor(int Fd) : FFd(Fd) {}
    TDescriptor(TDescriptor&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TDescriptor& operator=(TDescriptor&& Other) noexcept {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    ~TDescriptor() {
        if (FFd >= 0) close(FFd);
    }
    int Get() const { return FFd; }

private:
    int FFd = -1;
};

// A file-size limit (ulimit -f) sends SIGXFSZ to the thread whose write crosses
// it, and at its default the signal ends the program before the write can
// return EFBIG: no message, and the temporary file left behind. While files are
// written the signal is blocked in this thread, and taken back before it is
// unblocked, so the limit fails the write with "File too large" like any other
// failure. Only the calling thread's signal mask changes, and only for the
// while; the writers write on the thread that calls them.
class TFileSizeSignalHold {
public:
    TFileSizeSignalHold() {
        sigemptyset(&FSignal);
        sigaddset(&FSignal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &FSignal, &FBefore);
    }
    ~TFileSizeSignalHold() {
        // A caller that blocked the signal itself gets it as it would have.
        if (sigismember(&FBefore, SIGXFSZ)) return;
        const int Saved = errno;
        const timespec NoWait{0, 0};
        while (sigtimedwait(&FSignal, nullptr, &NoWait) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &FBefore, nullptr);
        errno = Saved;
    }
    TFileSizeSignalHold(const TFileSizeSignalHold&) = delete;
    TFileSizeSignalHold& operator=(const TFileSizeSignalHold&) = delete;

private:
    sigset_t FSignal;
    sigset_t FBefore;
};

// Where the contents of a path go, found as writing in place would find it.
struct TTarget {
    fs::path Path;         // links followed
    bool InPlace = false;  // a device or a pipe (or a file no name reaches): written in place
    bool Exists = false;   // a regular file to be replaced
    struct stat Old {};    // that file's owner and mode
};

// Follows the links of Path one at a time, each relative to its own folder, so
// that a link to a file not made yet names where the new file goes. Returns
// the errno of what stops it (a loop, found by the system itself; a folder at
// Path), or 0.
int FollowLinks(const fs::path& Path, TTarget& Target) {
    Target = TTarget();
    Target.Path = Path;
    struct stat Followed {};
    if (stat(Path.c_str(), &Followed) == 0) {
        if (S_ISDIR(Followed.st_mode)) return EISDIR;
        // Renaming a file over a device or a pipe would replace the device.
        if (!S_ISREG(Followed.st_mode)) {
            Target.InPlace = true;
            return 0;
        }
        Target.Exists = true;
        Target.Old = Followed;
    } else if (errno != ENOENT) {
        return LastError();  // a loop, a file used as a folder, a folder not searchable
    }
    for (int Level = 0;; ++Level) {
        struct stat Entry {};
        if (lstat(Target.Path.c_str(), &Entry) != 0) {
            if (errno == ENOENT) break;  // the new file goes here
            return LastError();
        }
        if (!S_ISLNK(Entry.st_mode)) {
            // A regular file reached through a link that names no file
            // (/proc/self/fd/N of a deleted file) is written where it is.
            if (Target.Exists &&
                (Entry.st_dev != Target.Old.st_dev || Entry.st_ino != Target.Old.st_ino)) {
                Target.Path = Path;
                Target.InPlace = true;
            }
            break;
        }
        if (Level == MaxLinkLevels) return ELOOP;
        std::error_code Error;
        const fs::path Next = fs::read_symlink(Target.Path, Error);
        if (Error) return Error.value();
        Target.Path = Next.is_absolute() ? Next : Target.Path.parent_path() / Next;
    }
    return 0;
}

TTarget FindTarget(const fs::path& Path) {
    TTarget Target;
    if (const int Error = FollowLinks(Path, Target))
        RaiseError(TErrorKind::File, FileErrorText(Path, Error));
    return Target;
}

// Whether two targets are one file: an existing file by its identity, as
// std::filesystem::equivalent compares files, so that hard links match; a file
// not made yet by its absolute path, normalised with the links of its folders
// followed.
bool SameFile(const TTarget& A, const TTarget& B) {
    if (A.Exists || B.Exists)
        return A.Exists && B.Exists && A.Old.st_dev == B.Old.st_dev && A.Old.st_ino == B.Old.st_ino;
    auto Normal = [](const fs::path& Path) {
        std::error_code Error;
        const fs::path Absolute = fs::absolute(Path, Error);
        if (Error) return Path.lexically_normal();
        const fs::path Canonical = fs::weakly_canonical(Absolute, Error);
        return Error ? Absolute.lexically_normal() : Canonical;
    };
    return Normal(A.Path) == Normal(B.Path);
}

// The folder of Target, open, so that the temporary file and the rename stay in
// it whatever happens to the names above it, and a long path is spelled once.
TDescriptor OpenFolder(const fs::path& Target, const fs::path& Path) {
    const fs::path Folder = Target.parent_path();
    const int Fd = open(Folder.empty() ? "." : Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) RaiseError(TErrorKind::File, FileErrorText(Path, LastError()));
    return TDescriptor(Fd);
}

// A new file in Folder under a short name nobody else uses: 23 bytes whatever
// the length of the target's name, so any name the file system accepts can be
// written. O_EXCL fails instead of opening a file that is already there, so a
// stray file of that name is never clobbered.
TFilePtr CreateTempFile(const TDescriptor& Folder, std::string& TempName, const fs::path& Path) {
    std::random_device Seed;
    std::mt19937_64 Random(Seed());
    int Error = EEXIST;
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        char Name[32];
        std::snprintf(Name, sizeof Name, ".pd%016llx.tmp",
                      static_cast<unsigned long long>(Random()));
        const int Fd =
            openat(Folder.Get(), Name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (Fd >= 0) {
            TempName = Name;
            if (std::FILE* File = fdopen(Fd, "wb")) return TFilePtr(File);
            Error = LastError();
            close(Fd);
            unlinkat(Folder.Get(), Name, 0);
            TempName.clear();
            break;
        }
        Error = LastError();
        if (Error != EEXIST) break;
    }
    RaiseError(TErrorKind::File, FileErrorText(Path, Error));
}

// The new file keeps the old one's owner where the writer may give it (root
// saving a user's file), and its permissions, as it would written in place.
void KeepOwnerAndMode(std::FILE* File, const struct stat& Old) {
    const int Fd = fileno(File);
    const bool SameOwner = fchown(Fd, Old.st_uid, Old.st_gid) == 0;
    // Set-user and set-group bits only on a file that still has that owner.
    (void)fchmod(Fd, Old.st_mode & (SameOwner ? 07777 : 0777));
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
    if (Error == 0 && std::fflush(File.get()) != 0) Error = LastError();
    errno = 0;
    if (std::fclose(File.release()) != 0 && Error == 0) Error = LastError();
    return Error;
}

}  // namespace

bool TOutputFile::Write(const void* Data, std::size_t Size) {
    if (FError != 0) return false;
    if (Size == 0) return true;
    errno = 0;
    if (std::fwrite(Data, 1, Size, FFile) != Size) FError = LastError();
    return FError == 0;
}

void TOutputFile::SetError(int Error) {
    if (FError == 0) FError = Error ? Error : EIO;
}

std::optional<TNamedTwice> FileNamedTwice(std::span<const fs::path> Paths) {
    // Where each path's contents go; nothing for a stream, or for a path whose
    // write fails anyway and says why.
    std::vector<std::optional<TTarget>> Targets;
    for (const fs::path& Path : Paths) {
        TTarget Target;
        const bool Found = FollowLinks(Path, Target) == 0;
        const bool Stream = Target.InPlace && !Target.Exists;
        Targets.push_back(Found && !Stream ? std::optional(Target) : std::nullopt);
    }
    for (size_t Later = 1; Later < Targets.size(); ++Later)
        for (size_t Earlier = 0; Earlier < Later; ++Earlier)
            if (Targets[Earlier] && Targets[Later] && SameFile(*Targets[Earlier], *Targets[Later]))
                return TNamedTwice{Earlier, Later};
    return std::nullopt;
}

std::string FileErrorText(const fs::path& Path, int Error) {
    return "Cannot write " + Path.string() + ": " + std::generic_category().message(Error);
}

// One file of a batch, from its preparation to its commit.
struct TFileBatch::TPending {
    fs::path Path;  // as the caller named it, for messages
    TWriteContents Write;
    TTarget Target;        // where the contents go
    TDescriptor Folder;    // the target's folder, for a regular file
    std::string TempName;  // in Folder: the complete new contents, once prepared

    void RemoveTemp() {
        if (TempName.empty()) return;
        unlinkat(Folder.Get(), TempName.c_str(), 0);
        TempName.clear();
    }

    // Checks the target and, for a regular file, writes the contents under a
    // temporary name beside it.
    void Prepare() {
        Target = FindTarget(Path);
        if (Target.InPlace) return;
        Folder = OpenFolder(Target.Path, Path);
        const std::string Name = Target.Path.filename().string();
        // Only a file that could be written in place is replaced: in a folder
        // anyone may write to, another user's read-only file stays theirs.
        if (Target.Exists && faccessat(Folder.Get(), Name.c_str(), W_OK, AT_EACCESS) != 0)
            RaiseError(TErrorKind::File, FileErrorText(Path, LastError()));

        TFilePtr File = CreateTempFile(Folder, TempName, Path);
        if (Target.Exists) KeepOwnerAndMode(File.get(), Target.Old);
        int Error = 0;
        try {
            Error = WriteAndClose(std::move(File), Write);
        } catch (...) {
            RemoveTemp();
            throw;
        }
        if (Error != 0) {
            RemoveTemp();
            RaiseError(TErrorKind::File, FileErrorText(Path, Error));
        }
    }

    void WriteInPlace() {
        errno = 0;
        TFilePtr File(std::fopen(Target.Path.c_str(), "wb"));
        if (!File) RaiseError(TErrorKind::File, FileErrorText(Path, LastError()));
        if (const int Error = WriteAndClose(std::move(File), Write))
            RaiseError(TErrorKind::File, FileErrorText(Path, Error));
    }

    void Rename() {
        const std::string Name = Target.Path.filename().string();
        if (renameat(Folder.Get(), TempName.c_str(), Folder.Get(), Name.c_str()) != 0) {
            const int Error = LastError();
            RemoveTemp();
            RaiseError(TErrorKind::File, FileErrorText(Path, Error));
        }
        TempName.clear();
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
    // Of two entries for one file only the last would be left: refused before
    // anything is written.
    std::vector<fs::path> Paths;
    for (const TPending& File : FFiles)
        Paths.push_back(File.Path);
    if (const std::optional<TNamedTwice> Twice = FileNamedTwice(Paths))
        RaiseError(TErrorKind::File, "Cannot write " + Paths[Twice->Later].string() +
                                         ": the same file as " + Paths[Twice->Earlier].string());
    const TFileSizeSignalHold Hold;
    try {
        for (TPending& File : FFiles)
            File.Prepare();
        // Devices and pipes before the renames: their writes can still fail,
        // and then no file has been replaced yet.
        for (TPending& File : FFiles)
            if (File.Target.InPlace) File.WriteInPlace();
        for (TPending& File : FFiles)
            if (!File.Target.InPlace) File.Rename();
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
