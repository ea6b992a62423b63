// The bitmap and the canvas primitives, checked against a plain pixel-by-pixel
// model of each contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "PixelModel.h"
#include "uBitmap.h"
#include "uCanvas.h"
#include "uErrors.h"

using namespace pulsedisc;
using pulsedisc::test::FirstDifference;
using pulsedisc::test::TModel;

namespace {

// Whole numbers from Lo to Hi, the same series for the same seed.
class TRandom {
public:
    explicit TRandom(unsigned Seed) : FEngine(Seed) {}
    int operator()(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(FEngine); }

private:
    std::mt19937 FEngine;
};

std::string Picture(const TBitmap& B) {
    std::string S;
    for (int y = 0; y < B.Height(); ++y) {
        for (int x = 0; x < B.Width(); ++x)
            S += B.Pixel(x, y) == clWhite ? '.' : '#';
        S += '\n';
    }
    return S;
}

}  // namespace

TEST(Bitmap, StartsBlackWithBmpRowLayout) {
    TBitmap B(33, 3);
    EXPECT_EQ(B.Stride(), 8u);
    EXPECT_EQ(B.BitsSize(), 24u);
    for (size_t i = 0; i < B.BitsSize(); ++i)
        ASSERT_EQ(B.Bits()[i], 0);
    B.SetPixel(0, 0, clWhite);  // top-left pixel: MSB of the last stored row
    EXPECT_EQ(B.Bits()[16], 0x80);
    B.SetSize(33, 3);
    EXPECT_EQ(B.Pixel(0, 0), clWhite) << "same size keeps the pixels";
    B.SetSize(34, 3);
    EXPECT_EQ(B.Pixel(0, 0), clBlack) << "a new size starts black";
    EXPECT_TRUE(TBitmap(0, 0).IsEmpty());
}

TEST(Bitmap, ImpossibleSizesThrowARasterError) {
    for (auto [W, H] : {std::pair{-1, 10}, {10, -5}, {1 << 20, 1 << 20}}) {
        EXPECT_THROW(TBitmap(W, H), TError) << W << " x " << H;
    }
    TBitmap B(8, 8);
    EXPECT_THROW(B.SetSize(-8, 8), TError);
}

TEST(Bitmap, LargeImageIsZeroedAndWritable) {
    TBitmap B(28800, 700);  // large enough to be mapped rather than allocated
    EXPECT_EQ(B.Stride(), 3600u);
    for (size_t i = 0; i < B.BitsSize(); i += 4093)
        ASSERT_EQ(B.Bits()[i], 0);
    B.SetPixel(28799, 699, clWhite);
    EXPECT_EQ(B.Pixel(28799, 699), clWhite);
}

TEST(Canvas, FillRectLeavesOutRightColumnAndBottomRow) {
    TBitmap B(12, 6);
    {
        TCanvas C(B);
        C.SetBrushColor(clWhite);
        C.FillRect(2, 1, 5, 3);
        C.FillRect(10, 4, 40, 40);  // clipped at the edges
    }
    EXPECT_EQ(Picture(B),
              "############\n"
              "##...#######\n"
              "##...#######\n"
              "############\n"
              "##########..\n"
              "##########..\n");
}

TEST(Canvas, ThreePixelLineHasRoundEnds) {
    TBitmap B(9, 9);
    {
        TCanvas C(B);
        C.SetBrushColor(clWhite);
        C.FillRect(0, 0, 9, 9);
        C.SetPen(3, clBlack);
        C.MoveTo(4, 2);
        C.LineTo(4, 6);
    }
    EXPECT_EQ(Picture(B),
              ".........\n"
              "...###...\n"
              "...###...\n"
              "...###...\n"
              "...###...\n"
              "...###...\n"
              "...###...\n"
              "...###...\n"
              ".........\n");
    // A 5-pixel pen: the corners (±2, ±2) of the end lie outside the cap.
    TBitmap D(9, 9);
    {
        TCanvas C(D);
        C.SetPen(5, clWhite);
        C.MoveTo(4, 4);
        C.LineTo(4, 4);
    }
    EXPECT_EQ(Picture(D),
              "#########\n"
              "#########\n"
              "###...###\n"
              "##.....##\n"
              "##.....##\n"
              "##.....##\n"
              "###...###\n"
              "#########\n"
              "#########\n");
}

TEST(Canvas, EllipsePaintsInsideWithBrushAndOutlineWithPen) {
    // Radius 5 around (6, 6): the pen covers distances 3.5 to 6.5, the brush the rest.
    TBitmap Inside(13, 13), Outline(13, 13);
    {
        TCanvas C(Inside);
        C.SetBrushColor(clWhite);
        C.SetPen(3, clBlack);
        C.Ellipse(1, 1, 11, 11);
        TCanvas D(Outline);
        D.SetBrushColor(clBlack);
        D.SetPen(3, clWhite);
        D.Ellipse(1, 1, 11, 11);
    }
    EXPECT_EQ(Picture(Inside),
              "#############\n"
              "#############\n"
              "#############\n"
              "#####...#####\n"
              "####.....####\n"
              "###.......###\n"
              "###.......###\n"
              "###.......###\n"
              "####.....####\n"
              "#####...#####\n"
              "#############\n"
              "#############\n"
              "#############\n");
    EXPECT_EQ(Picture(Outline),
              "####.....####\n"
              "##.........##\n"
              "#...........#\n"
              "#....###....#\n"
              "....#####....\n"
              "...#######...\n"
              "...#######...\n"
              "...#######...\n"
              "....#####....\n"
              "#....###....#\n"
              "#...........#\n"
              "##.........##\n"
              "####.....####\n");
}

TEST(Canvas, EllipseOfAWideBoxIsSymmetricAndTouchesItsSides) {
    TBitmap B(25, 15);
    {
        TCanvas C(B);
        C.SetPen(1, clWhite);
        C.SetBrushColor(clBlack);
        C.Ellipse(2, 2, 22, 12);
    }
    for (auto [X, Y] : {std::pair{12, 2}, {12, 12}, {2, 7}, {22, 7}})
        EXPECT_EQ(B.Pixel(X, Y), clWhite) << X << ", " << Y;
    for (auto [X, Y] : {std::pair{12, 7}, {1, 7}, {12, 1}, {2, 2}})
        EXPECT_EQ(B.Pixel(X, Y), clBlack) << X << ", " << Y;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(B.Pixel(x, y), B.Pixel(24 - x, 14 - y)) << x << ", " << y;
}

TEST(Canvas, FloodFillStaysInsideBorderAndSkipsSeedsOnIt) {
    TBitmap B(10, 7);
    TCanvas C(B);
    C.SetBrushColor(clWhite);
    C.FillRect(0, 0, 10, 7);
    C.SetPen(1, clBlack);
    C.MoveTo(1, 1), C.LineTo(6, 1), C.LineTo(6, 5), C.LineTo(1, 5), C.LineTo(1, 1);
    C.SetBrushColor(clBlack);
    C.FloodFill(3, 3, clBlack);   // inside the box
    C.FloodFill(6, 3, clBlack);   // on the border: nothing
    C.FloodFill(-1, 3, clBlack);  // outside the bitmap: nothing
    C.SetBrushColor(clWhite);
    C.FloodFill(8, 3, clBlack);  // brush differs from the border: nothing changes
    C.Flush();
    EXPECT_EQ(Picture(B),
              "..........\n"
              ".######...\n"
              ".######...\n"
              ".######...\n"
              ".######...\n"
              ".######...\n"
              "..........\n");
}

// Random drawings on a white or black page, compared pixel for pixel with the
// model. Circles share centres so that the skipped clean inside is exercised;
// fills come in runs so that several seeds share one pass, and strokes follow
// fills. The larger sizes run in bands, the largest on two threads.
TEST(Canvas, RandomDrawingsMatchThePixelModel) {
    struct TCase {
        int Width, Height, Ops;
        unsigned Seed;
    };
    for (const TCase& Case : {TCase{61, 47, 60, 1}, TCase{97, 130, 120, 2},
                              TCase{1031, 1100, 70, 3}, TCase{2113, 2090, 50, 4}}) {
        SCOPED_TRACE(testing::Message() << Case.Width << " x " << Case.Height);
        TRandom Rand(Case.Seed);
        const int W = Case.Width, H = Case.Height;
        TBitmap Bitmap(W, H);
        TModel Model(W, H);
        TCanvas Canvas(Bitmap);
        TColor Brush = clWhite, Pen = clBlack;
        int PenWidth = 3, CX = W / 2, CY = H / 2, PX = 0, PY = 0;
        Canvas.SetBrushColor(Brush);
        Canvas.SetPen(PenWidth, Pen);
        Canvas.FillRect(0, 0, W, H);
        Model.FillRect(0, 0, W, H, Brush);
        for (int i = 0; i < Case.Ops; ++i) {
            const int Kind = Rand(0, 9);
            if (Kind == 0) {
                Brush = TColor(Rand(0, 1));
                Pen = TColor(Rand(0, 1));
                PenWidth = Rand(1, 7);
                Canvas.SetBrushColor(Brush);
                Canvas.SetPen(PenWidth, Pen);
            } else if (Kind <= 3) {
                if (Rand(0, 3) == 0) CX = Rand(-5, W + 5), CY = Rand(-5, H + 5);
                const int R = Rand(0, std::max(W, H) * 3 / 4);
                Canvas.Ellipse(CX - R, CY - R, CX + R, CY + R);
                Model.Circle(CX - R, CY - R, CX + R, CY + R, PenWidth, Pen, Brush);
            } else if (Kind <= 6) {
                const int X = Rand(-10, W + 10), Y = Rand(-10, H + 10);
                if (Rand(0, 2) == 0) Canvas.MoveTo(X, Y), PX = X, PY = Y;
                const int X2 = Rand(0, 2) ? Rand(-10, W + 10) : X,
                          Y2 = Rand(0, 2) ? Rand(-10, H + 10) : Y;
                Canvas.LineTo(X2, Y2);
                Model.Line(PX, PY, X2, Y2, PenWidth, Pen);
                PX = X2, PY = Y2;
            } else if (Kind == 7) {
                const int L = Rand(-5, W), T = Rand(-5, H);
                const int R = L + Rand(0, W / 3), B = T + Rand(0, H / 3);
                Canvas.FillRect(L, T, R, B);
                Model.FillRect(L, T, R, B, Brush);
            } else {
                const int Fills = Rand(1, 6);
                const TColor Border = TColor(Rand(0, 1));
                for (int f = 0; f < Fills; ++f) {
                    const int X = Rand(-1, W), Y = Rand(-1, H);
                    Canvas.FloodFill(X, Y, Border);
                    Model.FloodFill(X, Y, Border, Brush);
                }
            }
        }
        Canvas.Flush();
        EXPECT_EQ(FirstDifference(Bitmap, Model), -1);
    }
}

// Far more strokes than the canvas keeps recorded at once: it carries them out
// in chunks, still in order.
TEST(Canvas, ManyStrokesKeepTheirOrder) {
    const int W = 2100, H = 2100;
    TBitmap Bitmap(W, H);
    TModel Model(W, H);
    TCanvas Canvas(Bitmap);
    TRandom Rand(7);
    for (int i = 0; i < 150000; ++i) {
        const TColor Pen = TColor(Rand(0, 1));
        const int PenWidth = Rand(1, 4), X = Rand(0, W), Y = Rand(0, H);
        const int X2 = X + Rand(-6, 6), Y2 = Y + Rand(-6, 6);
        Canvas.SetPen(PenWidth, Pen);
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(X2, Y2);
        Model.Line(X, Y, X2, Y2, PenWidth, Pen);
        if (i % 40000 == 0) {
            const int SX = Rand(0, W - 1), SY = Rand(0, H - 1);
            Canvas.SetBrushColor(Pen);
            Canvas.FloodFill(SX, SY, Pen);
            Model.FloodFill(SX, SY, Pen, Pen);
        }
    }
    Canvas.Flush();
    EXPECT_EQ(FirstDifference(Bitmap, Model), -1);
}

// A corridor that winds up and down across the whole image, seeded at one end,
// must fill to the other end; a box beside it stays as it was. The image is
// large enough for two threads, each filling its half of the rows (the upper
// one down to row 1088 here). The seed lies in the lower half, so the fill
// crosses from the lower half into the upper one and back at every wall.
TEST(Canvas, FillFollowsAWindingCorridor) {
    const int W = 2100, H = 2100;
    TBitmap Bitmap(W, H);
    TModel Model(W, H);
    TCanvas Canvas(Bitmap);
    Canvas.SetBrushColor(clWhite);
    Canvas.FillRect(0, 0, W, H);
    Model.FillRect(0, 0, W, H, clWhite);
    Canvas.SetPen(3, clBlack);
    auto Line = [&](int X0, int Y0, int X1, int Y1) {
        Canvas.MoveTo(X0, Y0);
        Canvas.LineTo(X1, Y1);
        Model.Line(X0, Y0, X1, Y1, 3, clBlack);
    };
    for (int x = 40; x < W - 150; x += 40) {
        if ((x / 40) % 2)
            Line(x, 0, x + 7, H - 30);  // slanted walls, gap at the bottom
        else
            Line(x, 30, x - 5, H);  // gap at the top
    }
    Line(W - 120, 500, W - 20, 500), Line(W - 20, 500, W - 20, 600);
    Line(W - 20, 600, W - 120, 600), Line(W - 120, 600, W - 120, 500);
    Line(W - 140, 0, W - 140, H);  // closes the corridor off from the box
    Canvas.SetBrushColor(clBlack);
    Canvas.FloodFill(10, 1600, clBlack);
    Model.FloodFill(10, 1600, clBlack, clBlack);
    Canvas.Flush();
    EXPECT_EQ(Bitmap.Pixel(W - 150, 10), clBlack) << "the far end of the corridor";
    EXPECT_EQ(Bitmap.Pixel(W - 70, 550), clWhite) << "inside the box";
    EXPECT_EQ(FirstDifference(Bitmap, Model), -1);
}
