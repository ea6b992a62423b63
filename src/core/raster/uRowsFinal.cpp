/*
 * Keeps a flag for each row and FFront, the count of rows final without a gap from the reader's
 * first row. MarkFinal sets flags, moves the front forward under the mutex and wakes waiters. End
 * lets every waiter return. Covers compares a range with the front.
 */
#include "uRowsFinal.h"

#include <algorithm>

namespace pulsedisc {

TRowsFinal::TRowsFinal(int Height, TRowOrder Order)
    : FHeight(std::max(Height, 0)), FOrder(Order), FFinal(size_t(FHeight), false) {}

void TRowsFinal::MarkFinal(int RowBegin, int RowEnd) {
    RowBegin = std::max(RowBegin, 0);
    RowEnd = std::min(RowEnd, FHeight);
    const std::lock_guard Lock(FMutex);
    for (int y = RowBegin; y < RowEnd; ++y)
        FFinal[size_t(y)] = true;
    const int Old = FFront;
    // Bottom-up, front 0 is row FHeight - 1.
    auto Next = [&] { return FOrder == TRowOrder::TopDown ? FFront : FHeight - 1 - FFront; };
    // Height 10 bottom-up with rows 5 to 9 marked gives a front of 5; a gap stops it.
    while (FFront < FHeight && FFinal[size_t(Next())])
        ++FFront;
    if (FFront != Old) FChanged.notify_all();
}

void TRowsFinal::End(TDrawingEnd How) {
    const std::lock_guard Lock(FMutex);
    FEnded = true;
    if (How == TDrawingEnd::Complete) FFront = FHeight;
    FChanged.notify_all();
}

bool TRowsFinal::Covers(int RowBegin, int RowEnd) const {
    if (RowBegin >= RowEnd) return true;
    // Bottom-up with height 10 and front 5, only ranges starting at row 5 or later count.
    return FOrder == TRowOrder::TopDown ? RowEnd <= FFront : RowBegin >= FHeight - FFront;
}

bool TRowsFinal::WaitFor(int RowBegin, int RowEnd) const {
    std::unique_lock Lock(FMutex);
    FChanged.wait(Lock, [&] { return FEnded || Covers(RowBegin, RowEnd); });
    // Checked again, because a failed end also wakes the wait.
    return Covers(RowBegin, RowEnd);
}

bool TRowsFinal::AreFinal(int RowBegin, int RowEnd) const {
    const std::lock_guard Lock(FMutex);
    return Covers(RowBegin, RowEnd);
}

}  // namespace pulsedisc
