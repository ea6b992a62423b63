// Whole files as bytes: what the program wrote, read back, and files laid down
// for it to read. The Qt forms take the window's paths.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QFile>
#include <QString>
#endif

namespace pulsedisc::testing {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Replaces the file's contents with Bytes; false when they cannot be written.
inline bool WriteFile(const std::filesystem::path& Path, std::string_view Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), std::streamsize(Bytes.size()));
    Out.close();
    return !Out.fail();
}

#ifdef QT_CORE_LIB
// A path as the window names it, as the core's file functions take it.
inline std::filesystem::path LocalPath(const QString& Path) {
    return std::filesystem::path(QFile::encodeName(Path).toStdString());
}
inline QByteArray ReadFile(const QString& Path) {
    return QByteArray::fromStdString(ReadFile(LocalPath(Path)));
}
inline bool WriteFile(const QString& Path, const QByteArray& Bytes) {
    return WriteFile(LocalPath(Path), std::string_view(Bytes.constData(), size_t(Bytes.size())));
}
#endif

}  // namespace pulsedisc::testing
