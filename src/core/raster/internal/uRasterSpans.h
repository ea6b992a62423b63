// Row-level building blocks of the raster: painting a run of pixels a byte or a
// 64-bit word at a time. Every access stays inside its own row, so two threads
// may work on different rows at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "uBitmap.h"

namespace pulsedisc {

// Paints pixels X0 to X1 (both included) of one row; 0 <= X0 <= X1 < width.
inline void PaintSpan(uint8_t* Row, int X0, int X1, TColor Color) {
    const int B0 = X0 >> 3;
    const int B1 = X1 >> 3;
    const uint8_t First = uint8_t(0xFFu >> (X0 & 7));
    const uint8_t Last = uint8_t(0xFFu << (7 - (X1 & 7)));
    if (Color == clWhite) {
        if (B0 == B1) {
            Row[B0] |= uint8_t(First & Last);
            return;
        }
        Row[B0] |= First;
        if (B1 - B0 > 1) std::memset(Row + B0 + 1, 0xFF, size_t(B1 - B0 - 1));
        Row[B1] |= Last;
    } else {
        if (B0 == B1) {
            Row[B0] &= uint8_t(~(First & Last));
            return;
        }
        Row[B0] &= uint8_t(~First);
        if (B1 - B0 > 1) std::memset(Row + B0 + 1, 0, size_t(B1 - B0 - 1));
        Row[B1] &= uint8_t(~Last);
    }
}

inline uint64_t ByteSwap64(uint64_t Word) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(Word);
#else
    uint64_t Swapped = 0;
    for (int i = 0; i < 8; ++i)
        Swapped = (Swapped << 8) | ((Word >> (8 * i)) & 0xFF);
    return Swapped;
#endif
}

// Sets the N bytes from P to Value, N < 64, with a few plain stores: a call to
// memset costs more than that for the many runs of a fill a few words long.
inline void FillShort(uint8_t* P, size_t N, uint8_t Value) {
    const uint64_t Word = 0x0101010101010101ull * Value;
    if (N >= 8) {
        for (size_t i = 0; i + 8 < N; i += 8)
            std::memcpy(P + i, &Word, 8);
        std::memcpy(P + N - 8, &Word, 8);  // the last, overlapping word
    } else {
        for (size_t i = 0; i < N; ++i)
            P[i] = Value;
    }
}

// Paints X0..X1, which lie within one 8-byte window of the row, with Ink (all
// ones for white, 0 for black) by one 64-bit read and write.
inline void PaintWindow(uint8_t* Row, int X0, int X1, uint64_t Ink) {
    const size_t B1 = size_t(X1 >> 3);
    const size_t Start = B1 >= 7 ? B1 - 7 : 0;
    const int A = X0 - int(Start) * 8, B = X1 - int(Start) * 8;
    uint64_t Mask = (~uint64_t(0) >> A) & (~uint64_t(0) << (63 - B));
    if constexpr (std::endian::native == std::endian::little) Mask = ByteSwap64(Mask);
    uint64_t Word;
    std::memcpy(&Word, Row + Start, 8);
    Word = (Word & ~Mask) | (Ink & Mask);
    std::memcpy(Row + Start, &Word, 8);
}

// PaintSpan for rows of Stride bytes: a short run costs one 64-bit read and
// write instead of a call to memset, which dominates the many short runs of a
// fill or a thin line.
inline void PaintRun(uint8_t* Row, size_t Stride, int X0, int X1, TColor Color) {
    const size_t B0 = size_t(X0 >> 3), B1 = size_t(X1 >> 3);
    if (B1 - B0 >= 8 || Stride < 8) {
        if (B1 - B0 >= 64) {
            PaintSpan(Row, X0, X1, Color);
            return;
        }
        const uint8_t First = uint8_t(0xFFu >> (X0 & 7));
        const uint8_t Last = uint8_t(0xFFu << (7 - (X1 & 7)));
        if (B0 == B1) {
            const uint8_t Mask = First & Last;
            Row[B0] = Color == clWhite ? uint8_t(Row[B0] | Mask) : uint8_t(Row[B0] & ~Mask);
            return;
        }
        Row[B0] = Color == clWhite ? uint8_t(Row[B0] | First) : uint8_t(Row[B0] & ~First);
        FillShort(Row + B0 + 1, B1 - B0 - 1, Color == clWhite ? 0xFF : 0);
        Row[B1] = Color == clWhite ? uint8_t(Row[B1] | Last) : uint8_t(Row[B1] & ~Last);
        return;
    }
    PaintWindow(Row, X0, X1, Color == clWhite ? ~uint64_t(0) : 0);
}

// PaintRun with the colour given as Ink, all ones for white and 0 for black,
// which spares the choice between setting and clearing bits.
inline void PaintRunInk(uint8_t* Row, size_t Stride, int X0, int X1, uint64_t Ink) {
    const size_t B1 = size_t(X1 >> 3);
    if (B1 - size_t(X0 >> 3) >= 8 || Stride < 8) {
        PaintSpan(Row, X0, X1, Ink ? clWhite : clBlack);
        return;
    }
    PaintWindow(Row, X0, X1, Ink);
}

// Clips [X0, X1] to [0, Width) and paints what is left.
inline void PaintClipped(uint8_t* Row, int Width, int X0, int X1, TColor Color) {
    if (X0 < 0) X0 = 0;
    if (X1 >= Width) X1 = Width - 1;
    if (X0 <= X1) PaintSpan(Row, X0, X1, Color);
}

}  // namespace pulsedisc
