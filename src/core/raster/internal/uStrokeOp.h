// The stroke operations of the canvas as recorded values. Each one knows the rows
// it touches and paints any range of them on request, so a list of operations can
// be carried out band by band with the same result as one after the other.
#pragma once

#include <variant>

#include "uEllipseOp.h"
#include "uLineOp.h"
#include "uRectOp.h"

namespace pulsedisc {

using TStrokeOp = std::variant<TRectOp, TEllipseOp, TLineOp>;

inline int StrokeYMin(const TStrokeOp& Op) {
    return std::visit([](const auto& O) { return O.YMin; }, Op);
}
inline int StrokeYMax(const TStrokeOp& Op) {
    return std::visit([](const auto& O) { return O.YMax; }, Op);
}
inline void RunStroke(const TStrokeOp& Op, TBitmap& Bitmap, int Y0, int Y1) {
    std::visit([&](const auto& O) { O.Run(Bitmap, Y0, Y1); }, Op);
}

}  // namespace pulsedisc
