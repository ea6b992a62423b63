/*
 * Sets the desktop file name from DesktopId and loads the window icon from the resource
 * ":/shell/<id>.png".
 */
#include "uAppIdentity.h"

#include <QApplication>
#include <QIcon>

namespace pulsedisc {

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    QApplication::setWindowIcon(
        QIcon(QStringLiteral(":/shell/%1.png").arg(QLatin1String(DesktopId))));
}

}  // namespace pulsedisc
