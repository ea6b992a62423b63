/*
 * Hands out the fonts the windows use. On the first Tahoma request it registers a font file, but
 * only when the font database does not already list that family.
 */
#include "uFonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace pulsedisc {

namespace {

const char* const TahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

void RegisterTahoma() {
    // The static runs the lambda once, so a failed addApplicationFont is never retried and the
    // family is left to Qt's usual font matching.
    static const bool Registered = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
            QFontDatabase::addApplicationFont(QString::fromLatin1(TahomaFile));
        return true;
    }();
    (void)Registered;
}

}  // namespace

QFont TahomaFont(int PixelHeight, TFontWeight Weight) {
    RegisterTahoma();
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(PixelHeight);
    Font.setBold(Weight == TFontWeight::Bold);
    return Font;
}

QFont CourierNewFont() {
    QFont Font(QStringLiteral("Courier New"));
    Font.setPointSize(8);
    Font.setStyleHint(QFont::TypeWriter);
    return Font;
}

}  // namespace pulsedisc
