/*
 * Finds, reads and writes the settings file in one of two folders: the one beside the program
 * while it is a writable folder, else the user's configuration folder. DefaultFolders gives those
 * two unless SetFolders has set others for the whole process. Load decodes only the leading
 * record, and Save rereads the current file so that EncodeSettings can keep its tail, then
 * replaces the file whole.
 */
#include "uSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <span>

namespace {

// While SetFolders has set these, DefaultFolders returns them instead of the real folders.
std::optional<TSettingsFolders>& FolderOverride() {
    static std::optional<TSettingsFolders> Folders;
    return Folders;
}

// Appends a slash only when one is missing, so that FileName joins directly: "/opt/pd" becomes
// "/opt/pd/".
QString WithSlash(QString Folder) {
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    return Folder;
}

const QString FileName = QString::fromLatin1(pulsedisc::SettingsFileName.data(),
                                             qsizetype(pulsedisc::SettingsFileName.size()));

bool IsFile(const QString& Path) {
    return QFileInfo(Path).isFile();
}

std::span<const uint8_t> AsBytes(const QByteArray& Data) {
    return {reinterpret_cast<const uint8_t*>(Data.constData()), std::size_t(Data.size())};
}

}  // namespace

TSettingsStore::TSettingsStore(TSettingsFolders Folders_)
    : Folders{WithSlash(Folders_.ProgramFolder), WithSlash(Folders_.UserFolder)} {}

TSettingsFolders TSettingsStore::DefaultFolders() {
    if (FolderOverride()) return *FolderOverride();
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/pulsedisc")};
}

void TSettingsStore::SetFolders(std::optional<TSettingsFolders> Folders) {
    FolderOverride() = std::move(Folders);
}

// A program folder that is missing or read-only sends saves to the user folder, whether that
// folder exists yet or not.
QString TSettingsStore::SavePath() const {
    const QFileInfo Program(Folders.ProgramFolder);
    return (Program.isDir() && Program.isWritable() ? Folders.ProgramFolder : Folders.UserFolder) +
           FileName;
}

QString TSettingsStore::LoadPath() const {
    const QString Path = SavePath();
    if (IsFile(Path)) return Path;
    // Example: the program folder is read-only and no user copy exists yet, so the file beside the
    // program is read; an empty result means there is nothing to load.
    const QString Beside = Folders.ProgramFolder + FileName;
    if (Path != Beside && IsFile(Beside)) return Beside;
    return {};
}

pulsedisc::TSettings TSettingsStore::Load() const {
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
    return pulsedisc::DecodeSettings(AsBytes(File.read(pulsedisc::SettingsRecordSize)));
}

std::optional<QString> TSettingsStore::Save(const pulsedisc::TSettings& Settings) const {
    const QString Path = SavePath();
    QByteArray Existing;
    // A missing or unreadable old file leaves Existing empty for EncodeSettings.
    if (QFile Old(Path); IsFile(Path) && Old.open(QIODevice::ReadOnly)) Existing = Old.readAll();

    if (!QDir().mkpath(QFileInfo(Path).absolutePath()))
        return QStringLiteral("Cannot create the folder %1").arg(QFileInfo(Path).absolutePath());
    const std::vector<uint8_t> Bytes = pulsedisc::EncodeSettings(Settings, AsBytes(Existing));
    // Only commit replaces the old file, so a failed open or write leaves the earlier settings in
    // place.
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly) ||
        File.write(reinterpret_cast<const char*>(Bytes.data()), qint64(Bytes.size())) !=
            qint64(Bytes.size()) ||
        !File.commit())
        return QStringLiteral("Cannot save the settings to %1: %2").arg(Path, File.errorString());
    return std::nullopt;
}
