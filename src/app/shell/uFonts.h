// The fonts of the program's windows. "Tahoma" comes with Wine's fonts on
// Debian, which fontconfig does not list; the first request registers it, so
// every window that asks for it gets it, whichever opens first.
#pragma once

#include <QFont>

namespace pulsedisc {

enum class TFontWeight { Normal, Bold };

// Tahoma at a height in pixels.
QFont TahomaFont(int PixelHeight, TFontWeight Weight = TFontWeight::Normal);

// "Courier New" at 8 points, the font of the track boxes (Liberation Mono
// through fontconfig's metric aliases).
QFont CourierNewFont();

}  // namespace pulsedisc
