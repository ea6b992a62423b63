#include "uImageScale.h"

#include <cstring>
#include <vector>

namespace pulsedisc {

namespace {

// The source pixels [First, Last) that make up one target pixel along one axis.
struct TSpan {
    int First = 0;
    int Last = 0;
    bool operator==(const TSpan&) const = default;
};

// Reduced axes take every source pixel between two target edges; enlarged axes
// repeat the source pixel under the target pixel's left (or top) edge.
std::vector<TSpan> AxisSpans(int Source, int Target) {
    std::vector<TSpan> Spans(static_cast<size_t>(Target));
    for (int t = 0; t < Target; ++t) {
        const int First = int(int64_t(t) * Source / Target);
        const int Last = Target <= Source ? int(int64_t(t + 1) * Source / Target) : First + 1;
        Spans[size_t(t)] = {First, Last};
    }
    return Spans;
}

// Whether the bits [First, Last) of a row, leftmost pixel in the top bit, are all 1.
bool AllWhite(const uint8_t* Row, int First, int Last) {
    const int FirstByte = First >> 3;
    const int LastByte = (Last - 1) >> 3;
    const uint8_t Head = uint8_t(0xFFu >> (First & 7));
    const uint8_t Tail = uint8_t(0xFFu << (7 - ((Last - 1) & 7)));
    if (FirstByte == LastByte) {
        const uint8_t Mask = Head & Tail;
        return (Row[FirstByte] & Mask) == Mask;
    }
    if ((Row[FirstByte] & Head) != Head) return false;
    for (int i = FirstByte + 1; i < LastByte; ++i)
        if (Row[i] != 0xFF) return false;
    return (Row[LastByte] & Tail) == Tail;
}

}  // namespace

TBitmap ReduceByAnd8(const TBitmap& Source) {
    const int Width = Source.Width() / 8;
    const int Height = Source.Height() / 8;
    if (Width == 0 || Height == 0) return TBitmap();
    TBitmap Target(Width, Height);  // all black: only white bits need setting

    // Byte x of a source row holds exactly the 8 pixels of target column x.
    std::vector<uint8_t> Block(size_t(Width), 0);
    for (int y = 0; y < Height; ++y) {
        std::memcpy(Block.data(), Source.Row(8 * y), Block.size());
        for (int k = 1; k < 8; ++k) {
            const uint8_t* Row = Source.Row(8 * y + k);
            for (size_t x = 0; x < Block.size(); ++x)
                Block[x] &= Row[x];
        }
        uint8_t* Out = Target.Row(y);
        for (int x = 0; x < Width; ++x)
            if (Block[size_t(x)] == 0xFF) Out[x >> 3] |= uint8_t(0x80u >> (x & 7));
    }
    return Target;
}

void StretchBitmap(const TBitmap& Source, TBitmap& Target) {
    if (Source.IsEmpty() || Target.IsEmpty()) return;
    const std::vector<TSpan> Columns = AxisSpans(Source.Width(), Target.Width());
    const std::vector<TSpan> Rows = AxisSpans(Source.Height(), Target.Height());

    std::vector<uint8_t> Merged(Source.Stride());
    for (int y = 0; y < Target.Height(); ++y) {
        uint8_t* Out = Target.Row(y);
        // Enlarged rows repeat the row above them.
        if (y > 0 && Rows[size_t(y)] == Rows[size_t(y - 1)]) {
            std::memcpy(Out, Target.Row(y - 1), Target.Stride());
            continue;
        }
        const TSpan Span = Rows[size_t(y)];
        const uint8_t* Line = Source.Row(Span.First);
        if (Span.Last - Span.First > 1) {
            std::memcpy(Merged.data(), Line, Merged.size());
            for (int s = Span.First + 1; s < Span.Last; ++s) {
                const uint8_t* Row = Source.Row(s);
                for (size_t i = 0; i < Merged.size(); ++i)
                    Merged[i] &= Row[i];
            }
            Line = Merged.data();
        }
        std::memset(Out, 0, Target.Stride());
        for (int x = 0; x < Target.Width(); ++x) {
            const TSpan Column = Columns[size_t(x)];
            if (AllWhite(Line, Column.First, Column.Last)) Out[x >> 3] |= uint8_t(0x80u >> (x & 7));
        }
    }
}

}  // namespace pulsedisc
