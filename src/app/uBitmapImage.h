// Showing a TBitmap with Qt.
#pragma once

#include <QImage>

#include "uBitmap.h"

// A Format_Mono copy of Bitmap with the colour table black (0), white (1).
QImage ToQImage(const pulsedisc::TBitmap& Bitmap);
