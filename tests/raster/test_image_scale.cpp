/*
 * Checks the two bitmap shrinkers, where white is a set bit and black a clear one. ReduceByAnd8
 * maps each whole 8×8 block to one pixel that stays white only if the whole block is.
 * StretchBitmap fills a target whose size the caller chose; each axis is scaled on its own, a
 * reduced target pixel goes black if any source pixel in its span is black, and an enlarged one
 * repeats its source pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapArt.h"
#include "uImageScale.h"

using namespace pulsedisc;
using namespace pulsedisc::test;
using Art = std::vector<std::string>;

namespace {

TBitmap WhiteBitmap(int Width, int Height) {
    TBitmap Bitmap(Width, Height);
    FillWhite(Bitmap);
    return Bitmap;
}

// Columns (or rows) of the target that hold any black pixel.
std::vector<int> BlackColumns(const TBitmap& Bitmap, int Row) {
    std::vector<int> Columns;
    for (int x = 0; x < Bitmap.Width(); ++x)
        if (Bitmap.Pixel(x, Row) == clBlack) Columns.push_back(x);
    return Columns;
}

}  // namespace

TEST(ReduceByAnd8, OneBlackPixelBlackensItsWholeBlock) {
    // Each pixel's block is (x / 8, y / 8); for example (15, 9) falls in block (1, 1), so only
    // that target pixel may turn black.
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 7}, {8, 0}, {15, 9}, {3, 12}}) {
        TBitmap Source = WhiteBitmap(16, 16);
        Source.SetPixel(x, y, clBlack);
        const TBitmap Target = ReduceByAnd8(Source);
        ASSERT_EQ(Target.Width(), 2);
        ASSERT_EQ(Target.Height(), 2);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                EXPECT_EQ(Target.Pixel(tx, ty), tx == x / 8 && ty == y / 8 ? clBlack : clWhite)
                    << "black source pixel " << x << "," << y << ", target " << tx << "," << ty;
    }
}

TEST(ReduceByAnd8, WhiteSurvivesOnlyOnWholeBlocks) {
    // Pixels left unset read black here, so only the painted 8×8 squares can come out white.
    TBitmap Aligned(24, 8), Shifted(24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Aligned.SetPixel(8 + x, y, clWhite);
            // Columns 4 to 11 cover half of block 0 and half of block 1, so neither block is
            // wholly white.
            Shifted.SetPixel(4 + x, y, clWhite);
        }
    EXPECT_EQ(ArtFromBitmap(ReduceByAnd8(Aligned)), Art{"#.#"});
    EXPECT_EQ(ArtFromBitmap(ReduceByAnd8(Shifted)), Art{"###"});
}

TEST(ReduceByAnd8, PartialBlocksAreDroppedAndPaddingStaysZero) {
    // 100 / 8 = 12 columns, with the last 4 source columns dropped, and 17 / 8 = 2 rows.
    const TBitmap Target = ReduceByAnd8(WhiteBitmap(100, 17));
    ASSERT_EQ(Target.Width(), 12);
    ASSERT_EQ(Target.Height(), 2);
    for (int y = 0; y < 2; ++y) {
        const std::vector<uint8_t> Row(Target.Row(y), Target.Row(y) + Target.Stride());
        // Twelve white bits fill the first byte (0xFF) and the top four bits of the second (0xF0);
        // the rest of the 4-byte stride must stay zero.
        EXPECT_EQ(Row, (std::vector<uint8_t>{0xFF, 0xF0, 0, 0}));
    }
    // Seven columns make no whole block, so no target column is produced.
    EXPECT_TRUE(ReduceByAnd8(WhiteBitmap(7, 100)).IsEmpty());
    EXPECT_TRUE(ReduceByAnd8(TBitmap()).IsEmpty());
}

TEST(StretchBitmap, HalvingKeepsAThreePixelStrokeTwoPixelsWide) {
    // A 2400-pixel image printed at half its resolution: whichever pixel the stroke
    // starts on, it covers two target pixels.
    for (int Start : {1000, 1001}) {
        TBitmap Source = WhiteBitmap(2400, 2400);
        for (int i = 0; i < 2400; ++i)
            for (int w = 0; w < 3; ++w) {
                Source.SetPixel(Start + w, i, clBlack);  // vertical stroke
                Source.SetPixel(i, Start + w, clBlack);  // horizontal stroke
            }
        TBitmap Target(1200, 1200);
        StretchBitmap(Source, Target);
        EXPECT_EQ(BlackColumns(Target, 10), (std::vector<int>{500, 501})) << Start;
        EXPECT_EQ(BlackColumns(Target, 1199), (std::vector<int>{500, 501})) << Start;
        for (int y = 0; y < 1200; ++y)
            EXPECT_EQ(Target.Pixel(10, y), y == 500 || y == 501 ? clBlack : clWhite)
                << Start << ", row " << y;
    }
}

TEST(StretchBitmap, AxesScaleIndependently) {
    struct {
        const char* Name;
        Art Source;
        int Width, Height;
        Art Expected;
    } const Cases[] = {
        {"enlarged 3 x 2 by repeating",
         {"#.", ".#"},
         6,
         4,
         {"###...", "###...", "...###", "...###"}},
        {"enlarged 2 to 3", {"#."}, 3, 1, {"##."}},
        {"reduced 5 to 3: spans 1, 2, 2", {"..#..", "....#", "#...."}, 3, 3, {".#.", "..#", "#.."}},
        {"reduced x, enlarged y", {"#...", "..#."}, 2, 4, {"#.", "#.", ".#", ".#"}},
        {"enlarged x, reduced y", {"#.", "..", "..", ".#"}, 4, 2, {"##..", "..##"}},
        {"same size copies", {"#..#", ".##."}, 4, 2, {"#..#", ".##."}},
    };
    for (const auto& Case : Cases) {
        TBitmap Target(Case.Width, Case.Height);
        StretchBitmap(BitmapFromArt(Case.Source), Target);
        EXPECT_EQ(ArtFromBitmap(Target), Case.Expected) << Case.Name;
    }
}

TEST(StretchBitmap, WideSpansCrossByteBordersAndPaddingStaysZero) {
    // 70 pixels into 2: spans [0, 35) and [35, 70) start and end inside bytes.
    TBitmap Halves(2, 1);
    // Each half spans 35 pixels, and 35 = 4 bytes + 3 bits, so the border falls inside byte 4.
    StretchBitmap(WhiteBitmap(70, 1), Halves);
    EXPECT_EQ(ArtFromBitmap(Halves), Art{".."});
    for (int Black : {0, 34, 35, 52, 69}) {
        TBitmap Source = WhiteBitmap(70, 1);
        Source.SetPixel(Black, 0, clBlack);
        // Halves is reused unchanged, so this passes only if each call rewrites every target pixel
        // rather than keeping the previous call's black.
        StretchBitmap(Source, Halves);
        EXPECT_EQ(ArtFromBitmap(Halves), Art{Black < 35 ? "#." : ".#"}) << Black;
    }

    TBitmap Target(13, 1);
    // Three source rows fold into one, and 13 white bits give 0xFF and 0xF8 with zero padding.
    StretchBitmap(WhiteBitmap(40, 3), Target);
    EXPECT_EQ(std::vector<uint8_t>(Target.Row(0), Target.Row(0) + Target.Stride()),
              (std::vector<uint8_t>{0xFF, 0xF8, 0, 0}));
}

TEST(StretchBitmap, EmptySourceOrTargetChangesNothing) {
    TBitmap Target = BitmapFromArt({"#."});
    // An empty source leaves the target's existing pixels as they were.
    StretchBitmap(TBitmap(), Target);
    EXPECT_EQ(ArtFromBitmap(Target), Art{"#."});
    TBitmap Empty;
    StretchBitmap(Target, Empty);
    EXPECT_TRUE(Empty.IsEmpty());
}
