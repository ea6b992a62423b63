#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
            In >> Layer;
            D.Lines.push_back(Layer);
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
    EXPECT_EQ(D.Lines.size(), Artwork ? 0u : 2u);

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
    // The artwork's cells are the filled ones, drawn in paper on a negative.
    TWheelDesign Filled = Design;
    if (Artwork) Filled.Negative = false;
    for (int k = 1; k <= T; ++k)
        EXPECT_NEAR(InkAngle[k], DesignInkAngle(Filled, k), 0.01) << "track " << k;
}

INSTANTIATE_TEST_SUITE_P(Wheels, DxfWheel, ::testing::ValuesIn(StyledCases()), StyledCaseName);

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

}  // namespace
