#include "uSharedImage.h"

#include <exception>
#include <system_error>
#include <thread>

#include "uDrawWheel.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

TSharedImage::TSharedImage(const TWheelDesign& Design, const TArtworkOptions& Options,
                           std::optional<TBitmap>& Image)
    : FDesign(Design), FOptions(Options), FImage(Image), FDrawn(Image.has_value()) {
    if (FDrawn) return;
    // The memory is had now, so that a wheel too large fails before any file
    // is written.
    const int32_t Side = FullSizeSide(Design);
    FImage.emplace();
    try {
        FImage->SetSize(Side, Side);
    } catch (...) {
        FImage.reset();
        throw;
    }
}

void TSharedImage::Write(TRowOrder Order, const TWriter& Write) {
    if (FDrawn) {
        Write(*FImage, nullptr);
        return;
    }
    TRowsFinal Final(FImage->Height(), Order);
    std::exception_ptr Error;
    auto Draw = [&] {
        try {
            DrawFullSizeImage(FDesign, FOptions, *FImage, &Final);
            Final.End(TDrawingEnd::Complete);
        } catch (...) {
            Error = std::current_exception();
            Final.End(TDrawingEnd::Failed);
        }
    };
    {
        std::jthread Drawing;
        try {
            Drawing = std::jthread(Draw);
        } catch (const std::system_error&) {
            Draw();  // no thread to be had: drawn first, then written
        }
        // The drawing ends whatever the writer does, and is waited for here.
        Write(*FImage, &Final);
    }
    if (Error) {
        FImage.reset();
        std::rethrow_exception(Error);
    }
    FDrawn = true;
}

}  // namespace pulsedisc
