// TRowsFinal: which rows of a bitmap being drawn on other threads are final, so
// that a file can take each row as soon as nothing will paint it again. The
// drawing marks rows final as it finishes them, in any order; a reader waits
// for the rows it needs in the order it was made for: top row first (PNG) or
// bottom row first (BMP), and the drawing takes its bands in that order so
// that the reader seldom waits.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

namespace pulsedisc {

enum class TRowOrder { TopDown, BottomUp };

enum class TDrawingEnd { Complete, Failed };

class TRowsFinal {
public:
    TRowsFinal(int Height, TRowOrder Order);
    TRowsFinal(const TRowsFinal&) = delete;
    TRowsFinal& operator=(const TRowsFinal&) = delete;

    TRowOrder Order() const { return FOrder; }

    // The drawing's side: rows RowBegin to RowEnd - 1 will not change again.
    void MarkFinal(int RowBegin, int RowEnd);
    // The drawing's side, once at its end: every row is final, or the drawing
    // gave up and the rows not yet final never will be.
    void End(TDrawingEnd How);

    // The reader's side: waits until rows RowBegin to RowEnd - 1 are final;
    // false when the drawing gave up before they were. Rows count as final for
    // the reader once every row before them in its order is final too.
    bool WaitFor(int RowBegin, int RowEnd) const;
    // The same without waiting: whether they are final now.
    bool AreFinal(int RowBegin, int RowEnd) const;

private:
    bool Covers(int RowBegin, int RowEnd) const;

    const int FHeight;
    const TRowOrder FOrder;
    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    std::vector<bool> FFinal;
    int FFront = 0;  // rows final without a gap from the reader's first row
    bool FEnded = false;
};

// For readers that also take a finished bitmap: no rows to wait for.
inline bool WaitForRows(const TRowsFinal* Rows, int RowBegin, int RowEnd) {
    return !Rows || Rows->WaitFor(RowBegin, RowEnd);
}

}  // namespace pulsedisc
