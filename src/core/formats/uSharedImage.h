// TSharedImage: the full-size image an export's BMP and PNG files share. It is
// drawn when the first of them is written, on threads of its own, while that
// file takes each row as soon as the row is final (uRowsFinal.h), so that the
// writing overlaps the drawing; the files after it take the finished image.
#pragma once

#include <functional>
#include <optional>

#include "uArtworkOptions.h"
#include "uBitmap.h"
#include "uRowsFinal.h"
#include "uWheelDesign.h"

namespace pulsedisc {

class TSharedImage {
public:
    // Image either holds the design's full-size image, drawn, or nothing: then
    // it is sized here and drawn by the first Write. Throws TError
    // (TErrorKind::Memory) when the memory cannot be had. Design and Image must
    // outlive the writes.
    TSharedImage(const TWheelDesign& Design, const TArtworkOptions& Options,
                 std::optional<TBitmap>& Image);

    // Final is nothing once the image is drawn.
    using TWriter = std::function<void(const TBitmap& Image, const TRowsFinal* Final)>;

    // Calls Write with the image, drawing it meanwhile (bands in Order) if it
    // is not drawn yet. A failure of the drawing is rethrown once Write has
    // returned, and leaves Image empty.
    void Write(TRowOrder Order, const TWriter& Write);

private:
    const TWheelDesign& FDesign;
    TArtworkOptions FOptions;
    std::optional<TBitmap>& FImage;
    bool FDrawn = false;
};

}  // namespace pulsedisc
