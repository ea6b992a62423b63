// Sending a black-and-white image to a printer page, one bit per pixel.
#pragma once

#include <QImage>
#include <QRect>

#include "uBitmap.h"

class QPainter;

// Bitmap as a 1-bit image with colour 0 black and colour 1 white, rows top-down.
// Throws pulsedisc::TRasterError when the memory cannot be had.
QImage MonoImage(const pulsedisc::TBitmap& Bitmap);

// Copies the whole of Bitmap into Rect (in the painter's coordinates), stretched
// to Rect's size without smoothing. The image reaches the paint engine at one bit
// per pixel, so a printer or PDF engine stores and sends it as such.
void PrintBitmap(QPainter& Painter, const QRect& Rect, const pulsedisc::TBitmap& Bitmap);

// The same for a bitmap already made a MonoImage, so that the memory it needs can
// be had before a print job is started.
void PrintBitmap(QPainter& Painter, const QRect& Rect, const QImage& Mono);
