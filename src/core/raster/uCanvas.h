// TCanvas: the five drawing operations of the wheel renderer on a TBitmap.
//
// Contracts (pixel (x, y) is the point (x, y); pixel centres lie on whole numbers):
//   FillRect(l, t, r, b)   paints the brush colour over l <= x < r, t <= y < b.
//   Ellipse(x1, y1, x2, y2) paints the inside of the ellipse inscribed in the box
//                          with the brush colour, then strokes its outline with the
//                          pen, the stroke centred on the outline.
//   MoveTo(x, y), LineTo(x, y)  LineTo strokes the segment from the current point
//                          with the pen: every pixel within half the pen width of
//                          the segment, so a wide pen has round ends.
//   FloodFill(x, y, border) paints with the brush colour every pixel reachable from
//                          (x, y) through its four neighbours without crossing a
//                          pixel of the border colour. A seed on the border colour,
//                          or outside the bitmap, paints nothing.
//   SetBrushColor, SetPen  the colours (and the pen width) used by what follows.
//
// Operations may be recorded and carried out later, in bands of rows that stay in
// the processor's cache; the result is always exactly that of carrying them out one
// after the other. Flush() carries out all that is recorded; the destructor flushes
// too. Read the bitmap only after Flush().
#pragma once

#include <memory>

#include "uBitmap.h"

namespace pulsedisc {

class TCanvas {
public:
    explicit TCanvas(TBitmap& Target);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetBrushColor(TColor Color);
    void SetPen(int Width, TColor Color);

    void FillRect(int Left, int Top, int Right, int Bottom);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void FloodFill(int X, int Y, TColor Border);

    void Flush();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

}  // namespace pulsedisc
