#include "uAppIdentity.h"

#include <QApplication>
#include <QIcon>

void ApplyDesktopIdentity() {
    // The application name stays the program file's name: the single-instance
    // lock compares it with the name of the process holding the lock.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    QApplication::setWindowIcon(
        QIcon(QStringLiteral(":/shell/%1.png").arg(QLatin1String(DesktopId))));
}
