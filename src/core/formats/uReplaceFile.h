// Replacing a file safely, for every file the program writes.
//
// ReplaceFile(Path, Write) calls Write with a TOutputFile that collects the new
// contents, and afterwards Path holds either the complete new contents or, when
// anything failed, exactly what it held before:
//   - a regular file (or none) is written under a short temporary name in the
//     same folder (".pd" + 16 hex digits + ".tmp", so any name the file system
//     accepts can be written) and renamed over the target only once every byte
//     is written; a failure removes the temporary file;
//   - symbolic links are followed one at a time, each relative to its own
//     folder, as writing in place would: the file they name is replaced (or
//     made, for a link to a file that does not exist yet), the links stay
//     links; a loop fails ("Too many levels of symbolic links");
//   - an existing file is replaced only if it could have been written in place:
//     another user's read-only file in a folder anyone may write to fails with
//     "Permission denied";
//   - a replaced file keeps its permissions, and its owner where the writer may
//     give it, as it would when written in place;
//   - a device or a pipe (/dev/null, /dev/stdout) is written in place, since
//     renaming a file over it would replace the device itself;
//   - a folder at Path is refused;
//   - a file-size limit (ulimit -f) fails the write with "File too large"
//     instead of ending the program by SIGXFSZ: the signal is held blocked in
//     the writing thread while files are written, and taken back.
// Write runs on the calling thread and writes only through the TOutputFile.
// Failures throw TError (TErrorKind::File) whose message names Path and the
// system's reason: "Cannot write out/wheel.bmp: No such file or directory".
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pulsedisc {

// Where the new contents go. Writes after a failed one do nothing; the first
// failure is reported when the file is finished, so a writer called back from
// a C library needs no error path of its own.
class TOutputFile {
public:
    explicit TOutputFile(std::FILE* File) : FFile(File) {}
    // False once any write has failed.
    bool Write(const void* Data, std::size_t Size);
    bool Failed() const { return FError != 0; }
    int Error() const { return FError; }  // errno of the first failure, 0 if none
    // Records a failure found by the writer itself (an encoder that gave up).
    void SetError(int Error);

private:
    std::FILE* FFile;
    int FError = 0;
};

using TWriteContents = std::function<void(TOutputFile&)>;

void ReplaceFile(const std::filesystem::path& Path, const TWriteContents& Write);

// Several files written as one: every file's contents are written in full
// under temporary names first, and only when all of them succeeded are they
// renamed over their targets (devices and pipes are written first, then the
// renames), so a failed run leaves nothing new behind and every old file as it
// was. (Only a failure of the renames themselves, which needs the folders to
// change under us, can leave the files before it replaced.) Commit throws like
// ReplaceFile, naming the first file that failed.
class TFileBatch {
public:
    TFileBatch();
    ~TFileBatch();
    TFileBatch(const TFileBatch&) = delete;
    TFileBatch& operator=(const TFileBatch&) = delete;

    void Add(const std::filesystem::path& Path, TWriteContents Write);
    void Commit();

private:
    struct TPending;
    std::vector<TPending> FFiles;
};

// Two of a list of paths that name one file.
struct TNamedTwice {
    std::size_t Earlier;  // the first path that names it
    std::size_t Later;    // the next one
};

// The first two of Paths whose contents would go to one file, found as the
// writes find it: the same path spelled twice, a relative and an absolute path,
// symbolic links (followed one at a time, as above) or hard links to one file.
// Files that exist are compared by identity, files not made yet by their
// normalised absolute path. Devices and pipes are streams, written in place one
// write after the other, so a stream named twice loses nothing and is not
// reported (two names of one terminal, /dev/stdout and /dev/stderr, are often
// one stream). A path whose write would fail anyway is left to that write to
// report. Nothing when each path names a file of its own.
std::optional<TNamedTwice> FileNamedTwice(std::span<const std::filesystem::path> Paths);

// The message of a file that cannot be written: "Cannot write PATH: REASON".
std::string FileErrorText(const std::filesystem::path& Path, int Error);

}  // namespace pulsedisc
