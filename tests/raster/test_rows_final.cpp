// Rows of an image being drawn, handed to a reader as they become final.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "uRowsFinal.h"

using namespace pulsedisc;

// The drawing finishes bands in any order; a row is final for the reader once
// it and every row before it in the reader's order are, and not before.
TEST(RowsFinal, RowsAreFinalInTheReadersOrder) {
    constexpr int Height = 100, Band = 7;
    for (const TRowOrder Order : {TRowOrder::TopDown, TRowOrder::BottomUp}) {
        TRowsFinal Rows(Height, Order);
        std::vector<int> Bands;
        for (int b = 0; b * Band < Height; ++b)
            Bands.push_back(b);
        std::shuffle(Bands.begin(), Bands.end(), std::mt19937(7));
        std::vector<bool> Painted(Height, false);
        int Wrong = 0;
        for (const int b : Bands) {
            const int End = std::min(Height, (b + 1) * Band);
            for (int y = b * Band; y < End; ++y)
                Painted[size_t(y)] = true;
            Rows.MarkFinal(b * Band, End);
            // Rows before the first one not painted, in the reader's order.
            int Front = 0;
            auto RowAt = [&](int n) { return Order == TRowOrder::TopDown ? n : Height - 1 - n; };
            while (Front < Height && Painted[size_t(RowAt(Front))])
                ++Front;
            for (int n = 0; n < Height; ++n) {
                const int y = RowAt(n);
                Wrong += Rows.AreFinal(y, y + 1) != (n < Front);
            }
        }
        EXPECT_EQ(Wrong, 0) << int(Order);
        EXPECT_TRUE(Rows.WaitFor(0, Height));
    }
}

// A reader waiting on another thread gets the rows as they come, none early.
TEST(RowsFinal, AWaitingReaderGetsEveryRowOnceFinal) {
    constexpr int Height = 1000, Stretch = 53;
    TRowsFinal Rows(Height, TRowOrder::BottomUp);
    std::vector<std::atomic<bool>> Final(Height);
    int Early = 0, Refused = 0;
    std::thread Reader([&] {
        for (int End = Height; End > 0; End -= Stretch) {
            const int Begin = std::max(0, End - Stretch);
            Refused += !Rows.WaitFor(Begin, End);
            for (int y = Begin; y < End; ++y)
                Early += !Final[size_t(y)];
        }
    });
    for (int y = Height - 1; y >= 0; --y) {
        Final[size_t(y)] = true;
        Rows.MarkFinal(y, y + 1);
    }
    Reader.join();
    EXPECT_EQ(Early, 0);
    EXPECT_EQ(Refused, 0);
}

// A drawing that gives up wakes its reader: rows final before stay final, the
// others never come.
TEST(RowsFinal, ADrawingThatGivesUpWakesItsReader) {
    TRowsFinal Rows(100, TRowOrder::TopDown);
    Rows.MarkFinal(0, 10);
    Rows.MarkFinal(20, 30);
    bool Got = true;
    std::thread Reader([&] { Got = Rows.WaitFor(0, 30); });
    Rows.End(TDrawingEnd::Failed);
    Reader.join();
    EXPECT_FALSE(Got);
    EXPECT_TRUE(Rows.WaitFor(0, 10));
    EXPECT_FALSE(Rows.WaitFor(20, 30));  // final, but after a gap the reader never passes

    TRowsFinal Whole(100, TRowOrder::BottomUp);
    Whole.End(TDrawingEnd::Complete);
    EXPECT_TRUE(Whole.WaitFor(0, 100));
}
