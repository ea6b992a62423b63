// The wheel renderer: its geometry, every pixel away from the drawn edges
// checked against what the design says lies there, and small wheels checked
// pixel for pixel, strokes included, against a plain model.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "PixelModel.h"
#include "uDrawWheel.h"

using namespace pulsedisc;
using pulsedisc::test::FirstDifference;
using pulsedisc::test::TModel;

namespace {

std::string Alternating(int N) {
    std::string S;
    for (int i = 1; i <= N; ++i)
        S += i % 2 ? '0' : '1';
    return S;
}

// Track k of an n-track Gray or binary wheel, track 1 the least significant bit.
std::string CodeTrack(int n, int k, bool Gray) {
    std::string S;
    for (int r = 0; r < (1 << n); ++r)
        S += (((Gray ? r ^ (r >> 1) : r) >> (k - 1)) & 1) ? '1' : '0';
    return S;
}

TWheelDesign Design(TWheelType Type, std::vector<std::string> Tracks, float OD = 2.0f,
                    float ID = 0.5f) {
    TWheelDesign D;
    D.WheelType = Type;
    D.TrackCount = int(Tracks.size());
    D.OuterDiameter = OD;
    D.InnerDiameter = ID;
    for (int k = 1; k <= D.TrackCount; ++k) {
        const std::string& T = Tracks[size_t(k - 1)];
        D.Blank[k] = T == "-";
        if (D.Blank[k]) continue;
        D.Patterns[k] = T;
        D.CellCounts[k] = int(T.size());
    }
    return D;
}

TWheelDesign CodeWheel(TWheelType Type, int n) {
    std::vector<std::string> Tracks;
    for (int k = 1; k <= n; ++k)
        Tracks.push_back(Type == wtBinary ? Alternating(1 << (n - k + 1)) : CodeTrack(n, k, true));
    return Design(Type, Tracks);
}

// The wheel stroke by stroke on the plain pixel model, from the design alone:
// the outer circle, each coded track's two circles and the edges of its filled
// cells, the hub circle, its cross-hair from rim to rim, then every filled cell
// flooded from its middle. Circles paint their inside with the background.
TModel ModelWheel(int Width, int Pen, const TWheelDesign& D) {
    const TColor Fore = D.Negative ? clWhite : clBlack, Back = D.Negative ? clBlack : clWhite;
    const bool Reversed = (D.WheelType == wtGray || D.WheelType == wtBinary) && D.Direction == 1;
    const int Outer = (Width - 4) / 2, C = Width / 2;
    const int Hub = int(std::nearbyint(double(D.InnerDiameter) / D.OuterDiameter * Outer));
    const int TW = int(std::nearbyint(double(Outer - Hub) / D.TrackCount));
    auto Filled = [&](int k, int i) {  // cell i of track k, counted from 1
        const std::string& P = D.Patterns[k];
        const int Char = Reversed ? int(P.size()) + 1 - i : i;
        return Char >= 1 && Char <= int(P.size()) && P[size_t(Char - 1)] == '1';
    };
    auto At = [&](int R, double Degrees) {  // image y grows downward
        const double A = Degrees * std::numbers::pi / 180;
        return std::pair{C + int(std::nearbyint(std::cos(A) * R)),
                         C - int(std::nearbyint(std::sin(A) * R))};
    };
    TModel M(Width, Width);
    auto Circle = [&](int R) { M.Circle(C - R, C - R, C + R, C + R, Pen, Fore, Back); };
    auto Line = [&](std::pair<int, int> From, std::pair<int, int> To) {
        M.Line(From.first, From.second, To.first, To.second, Pen, Fore);
    };
    M.FillRect(0, 0, Width, Width, Back);
    Circle(Outer);
    for (int k = 1; k <= D.TrackCount; ++k) {
        if (D.Blank[k]) continue;
        const int Ro = Outer - (k - 1) * TW, Ri = Outer - k * TW, N = D.CellCounts[k];
        Circle(Ro);
        Circle(Ri);
        for (int i = 1; i <= N; ++i)
            if (Filled(k, i))
                for (const int Edge : {i - 1, i})
                    Line(At(Ri, 360.0 * Edge / N), At(Ro, 360.0 * Edge / N));
    }
    Circle(Hub);
    Line({C, C - Hub}, {C, C + Hub});
    Line({C - Hub, C}, {C + Hub, C});
    for (int k = 1; k <= D.TrackCount; ++k) {
        if (D.Blank[k]) continue;
        const int Ro = Outer - (k - 1) * TW, Ri = Outer - k * TW, N = D.CellCounts[k];
        for (int i = 1; i <= N; ++i) {
            if (!Filled(k, i)) continue;
            const auto [X, Y] = At((Ri + Ro) / 2, 360.0 * (i - 0.5) / N);
            M.FloodFill(X, Y, Fore, Fore);
        }
    }
    return M;
}

// A wheel drawn at a width with a pen, for the tables of cases below.
struct TDrawCase {
    const char* Name;
    int Width, Pen;
    TWheelDesign Design;
};

TWheelDesign CounterClockwise(TWheelDesign D) {
    D.Direction = drIncrCCW;
    return D;
}
TWheelDesign InNegative(TWheelDesign D) {
    D.Negative = true;
    return D;
}
// The design with its first tracks counted in more cells than their patterns hold.
TWheelDesign WithCellCounts(TWheelDesign D, std::vector<int32_t> Counts) {
    for (size_t i = 0; i < Counts.size(); ++i)
        D.CellCounts[int(i) + 1] = Counts[i];
    return D;
}

}  // namespace

TEST(DrawWheel, GeometryFollowsTheBitmapWidth) {
    struct TCase {
        int Width;
        float OD, ID;
        int Tracks;
        int Outer, Centre, Hub, TrackWidth;
    };
    const TCase Cases[] = {
        {1152, 2.0f, 0.5f, 1, 574, 576, 144, 430},    // 143.5 rounds up to the even 144
        {2400, 2.0f, 0.5f, 1, 1198, 1200, 300, 898},  // 299.5 rounds to 300
        {1150, 2.0f, 1.0f, 1, 573, 575, 286, 287},    // 286.5 rounds down to the even 286
        {1151, 2.0f, 0.5f, 3, 573, 575, 143, 143},    // (573 - 143) / 3 = 143.33
        {1152, 2.0f, 0.5f, 4, 574, 576, 144, 108},    // 107.5 rounds to the even 108
    };
    for (const TCase& C : Cases) {
        TBitmap B(C.Width, C.Width);
        TDrawWheel R;
        TWheelDesign D =
            Design(wtUnencoded, std::vector<std::string>(size_t(C.Tracks), "01"), C.OD, C.ID);
        R.DrawWheel(B, 3, D);
        EXPECT_EQ(R.OuterRadius, C.Outer) << C.Width;
        EXPECT_EQ(R.CentreX, C.Centre) << C.Width;
        EXPECT_EQ(R.CentreY, C.Centre) << C.Width;
        EXPECT_EQ(R.HubRadius, C.Hub) << C.Width;
        EXPECT_EQ(R.TrackWidth, C.TrackWidth) << C.Width;
    }
}

TEST(DrawWheel, PolarToCanvasCountsCounterClockwiseFromThreeOClock) {
    EXPECT_DOUBLE_EQ(TDrawWheel::DegToRad(180), std::numbers::pi);
    TDrawWheel R;
    R.CentreX = R.CentreY = 576;
    struct TCase {
        double Angle;
        int X, Y;
    };
    for (const TCase& C : {TCase{0, 676, 576}, TCase{90, 576, 476}, TCase{180, 476, 576},
                           TCase{270, 576, 676}, TCase{45, 647, 505}}) {
        TPolarPoint P;
        P.Radius = 100;
        P.Angle = C.Angle;
        R.PolarToCanvas(P);
        EXPECT_EQ(P.X, C.X) << C.Angle;
        EXPECT_EQ(P.Y, C.Y) << C.Angle;
    }
}

// Every pixel farther than the pen width + 2 from any drawn edge must have the
// colour the design puts there: outside, hub, blank track, filled or clear cell.
// A fill that leaked out of its cell would colour a clear neighbour.
TEST(DrawWheel, PixelsAwayFromEdgesShowTheDesign) {
    const TDrawCase Cases[] = {
        {"gray 3", 301, 3, CodeWheel(wtGray, 3)},
        {"gray 8", 2400, 3, CodeWheel(wtGray, 8)},
        {"binary 3", 1152, 3, CodeWheel(wtBinary, 3)},
        {"binary 3 ccw", 1152, 3, CounterClockwise(CodeWheel(wtBinary, 3))},
        {"gray 3 ccw", 301, 3, CounterClockwise(CodeWheel(wtGray, 3))},
        {"negative gray preview", 1152, 18, InNegative(CodeWheel(wtGray, 4))},
        {"unencoded with blank track", 1151, 3,
         Design(wtUnencoded, {Alternating(24), "-", Alternating(7)})},
        // Ignored by every type but Gray and binary.
        {"unencoded ccw", 400, 3, CounterClockwise(Design(wtUnencoded, {"0001", "01"}))},
        {"index", 2400, 3, Design(wtIndex, {Alternating(100), "1" + std::string(99, '0'), "-"})},
        {"quadrature", 1150, 3, Design(wtQuadrature, {"00110011", "10011001"}, 2.0f, 1.0f)},
        {"custom", 999, 3, Design(wtCustom, {"110", "-", "1111", "0000", "1"})},
        // Two cells beyond each pattern: clear.
        {"short pattern", 640, 3, WithCellCounts(Design(wtCustom, {"1101", "1"}), {6, 3})},
        {"one filled cell", 500, 3, Design(wtUnencoded, {"1"})},
        {"1024 cells", 2400, 3, Design(wtUnencoded, {Alternating(1024)})},
    };
    for (const TDrawCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign& D = Case.Design;
        TBitmap B(Case.Width, Case.Width);
        TDrawWheel R;
        R.DrawWheel(B, Case.Pen, D);

        const double Margin = Case.Pen + 2;
        const TColor Fore = D.Negative ? clWhite : clBlack, Back = D.Negative ? clBlack : clWhite;
        const bool Reversed =
            (D.WheelType == wtGray || D.WheelType == wtBinary) && D.Direction == 1;
        const int Outer = (Case.Width - 4) / 2, Centre = Case.Width / 2;
        const int Hub = int(std::nearbyint(double(D.InnerDiameter) / D.OuterDiameter * Outer));
        const int TW = int(std::nearbyint(double(Outer - Hub) / D.TrackCount));
        std::vector<double> Circles{double(Outer), double(Hub)};
        for (int k = 1; k <= D.TrackCount; ++k)
            if (!D.Blank[k])
                Circles.insert(Circles.end(),
                               {double(Outer - (k - 1) * TW), double(Outer - k * TW)});

        long Checked = 0, Wrong = 0;
        for (int y = 0; y < Case.Width; ++y) {
            for (int x = 0; x < Case.Width; ++x) {
                const double DX = x - Centre, DY = Centre - y, Dist = std::hypot(DX, DY);
                bool NearEdge = false;
                for (double C : Circles)
                    NearEdge |= std::abs(Dist - C) <= Margin;
                if (Dist < Hub + Margin && (std::abs(DX) <= Margin || std::abs(DY) <= Margin))
                    NearEdge = true;
                if (NearEdge) continue;
                TColor Expected = Back;
                const int k = int(std::floor((Outer - Dist) / TW)) + 1;  // track under the pixel
                if (Dist < Outer && Dist > Hub && k >= 1 && k <= D.TrackCount && !D.Blank[k] &&
                    Dist > Outer - k * TW) {
                    const int N = D.CellCounts[k];
                    const double Cell = 360.0 / N;
                    double Angle = std::atan2(DY, DX) * 180 / std::numbers::pi;
                    if (Angle < 0) Angle += 360;
                    const double Offset = std::fmod(Angle, Cell) * std::numbers::pi / 180;
                    if (std::min(Offset, Cell * std::numbers::pi / 180 - Offset) * Dist <= Margin)
                        continue;
                    const int i = std::min(int(Angle / Cell) + 1, N);
                    const std::string& P = D.Patterns[k];
                    const int Char = Reversed ? int(P.size()) + 1 - i : i;
                    if (Char >= 1 && Char <= int(P.size()) && P[size_t(Char - 1)] == '1')
                        Expected = Fore;
                }
                ++Checked;
                if (B.Pixel(x, y) != Expected && ++Wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") at radius " << Dist;
            }
        }
        EXPECT_EQ(Wrong, 0);
        EXPECT_GT(Checked, long(Case.Width) * Case.Width / 4);
    }
}

TEST(DrawWheel, NegativeSwapsTheColoursAndNothingElse) {
    TWheelDesign D = CodeWheel(wtGray, 3);
    TBitmap Positive(301, 301), Negative(301, 301);
    TDrawWheel().DrawWheel(Positive, 3, D);
    D.Negative = true;
    TDrawWheel().DrawWheel(Negative, 3, D);
    for (int y = 0; y < 301; ++y)
        for (int x = 0; x < 301; ++x)
            ASSERT_NE(Positive.Pixel(x, y), Negative.Pixel(x, y)) << x << ", " << y;
}

// Every pixel, strokes included: the width of every stroke, the cross-hair's
// two bars, the order in which circles cover what was drawn before, and the
// cells a counter-clockwise code wheel fills.
TEST(DrawWheel, SmallWheelsMatchTheStrokeModelExactly) {
    const TDrawCase Cases[] = {
        {"gray 3 ccw", 301, 3, CounterClockwise(CodeWheel(wtGray, 3))},
        {"binary 4 ccw", 360, 3, CounterClockwise(CodeWheel(wtBinary, 4))},
        {"negative gray preview", 576, 18, InNegative(CodeWheel(wtGray, 3))},
        {"unencoded, odd counts", 333, 3,
         Design(wtUnencoded, {Alternating(7), Alternating(11), "-"}, 2.0f, 0.7f)},
        // Three cells beyond the first pattern: clear.
        {"custom with a short pattern", 250, 3,
         WithCellCounts(Design(wtCustom, {"1101", "-", "1"}), {7})},
        {"index", 401, 3, Design(wtIndex, {Alternating(40), "1" + std::string(39, '0')})},
    };
    for (const TDrawCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TBitmap B(Case.Width, Case.Width);
        TDrawWheel().DrawWheel(B, Case.Pen, Case.Design);
        const TModel Model = ModelWheel(Case.Width, Case.Pen, Case.Design);
        const long First = FirstDifference(B, Model);
        EXPECT_EQ(First, -1) << "first wrong pixel (" << First % Case.Width << ", "
                             << First / Case.Width << ")";
    }
}

// The smallest side validation lets through is the smallest at which a wheel
// shows its parts: just above the hub's horizontal bar, leaving its vertical
// bar, a row crosses clear hub, hub circle, clear track and outer circle. At
// one pixel less no inner diameter shows all four.
TEST(DrawWheel, SmallestSideShowsOuterCircleTrackAndHub) {
    auto ShowsTheParts = [](int Side) {
        for (int Percent = 1; Percent < 100; ++Percent) {
            TWheelDesign D = Design(wtCustom, {"0"}, 1.0f, float(Percent) / 100.0f);
            TBitmap Bitmap(Side, Side);
            TDrawWheel Drawer;
            Drawer.DrawWheel(Bitmap, FullSizePenWidth, D);
            const int y = Drawer.CentreY - 2;
            std::string Runs;
            for (int x = Drawer.CentreX + 2; x < Side; ++x) {
                const char Colour = Bitmap.Pixel(x, y) == clWhite ? '.' : '#';
                if (Runs.empty() || Runs.back() != Colour) Runs += Colour;
            }
            if (Runs.starts_with(".#.#")) return true;
        }
        return false;
    };
    EXPECT_TRUE(ShowsTheParts(MinImageSide));
    EXPECT_FALSE(ShowsTheParts(MinImageSide - 1));
    EXPECT_FALSE(ShowsTheParts(MinImageSide - 2));
}
