#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "uDrawWheel.h"
#include "uDxfFile.h"
#include "VectorTestSupport.h"

using namespace pulsedisc;
using namespace pulsedisc::testing;

namespace {

constexpr double MmPerInch = 25.4;

struct TDxfVertex {
    double X, Y, Bulge;
};

struct TDxfPolyline {
    std::string Layer;
    bool Closed = false;
    double Width = 0;
    std::vector<TDxfVertex> Vertices;
};

// The drawing as ezdxf reads it (read_dxf.py).
struct TDxfDrawing {
    int AuditErrors = -1, AuditFixes = -1, Units = 0;
    std::map<std::string, int> Header;  // $MEASUREMENT, $LUNITS, $AUNITS
    std::vector<std::pair<std::string, double>> Circles;  // layer, radius
    std::vector<TDxfPolyline> Polylines;
    std::vector<std::string> Lines;  // layers
    std::vector<std::array<double, 4>> LineEnds;  // x1 y1 x2 y2 of each LINE
    struct TText {
        std::string Layer, Text;
        double X = 0, Y = 0, Height = 0;
        int Generation = 0, Align = 0;
    };
    std::vector<TText> Texts;
    int Others = 0;
};

TDxfDrawing ReadWithEzdxf(const fs::path& Path) {
    int Status = 0;
    const std::string Out =
        RunCommand("'" PULSEDISC_PYTHON3 "' '" PULSEDISC_READ_DXF "' " + Quoted(Path), Status);
    EXPECT_EQ(Status, 0) << Out;
    TDxfDrawing D;
    std::istringstream Lines(Out);
    std::string Line, Kind;
    while (std::getline(Lines, Line)) {
        std::istringstream In(Line);
        In >> Kind;
        if (Kind == "audit") {
            In >> D.AuditErrors >> D.AuditFixes;
        } else if (Kind == "insunits") {
            In >> D.Units;
        } else if (Kind == "header") {
            std::string Name;
            In >> Name >> D.Header[Name];
        } else if (Kind == "circle") {
            std::pair<std::string, double> C;
            In >> C.first >> C.second;
            D.Circles.push_back(C);
        } else if (Kind == "polyline") {
            TDxfPolyline P;
            In >> P.Layer >> P.Closed >> P.Width;
            TDxfVertex V;
            while (In >> V.X >> V.Y >> V.Bulge)
                P.Vertices.push_back(V);
            D.Polylines.push_back(P);
        } else if (Kind == "line") {
            std::string Layer;
            std::array<double, 4> Ends{};
            In >> Layer >> Ends[0] >> Ends[1] >> Ends[2] >> Ends[3];
            D.Lines.push_back(Layer);
            D.LineEnds.push_back(Ends);
        } else if (Kind == "text") {
            TDxfDrawing::TText T;
            In >> T.Layer >> T.X >> T.Y >> T.Height >> T.Generation >> T.Align;
            In.get();  // the space before the text
            std::getline(In, T.Text);
            D.Texts.push_back(T);
        } else {
            ++D.Others;
        }
    }
    return D;
}

// The design's ink angle of track k in degrees: its filled cells, its clear ones
// on a negative (a negative's blank track is all ink).
double DesignInkAngle(const TWheelDesign& Design, int k) {
    if (Design.Blank[k]) return Design.Negative ? 360.0 : 0.0;
    int64_t Ink = 0;
    for (int64_t i = 1; i <= Design.CellCounts[k]; ++i)
        Ink += CellDrawnFilled(Design, k, i) != Design.Negative;
    return 360.0 * double(Ink) / Design.CellCounts[k];
}

class DxfWheel : public ::testing::TestWithParam<TStyledCase> {};

// Read by ezdxf: audit clean, millimetres (metric in the R12 header too), the circles and every cell corner at
// the right radii, and each track's ink angle the design's within 0.01 degree.
TEST_P(DxfWheel, ReadByEzdxfMatchesTheDesign) {
    const TWheelDesign& Design = GetParam().Case.Design;
    const TExportStyle Style = GetParam().Style;
    const bool Artwork = Style == TExportStyle::Artwork;
    TScratchFolder Folder;
    const fs::path Dxf = Folder.Path() / "wheel.dxf";
    ReplaceFile(Dxf, [&](TOutputFile& File) { WriteDxf(File, Design, {Style}); });
    const TDxfDrawing D = ReadWithEzdxf(Dxf);
    EXPECT_EQ(D.AuditErrors, 0);
    EXPECT_EQ(D.AuditFixes, 0);
    EXPECT_EQ(D.Units, 4);
    // Metric, decimal lengths, degrees: what R12 readers take the units from.
    const std::map<std::string, int> Metric = {
        {"$AUNITS", 0}, {"$LUNITS", 2}, {"$MEASUREMENT", 1}};
    EXPECT_EQ(D.Header, Metric);
    EXPECT_EQ(D.Others, 0);

    // The track radii in millimetres, from the outer edge in.
    std::vector<double> Radii;
    const int T = Design.TrackCount;
    const double Tolerance = 1e-3;
    if (Artwork) {
        const TWheelGeometry G = WheelGeometry(Design, FullSizeSide(Design));
        for (int k = 0; k <= T; ++k)
            Radii.push_back((G.OuterRadius - k * G.TrackWidth) * MmPerInch / Design.PixelsPerInch);
        Radii.push_back(G.HubRadius * MmPerInch / Design.PixelsPerInch);
    } else {
        const double Ro = Design.OuterDiameter / 2.0 * MmPerInch,
                     Rh = Design.InnerDiameter / 2.0 * MmPerInch;
        for (int k = 0; k <= T; ++k)
            Radii.push_back(Ro - k * (Ro - Rh) / T);
    }
    auto TrackOf = [&](double OuterRadius) {
        for (int k = 1; k <= T; ++k)
            if (std::abs(OuterRadius - Radii[k - 1]) < Tolerance) return k;
        return 0;
    };

    // The outlines: the outer circle and the hub, and in the artwork every
    // circle the pen draws, as width polylines of two half circles.
    std::vector<double> Outlines;
    const double Pen = 3 * MmPerInch / Design.PixelsPerInch;
    for (const auto& [Layer, R] : D.Circles)
        if (Layer == "OUTLINE") Outlines.push_back(R);
    for (const TDxfPolyline& P : D.Polylines)
        if (P.Layer == "OUTLINE") {
            EXPECT_TRUE(P.Closed && P.Vertices.size() == 2 && P.Vertices[0].Bulge == 1);
            EXPECT_NEAR(P.Width, Pen, Tolerance);
            Outlines.push_back(std::abs(P.Vertices[0].X));
        }
    ASSERT_FALSE(Outlines.empty());
    EXPECT_NEAR(Outlines.front(), Radii.front(), Tolerance);
    EXPECT_NEAR(Outlines.back(), Artwork ? Radii.back() : Design.InnerDiameter / 2.0 * MmPerInch,
                Tolerance);
    if (!Artwork) {
        EXPECT_EQ(Outlines.size(), 2u);
    }
    // The exact style's cross-hair and zero mark, and a negative's four
    // registration crosses.
    EXPECT_EQ(D.Lines.size(), Artwork ? 0u : Design.Negative ? 11u : 3u);

    std::map<int, double> InkAngle;
    std::vector<double> RingCircles;  // a ring is two circles, outer then inner: a turn
    for (const auto& [Layer, R] : D.Circles)
        if (Layer == "CELLS") RingCircles.push_back(R);
    ASSERT_EQ(RingCircles.size() % 2, 0u);
    for (size_t i = 0; i < RingCircles.size(); i += 2) {
        const int k = TrackOf(RingCircles[i]);
        ASSERT_GT(k, 0);
        EXPECT_NEAR(RingCircles[i + 1], Radii[k], Tolerance);
        InkAngle[k] += 360.0;
    }
    for (const TDxfPolyline& P : D.Polylines) {
        // The artwork's runs: arcs along the middle of their tracks, as wide as
        // the track (a whole turn two half circles); its edges are straight.
        if (Artwork && P.Layer == "CELLS" && P.Vertices.size() == 2 &&
            P.Vertices[0].Bulge != 0) {
            const double Middle = std::hypot(P.Vertices[0].X, P.Vertices[0].Y);
            const auto k = std::find_if(Radii.begin() + 1, Radii.end(), [&](double R) {
                               return std::abs(Middle - R - P.Width / 2) < Tolerance;
                           }) - Radii.begin();
            ASSERT_LE(k, T);
            EXPECT_NEAR(P.Width, Radii[k - 1] - Radii[k], Tolerance);
            EXPECT_NEAR(std::hypot(P.Vertices[1].X, P.Vertices[1].Y), Middle, Tolerance);
            InkAngle[k] += P.Closed ? 360.0
                                    : 4 * std::atan(P.Vertices[0].Bulge) * 180.0 / std::numbers::pi;
            continue;
        }
        if (P.Layer != "CELLS" || !P.Closed) continue;
        ASSERT_EQ(P.Vertices.size(), 4u);
        const int k = TrackOf(std::hypot(P.Vertices[0].X, P.Vertices[0].Y));
        ASSERT_GT(k, 0);
        const double Inner = Radii[k];
        EXPECT_NEAR(std::hypot(P.Vertices[1].X, P.Vertices[1].Y), Radii[k - 1], Tolerance);
        EXPECT_NEAR(std::hypot(P.Vertices[2].X, P.Vertices[2].Y), Inner, Tolerance);
        EXPECT_NEAR(std::hypot(P.Vertices[3].X, P.Vertices[3].Y), Inner, Tolerance);
        EXPECT_NEAR(P.Vertices[2].Bulge, -P.Vertices[0].Bulge, 1e-12);
        InkAngle[k] += 4 * std::atan(P.Vertices[0].Bulge) * 180.0 / std::numbers::pi;
    }
    // The cells are the filled ones, drawn in paper on a negative's ink.
    TWheelDesign Filled = Design;
    Filled.Negative = false;
    for (int k = 1; k <= T; ++k)
        EXPECT_NEAR(InkAngle[k], DesignInkAngle(Filled, k), 0.01) << "track " << k;
}

INSTANTIATE_TEST_SUITE_P(Wheels, DxfWheel, ::testing::ValuesIn(StyledCases()), StyledCaseName);

// A straight piece or an arc of the drawing, as a laser would follow it.
struct TTrace {
    bool Straight = true;
    std::string Where;  // the entity's layer and kind, for the message
    // A line: its direction (degrees, 0 to 180) and its signed distance from the
    // origin; an arc: its centre's x and y and its radius.
    double Key[3] = {0, 0, 0};
    double From = 0, To = 0;  // along the line (mm), or around the arc (degrees, From < To)
};

TTrace LineTrace(const std::string& Where, double X1, double Y1, double X2, double Y2) {
    double Angle = std::atan2(Y2 - Y1, X2 - X1) * 180.0 / std::numbers::pi;
    if (Angle < 0) Angle += 180;
    if (Angle >= 180 - 1e-9) Angle -= 180;
    const double A = Angle * std::numbers::pi / 180.0, Ux = std::cos(A), Uy = std::sin(A);
    TTrace T{true, Where, {Angle, X1 * Uy - Y1 * Ux, 0}};
    T.From = std::min(X1 * Ux + Y1 * Uy, X2 * Ux + Y2 * Uy);
    T.To = std::max(X1 * Ux + Y1 * Uy, X2 * Ux + Y2 * Uy);
    return T;
}

// A bulge b from P to Q: an arc of 4 atan(b), counter-clockwise when b > 0.
TTrace ArcTrace(const std::string& Where, const TDxfVertex& P, const TDxfVertex& Q) {
    const double Dx = Q.X - P.X, Dy = Q.Y - P.Y, B = P.Bulge;
    const double F = (1 - B * B) / (4 * B);
    const double Cx = P.X + Dx / 2 - Dy * F, Cy = P.Y + Dy / 2 + Dx * F;
    const double Sweep = 4 * std::atan(std::abs(B)) * 180.0 / std::numbers::pi;
    const TDxfVertex& Start = B > 0 ? P : Q;
    double A0 = std::atan2(Start.Y - Cy, Start.X - Cx) * 180.0 / std::numbers::pi;
    if (A0 < 0) A0 += 360;
    return {false, Where, {Cx, Cy, std::hypot(P.X - Cx, P.Y - Cy)}, A0, A0 + Sweep};
}

std::vector<TTrace> Traces(const TDxfDrawing& D) {
    std::vector<TTrace> All;
    for (const auto& [Layer, R] : D.Circles)
        All.push_back({false, Layer + " circle", {0, 0, R}, 0, 360});
    for (size_t i = 0; i < D.Lines.size(); ++i) {
        const auto& E = D.LineEnds[i];
        All.push_back(LineTrace(D.Lines[i] + " line", E[0], E[1], E[2], E[3]));
    }
    for (const TDxfPolyline& P : D.Polylines) {
        const size_t N = P.Vertices.size(), Pieces = P.Closed ? N : N - 1;
        for (size_t i = 0; i < Pieces; ++i) {
            const TDxfVertex &A = P.Vertices[i], &B = P.Vertices[(i + 1) % N];
            const std::string Where = P.Layer + " polyline";
            All.push_back(A.Bulge == 0 ? LineTrace(Where, A.X, A.Y, B.X, B.Y)
                                       : ArcTrace(Where, A, B));
        }
    }
    return All;
}

// Whether two traces lie on one another for more than a point.
bool Coincide(const TTrace& A, const TTrace& B) {
    // mm, and degrees for a line's direction; an arc's centre, found from its
    // rounded ends and bulge, may lie some 0.1 micrometre off.
    constexpr double Near = 1e-3;
    if (A.Straight != B.Straight) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(A.Key[i] - B.Key[i]) > Near) {
            // Directions of 0 and 180 degrees are one.
            if (!(A.Straight && i == 0 && std::abs(std::abs(A.Key[0] - B.Key[0]) - 180) < Near))
                return false;
        }
    if (A.Straight) return std::min(A.To, B.To) - std::max(A.From, B.From) > Near;
    // Around the circle, as a length: try B a turn either way.
    const double MmPerDegree = A.Key[2] * std::numbers::pi / 180.0;
    for (const double Turn : {-360.0, 0.0, 360.0})
        if ((std::min(A.To, B.To + Turn) - std::max(A.From, B.From + Turn)) * MmPerDegree > Near)
            return true;
    return false;
}

// The artwork's filled cells and strokes: no line or arc drawn on another, so a
// laser scores every edge once. The marks are a layer of their own, turned on
// or off as a whole: the hub's cross-hair may run on along a cell edge.
TEST(DxfArtwork, EveryEdgeWrittenOnce) {
    for (const TWheelCase& Case : WheelCases(TCaseSize::Small)) {
        SCOPED_TRACE(Case.Name);
        TScratchFolder Folder;
        const fs::path Dxf = Folder.Path() / "wheel.dxf";
        ReplaceFile(Dxf,
                    [&](TOutputFile& File) { WriteDxf(File, Case.Design, {TExportStyle::Artwork}); });
        const std::vector<TTrace> All = Traces(ReadWithEzdxf(Dxf));
        int Twice = 0;
        for (size_t i = 0; i < All.size(); ++i)
            for (size_t j = i + 1; j < All.size(); ++j)
                if ((All[i].Where.starts_with("MARKS") == All[j].Where.starts_with("MARKS")) &&
                    Coincide(All[i], All[j]) && ++Twice <= 3)
                    ADD_FAILURE() << All[i].Where << " " << All[i].Key[0] << " " << All[i].Key[1]
                                  << " " << All[i].Key[2] << " (" << All[i].From << " to "
                                  << All[i].To << ") lies on " << All[j].Where << " ("
                                  << All[j].From << " to " << All[j].To << ")";
        EXPECT_EQ(Twice, 0);
    }
}

// Pairs of traces of the drawing, other than marks, that lie on one another.
int CoincidentPairs(const std::vector<TTrace>& All) {
    int Twice = 0;
    for (size_t i = 0; i < All.size(); ++i)
        for (size_t j = i + 1; j < All.size(); ++j)
            if (!All[i].Where.starts_with("MARKS") && !All[j].Where.starts_with("MARKS") &&
                Coincide(All[i], All[j]) && ++Twice <= 3)
                ADD_FAILURE() << All[i].Where << " (" << All[i].From << " to " << All[i].To
                              << ") lies on " << All[j].Where;
    return Twice;
}

// The exact style's files: each run of filled cells one closed outline, so no
// edge between two cells of a run is drawn (the 8-track Gray wheel is 128
// outlines); a slotted disc's slots and circles, all cut paths, each edge
// once, and nothing left on the cells' layer.
TEST(DxfExact, RunsMergedAndSlotsCutOnce) {
    const TWheelDesign Gray = WheelCase("gray_large_ccw").Design;
    TScratchFolder Folder;
    const fs::path Dxf = Folder.Path() / "wheel.dxf";
    ReplaceFile(Dxf, [&](TOutputFile& File) { WriteDxf(File, Gray, {TExportStyle::Exact}); });
    int64_t Runs = 0;
    for (int k = 1; k <= Gray.TrackCount; ++k)
        for (int64_t i = 1, N = Gray.CellCounts[k]; i <= N; ++i)
            Runs += CellDrawnFilled(Gray, k, i) && !CellDrawnFilled(Gray, k, i == 1 ? N : i - 1);
    const TDxfDrawing Cells = ReadWithEzdxf(Dxf);
    EXPECT_EQ(int64_t(Cells.Polylines.size()), Runs);
    EXPECT_EQ(Runs, 128);
    // Two runs of one track share no edge: only neighbouring tracks' arcs meet.
    std::vector<TTrace> Radial;
    for (const TTrace& T : Traces(Cells))
        if (T.Straight) Radial.push_back(T);
    EXPECT_EQ(CoincidentPairs(Radial), 0);

    TArtworkOptions Slotted{TExportStyle::Exact, 10, 150};
    Slotted.Slotted = true;
    for (const char* Name : {"quadrature_negative", "gray_large_ccw"}) {
        SCOPED_TRACE(Name);
        TWheelDesign Design = WheelCase(Name).Design;
        Design.OuterDiameter = 4.0;  // room for eight tracks of slots
        ReplaceFile(Dxf, [&](TOutputFile& File) { WriteDxf(File, Design, Slotted); });
        const TDxfDrawing D = ReadWithEzdxf(Dxf);
        EXPECT_EQ(D.AuditErrors, 0);
        for (const TDxfPolyline& P : D.Polylines)
            EXPECT_EQ(P.Layer, "OUTLINE");
        EXPECT_EQ(CoincidentPairs(Traces(D)), 0);
    }
}

// The edge offset and kerf as ezdxf reads them: every run's edges parallel to
// their radial lines at the offset, the cut circles moved by half the kerf
// (the outer one out, the hub in).
TEST(DxfOffsets, EdgesAtTheOffsetAndCutsAtHalfTheKerf) {
    for (const TOffsetCase& Case : OffsetCases) {
        SCOPED_TRACE(Case.Name);
        const TWheelDesign Design = WheelCase(Case.Name).Design;
        TScratchFolder Folder;
        const fs::path Dxf = Folder.Path() / "wheel.dxf";
        ReplaceFile(Dxf, [&](TOutputFile& File) {
            WriteDxf(File, Design, {TExportStyle::Exact, Case.OffsetMicrons, Case.KerfMicrons});
        });
        const TDxfDrawing D = ReadWithEzdxf(Dxf);
        EXPECT_EQ(D.AuditErrors, 0);
        std::vector<TRunOutline> Runs;
        for (const TDxfPolyline& P : D.Polylines) {
            if (P.Layer != "CELLS") continue;
            ASSERT_EQ(P.Vertices.size(), 4u);
            EXPECT_TRUE(P.Closed);
            auto At = [&](size_t i) { return TPoint2{P.Vertices[i].X, P.Vertices[i].Y}; };
            Runs.push_back({At(0), At(1), At(2), At(3)});
        }
        const std::vector<std::string> Faults =
            RunOutlineFaults(Design, Case.OffsetMicrons / 1000, Runs);
        EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults, the first: " << Faults.front();

        std::vector<double> Cuts;
        for (const auto& [Layer, Radius] : D.Circles)
            if (Layer == "OUTLINE") Cuts.push_back(Radius);
        ExpectCutsAtHalfTheKerf(Design, Case.KerfMicrons, Cuts);
    }
}

// The label is one TEXT on MARKS, centred below the hub, drawn backward when
// mirrored; the zero mark a MARKS line in from the rim at 0 degrees, at 180
// when mirrored.
TEST(DxfMarks, LabelAndZeroMarkOnTheMarksLayer) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    const double Rim = Design.OuterDiameter / 2 * MmPerInch, Hub = Design.InnerDiameter / 2 * MmPerInch;
    for (const bool Mirror : {false, true}) {
        SCOPED_TRACE(Mirror ? "mirrored" : "as designed");
        TScratchFolder Folder;
        const fs::path Path = Folder.Path() / "wheel.dxf";
        TArtworkOptions Options{TExportStyle::Exact};
        Options.Mirror = Mirror;
        Options.Label = "Rev <2> & 5% \"A\"";
        ReplaceFile(Path, [&](TOutputFile& File) { WriteDxf(File, Design, Options); });
        const TDxfDrawing D = ReadWithEzdxf(Path);
        EXPECT_EQ(D.AuditErrors, 0);
        ASSERT_EQ(D.Texts.size(), 1u);
        const auto& T = D.Texts.front();
        EXPECT_EQ(T.Layer, "MARKS");
        EXPECT_EQ(T.Text, Options.Label);
        EXPECT_EQ(T.Align, 1);  // centred
        EXPECT_EQ(T.Generation, Mirror ? 2 : 0);
        EXPECT_NEAR(T.X, 0, 1e-4);
        EXPECT_LT(T.Y, -Hub);
        EXPECT_GT(T.Height, 0.5);
        int Zero = 0;
        for (size_t i = 0; i < D.Lines.size(); ++i) {
            const auto& E = D.LineEnds[i];
            const double R1 = std::hypot(E[0], E[1]), R2 = std::hypot(E[2], E[3]);
            if (std::min(R1, R2) < Rim - 0.6 || std::max(R1, R2) > Rim + 1e-4) continue;
            ++Zero;
            EXPECT_EQ(D.Lines[i], "MARKS");
            for (const double Angle : {std::atan2(E[1], E[0]), std::atan2(E[3], E[2])})
                EXPECT_NEAR(std::abs(Angle) * 180 / std::numbers::pi, Mirror ? 180 : 0, 1e-6);
        }
        EXPECT_EQ(Zero, 1);
    }
}

// A mirrored exact wheel's cells are the plain one's flipped: every corner
// (x, y) of the plain drawing is a corner (-x, y) of the mirrored one.
TEST(DxfFilm, MirroredCellsAreThePlainOnesFlipped) {
    const TWheelDesign Design = WheelCase("gray_ccw").Design;
    TScratchFolder Folder;
    std::vector<std::vector<std::pair<double, double>>> Corners(2);
    for (const bool Mirror : {false, true}) {
        const fs::path Path = Folder.Path() / (Mirror ? "m.dxf" : "p.dxf");
        TArtworkOptions Options{TExportStyle::Exact};
        Options.Mirror = Mirror;
        ReplaceFile(Path, [&](TOutputFile& File) { WriteDxf(File, Design, Options); });
        for (const TDxfPolyline& P : ReadWithEzdxf(Path).Polylines)
            if (P.Layer == "CELLS")
                for (const TDxfVertex& V : P.Vertices)
                    Corners[Mirror].push_back({std::round((Mirror ? -V.X : V.X) * 1e3),
                                               std::round(V.Y * 1e3)});
        std::sort(Corners[Mirror].begin(), Corners[Mirror].end());
    }
    ASSERT_FALSE(Corners[0].empty());
    EXPECT_EQ(Corners[0], Corners[1]);
}

}  // namespace
