// Where "Pulsedisc.dat" and the kept entries "Pulsedisc.pdesign" live, and how
// the settings are read and replaced. The file sits
// beside the program while that folder can be written (a portable copy, a
// build tree); otherwise, as for a system-wide install, in the user's own
// configuration folder.
#pragma once

#include <optional>
#include <QString>

#include "uSettingsFile.h"

namespace pulsedisc {

inline constexpr const char* KeptDesignFileName = "Pulsedisc.pdesign";

struct TSettingsFolders {
    QString ProgramFolder;  // with its trailing "/"
    QString UserFolder;     // with its trailing "/"
};

class TSettingsStore {
public:
    explicit TSettingsStore(TSettingsFolders Folders = DefaultFolders());

    // The program's folder and ~/.config/pulsedisc/, unless a test set others.
    static TSettingsFolders DefaultFolders();
    // For tests: the folders every later store uses; nothing restores the real ones.
    static void SetFolders(std::optional<TSettingsFolders> Folders);

    // The file the close writes: beside the program when its folder is
    // writable, else in the user folder.
    QString SavePath() const;
    // The file the start reads, empty when there is none: the save path's file;
    // failing that, in the user folder case, the program folder's file, so that
    // a copy placed beside a system-wide install still seeds new users.
    QString LoadPath() const;
    // The entries kept when the window closes, in a file of their own beside
    // the save path's settings file (which keeps its 34 bytes as they are).
    QString KeptDesignPath() const;

    // The stored settings, or the defaults when there is no file or it cannot
    // be read.
    TSettings Load() const;
    // Replaces the file whole (a crash leaves the old one), keeping any bytes
    // after the record. Throws TError (TErrorKind::File) saying what went wrong.
    void Save(const TSettings& Settings) const;

private:
    TSettingsFolders FFolders;
};

}  // namespace pulsedisc
