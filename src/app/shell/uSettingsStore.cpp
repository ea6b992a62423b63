/*
 * Finds the settings file and rewrites it. A store fixes its two folders, each ending in a slash,
 * when it is built. SavePath uses the program folder when that is a writable directory, and
 * LoadPath falls back to the program folder's file. Load decodes only the fixed-size record, while
 * Save passes the old file's bytes to EncodeSettings and writes through QSaveFile, so the old file
 * stays until commit.
 */
#include "uSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <span>

#include "uErrors.h"

namespace pulsedisc {

namespace {

// Set only through SetFolders; once set, every store built with the default argument uses it.
std::optional<TSettingsFolders>& FolderOverride() {
    static std::optional<TSettingsFolders> Folders;
    return Folders;
}

QString WithSlash(QString Folder) {
    // Paths are made by appending the file name directly, so a folder without its slash would run
    // into the name with no separator.
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    return Folder;
}

const QString FileName =
    QString::fromLatin1(SettingsFileName.data(), qsizetype(SettingsFileName.size()));

bool IsFile(const QString& Path) {
    return QFileInfo(Path).isFile();
}

std::span<const uint8_t> AsBytes(const QByteArray& Data) {
    return {reinterpret_cast<const uint8_t*>(Data.constData()), std::size_t(Data.size())};
}

}  // namespace

TSettingsStore::TSettingsStore(TSettingsFolders Folders)
    : FFolders{WithSlash(Folders.ProgramFolder), WithSlash(Folders.UserFolder)} {}

TSettingsFolders TSettingsStore::DefaultFolders() {
    if (FolderOverride()) return *FolderOverride();
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/pulsedisc")};
}

void TSettingsStore::SetFolders(std::optional<TSettingsFolders> Folders) {
    FolderOverride() = std::move(Folders);
}

QString TSettingsStore::SavePath() const {
    const QFileInfo Program(FFolders.ProgramFolder);
    // A missing or read-only program folder sends the file to the user folder, which Save creates
    // when needed.
    return (Program.isDir() && Program.isWritable() ? FFolders.ProgramFolder
                                                    : FFolders.UserFolder) +
           FileName;
}

QString TSettingsStore::LoadPath() const {
    const QString Path = SavePath();
    if (IsFile(Path)) return Path;
    const QString Beside = FFolders.ProgramFolder + FileName;
    // When the save path already is the program folder's file, it is not checked twice.
    if (Path != Beside && IsFile(Beside)) return Beside;
    return {};
}

QString TSettingsStore::KeptDesignPath() const {
    return QFileInfo(SavePath()).path() + QLatin1Char('/') + QLatin1String(KeptDesignFileName);
}

TSettings TSettingsStore::Load() const {
    const QString Path = LoadPath();
    if (Path.isEmpty()) return {};
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) {
        // Not worth stopping the start for: the window opens with the defaults
        // and the close writes a fresh file.
        qWarning("Pulsedisc: cannot read %s: %s", qPrintable(Path), qPrintable(File.errorString()));
        return {};
    }
    // Only the record matters here; Save rereads the whole file for its tail.
    return DecodeSettings(AsBytes(File.read(SettingsRecordSize)));
}

void TSettingsStore::Save(const TSettings& Settings) const {
    const QString Path = SavePath();
    QByteArray Existing;
    // A missing or unreadable old file leaves Existing empty, so there are no trailing bytes to
    // keep.
    if (QFile Old(Path); IsFile(Path) && Old.open(QIODevice::ReadOnly)) Existing = Old.readAll();

    // mkpath also succeeds when the folder already exists, so an error is raised only when the
    // folder cannot be made.
    if (!QDir().mkpath(QFileInfo(Path).absolutePath()))
        RaiseError(TErrorKind::File, QStringLiteral("Cannot create the folder %1")
                                         .arg(QFileInfo(Path).absolutePath())
                                         .toStdString());
    const std::vector<uint8_t> Bytes = EncodeSettings(Settings, AsBytes(Existing));
    QSaveFile File(Path);
    // A short write or a failed commit raises before the old file is touched, because QSaveFile
    // drops its uncommitted temporary file.
    if (!File.open(QIODevice::WriteOnly) ||
        File.write(reinterpret_cast<const char*>(Bytes.data()), qint64(Bytes.size())) !=
            qint64(Bytes.size()) ||
        !File.commit())
        RaiseError(TErrorKind::File, QStringLiteral("Cannot save the settings to %1: %2")
                                         .arg(Path, File.errorString())
                                         .toStdString());
}

}  // namespace pulsedisc
