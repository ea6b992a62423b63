#include "uManual.h"

#include <QDir>
#include <QFileInfo>

namespace pulsedisc {

QStringList ManualCandidates(const QString& ProgramFolder) {
    // The installed copy is found relative to the program, so that an install
    // under any prefix (or a moved one) finds its own manual.
    return {QDir(ProgramFolder).filePath(QStringLiteral(PULSEDISC_MANUAL_FROM_PROGRAM)),
            QStringLiteral(PULSEDISC_MANUAL_IN_SOURCES)};
}

QString FindManual(const QString& ProgramFolder) {
    for (const QString& Path : ManualCandidates(ProgramFolder))
        if (QFileInfo(Path).isFile()) return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    return {};
}

}  // namespace pulsedisc
