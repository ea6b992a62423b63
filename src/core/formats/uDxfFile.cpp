#include "uDxfFile.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "uVectorText.h"
#include "uWheelShapes.h"

namespace pulsedisc {

namespace {

// DXF group codes: each value in the file follows its code on a line of its own.
constexpr int GcEntity = 0;       // entity or section marker: SECTION, POLYLINE, EOF
constexpr int GcText = 1;         // a text value ($ACADVER's version)
constexpr int GcName = 2;         // a section, table or layer name
constexpr int GcDescription = 3;  // a line type's description
constexpr int GcLineType = 6;     // a layer's line type
constexpr int GcLayer = 8;        // the layer an entity lies on
constexpr int GcVariable = 9;     // a header variable's name
constexpr int GcX = 10;           // x of a point (a vertex, a centre, a line's start)
constexpr int GcX2 = 11;          // x of a line's end
constexpr int GcY = 20;           // y of a point
constexpr int GcY2 = 21;          // y of a line's end
constexpr int GcZ = 30;           // z of a point (always 0)
constexpr int GcZ2 = 31;          // z of a line's end
// Point() finds a point's y and z codes from its x code by these steps.
static_assert(GcY2 - GcX2 == GcY - GcX && GcZ2 - GcX2 == GcZ - GcX);
constexpr int GcRadius = 40;      // a circle's radius
constexpr int GcStartWidth = 40;  // a polyline's default start width
constexpr int GcEndWidth = 41;    // a polyline's default end width
constexpr int GcBulge = 42;       // tan(arc angle / 4) from this vertex to the next; < 0 clockwise
constexpr int GcColour = 62;      // a layer's colour number
constexpr int GcVerticesFollow = 66;  // 1: a polyline's VERTEX entities follow
constexpr int GcFlags = 70;           // flags or a count (a closed polyline: 1)
constexpr int GcAlignment = 72;       // a line type's alignment ('A' = 65)
constexpr int GcDashCount = 73;       // a line type's dash count
constexpr int GcPatternLength = 40;   // a line type's pattern length

constexpr int GcTextHeight = 40;      // a text's height
constexpr int GcTextGeneration = 71;  // a text's flags: 2 drawn backward (mirrored in x)
constexpr int GcTextJustify = 72;     // a text's horizontal justification: 1 centred on 11/21

constexpr int TextBackward = 2;
constexpr int JustifyCentre = 1;
constexpr int PolylineClosed = 1;
constexpr int ColourWhite = 7, ColourRed = 1, ColourBlue = 5, ColourGrey = 8;
constexpr int UnitsMillimetres = 4;  // $INSUNITS (a later version's variable; R12 readers skip it)
constexpr int MeasurementMetric = 1;  // $MEASUREMENT: the drawing is metric (0 would be imperial)
constexpr int LinearUnitsDecimal = 2;  // $LUNITS: lengths shown as decimals
constexpr int AngularUnitsDegrees = 0;  // $AUNITS: angles in decimal degrees
constexpr int BulgeDecimals = 12;    // a 100,000-cell arc's bulge is 1.6e-5

constexpr std::string_view LayerCells = "CELLS", LayerOutline = "OUTLINE", LayerMarks = "MARKS",
                           LayerBackground = "BACKGROUND";

class TDxfWriter {
public:
    explicit TDxfWriter(TOutputFile& File) : FOut(File) {}

    void Write(const TWheelShapes& S) {
        const bool Artwork = S.Style == TExportStyle::Artwork;
        const double Left = -S.CentreX, Bottom = S.CentreY - S.Side;
        Header(Left, Bottom, Left + S.Side, Bottom + S.Side);
        Layers(S.InkBackground);
        Section("ENTITIES");
        if (S.InkBackground) {
            const TPoint2 Corners[] = {{Left, Bottom},
                                       {Left + S.Side, Bottom},
                                       {Left + S.Side, Bottom + S.Side},
                                       {Left, Bottom + S.Side}};
            BeginPolyline(LayerBackground, PolylineClosed, 0);
            for (const TPoint2& P : Corners)
                Vertex(LayerBackground, P, 0);
            EndPolyline(LayerBackground);
        }
        if (Artwork)
            ArtworkRuns(S.Cells);
        else
            for (const TSector& C : S.Cells)
                Cell(C, LayerCells);
        for (const TSegment& E : S.Edges)
            WideSegment(LayerCells, E, S.PenWidth);
        for (const double R : S.Circles) {
            if (Artwork)
                WideCircle(LayerOutline, R, S.PenWidth);
            else
                Circle(LayerOutline, R);
        }
        for (const TSector& Slot : S.Slots)
            Cell(Slot, LayerOutline);
        for (const TSegment& M : S.Marks) {
            if (Artwork)
                WideSegment(LayerMarks, M, S.PenWidth);
            else
                Line(LayerMarks, M);
        }
        if (!S.Label.Text.empty()) Text(LayerMarks, S.Label, S.Mirrored);
        Code(GcEntity, "ENDSEC");
        Code(GcEntity, "EOF");
        FOut.Flush();
    }

private:
    void Code(int Gc, std::string_view Value) { FOut.Integer(Gc) << '\n' << Value << '\n'; }
    void Code(int Gc, long long Value) {
        FOut.Integer(Gc) << '\n';
        FOut.Integer(Value) << '\n';
    }
    void Mm(int Gc, double Inches) {
        FOut.Integer(Gc) << '\n';
        FOut.Number(Inches * MmPerInch, MmDecimals) << '\n';
    }
    void Point(int GcFirst, const TPoint2& P) {
        Mm(GcFirst, P.X);
        Mm(GcFirst + (GcY - GcX), P.Y);
        Code(GcFirst + (GcZ - GcX), "0");
    }

    void Section(std::string_view Name) {
        Code(GcEntity, "SECTION");
        Code(GcName, Name);
    }

    void Header(double X0, double Y0, double X1, double Y1) {
        Section("HEADER");
        Code(GcVariable, "$ACADVER");
        Code(GcText, "AC1009");
        Code(GcVariable, "$INSUNITS");
        Code(GcFlags, UnitsMillimetres);
        // Read by Inkscape's "read units from file" and by LibreCAD: without it
        // they take the numbers for inches.
        Code(GcVariable, "$MEASUREMENT");
        Code(GcFlags, MeasurementMetric);
        Code(GcVariable, "$LUNITS");
        Code(GcFlags, LinearUnitsDecimal);
        Code(GcVariable, "$AUNITS");
        Code(GcFlags, AngularUnitsDegrees);
        Code(GcVariable, "$EXTMIN");
        Point(GcX, {X0, Y0});
        Code(GcVariable, "$EXTMAX");
        Point(GcX, {X1, Y1});
        Code(GcEntity, "ENDSEC");
    }

    void Layers(bool WithBackground) {
        Section("TABLES");
        Code(GcEntity, "TABLE");
        Code(GcName, "LTYPE");
        Code(GcFlags, 1);
        Code(GcEntity, "LTYPE");
        Code(GcName, "CONTINUOUS");
        Code(GcFlags, 0);
        Code(GcDescription, "Solid line");
        Code(GcAlignment, 65);
        Code(GcDashCount, 0);
        Code(GcPatternLength, "0.0");
        Code(GcEntity, "ENDTAB");

        Code(GcEntity, "TABLE");
        Code(GcName, "LAYER");
        Code(GcFlags, WithBackground ? 4 : 3);
        auto Layer = [&](std::string_view Name, int Colour) {
            Code(GcEntity, "LAYER");
            Code(GcName, Name);
            Code(GcFlags, 0);
            Code(GcColour, Colour);
            Code(GcLineType, "CONTINUOUS");
        };
        Layer(LayerCells, ColourWhite);
        Layer(LayerOutline, ColourRed);
        Layer(LayerMarks, ColourBlue);
        if (WithBackground) Layer(LayerBackground, ColourGrey);
        Code(GcEntity, "ENDTAB");
        Code(GcEntity, "ENDSEC");
    }

    void BeginPolyline(std::string_view Layer, int Flags, double Width) {
        Code(GcEntity, "POLYLINE");
        Code(GcLayer, Layer);
        Code(GcVerticesFollow, 1);
        Point(GcX, {0, 0});
        Code(GcFlags, Flags);
        if (Width > 0) {
            Mm(GcStartWidth, Width);
            Mm(GcEndWidth, Width);
        }
    }
    void Vertex(std::string_view Layer, const TPoint2& P, double Bulge) {
        Code(GcEntity, "VERTEX");
        Code(GcLayer, Layer);
        Point(GcX, P);
        if (Bulge != 0) {
            FOut.Integer(GcBulge) << '\n';
            FOut.Number(Bulge, BulgeDecimals) << '\n';
        }
    }
    void EndPolyline(std::string_view Layer) {
        Code(GcEntity, "SEQEND");
        Code(GcLayer, Layer);
    }

    void Circle(std::string_view Layer, double R) {
        Code(GcEntity, "CIRCLE");
        Code(GcLayer, Layer);
        Point(GcX, {0, 0});
        Mm(GcRadius, R);
    }

    // Centred on its baseline's middle; a mirrored drawing's text backwards.
    void Text(std::string_view Layer, const TWheelShapes::TLabel& L, bool Mirrored) {
        Code(GcEntity, "TEXT");
        Code(GcLayer, Layer);
        Point(GcX, L.At);
        Mm(GcTextHeight, L.Height);
        // One line of printable ASCII without %% (LabelFault): read as it stands.
        Code(GcText, L.Text);
        if (Mirrored) Code(GcTextGeneration, TextBackward);
        Code(GcTextJustify, JustifyCentre);
        Point(GcX2, L.At);
    }

    void Line(std::string_view Layer, const TSegment& L) {
        Code(GcEntity, "LINE");
        Code(GcLayer, Layer);
        Point(GcX, L.From);
        Point(GcX2, L.To);
    }

    void Cell(const TSector& C, std::string_view Layer) {
        if (C.IsRing()) {
            Circle(Layer, C.OuterRadius);
            Circle(Layer, C.InnerRadius);
            return;
        }
        // With an edge offset the straight edges meet each arc at angles of its own.
        const double O0 = C.StartAt(C.OuterRadius), O1 = C.EndAt(C.OuterRadius);
        const double I0 = C.StartAt(C.InnerRadius), I1 = C.EndAt(C.InnerRadius);
        auto Bulge = [](double Span) { return std::tan(Span * (std::numbers::pi / 180.0) / 4); };
        BeginPolyline(Layer, PolylineClosed, 0);
        Vertex(Layer, PolarPoint(C.OuterRadius, O0), Bulge(O1 - O0));
        Vertex(Layer, PolarPoint(C.OuterRadius, O1), 0);
        Vertex(Layer, PolarPoint(C.InnerRadius, I1), -Bulge(I1 - I0));
        Vertex(Layer, PolarPoint(C.InnerRadius, I0), 0);
        EndPolyline(Layer);
    }

    // The artwork's filled cells, each run of neighbours one arc along the middle
    // of its track, as wide as the track: CAD shows it filled, and its centre line
    // lies on none of the stroked circles and edges, so no edge is drawn twice.
    void ArtworkRuns(const std::vector<TSector>& Cells) {
        for (size_t i = 0; i < Cells.size();) {
            TSector Run = Cells[i];
            for (++i; i < Cells.size() && Cells[i].OuterRadius == Run.OuterRadius &&
                      Cells[i].A0 == Run.A1;
                 ++i)
                Run.A1 = Cells[i].A1;
            WideArc(Run);
        }
    }

    void WideArc(const TSector& C) {
        const double Middle = (C.InnerRadius + C.OuterRadius) / 2,
                     Width = C.OuterRadius - C.InnerRadius;
        if (C.IsRing()) {
            WideCircle(LayerCells, Middle, Width);
            return;
        }
        const double Bulge = std::tan((C.A1 - C.A0) * (std::numbers::pi / 180.0) / 4);
        BeginPolyline(LayerCells, 0, Width);
        Vertex(LayerCells, PolarPoint(Middle, C.A0), Bulge);
        Vertex(LayerCells, PolarPoint(Middle, C.A1), 0);
        EndPolyline(LayerCells);
    }

    void WideSegment(std::string_view Layer, const TSegment& L, double Width) {
        BeginPolyline(Layer, 0, Width);
        Vertex(Layer, L.From, 0);
        Vertex(Layer, L.To, 0);
        EndPolyline(Layer);
    }

    // Two half circles, each a bulge of 1.
    void WideCircle(std::string_view Layer, double R, double Width) {
        BeginPolyline(Layer, PolylineClosed, Width);
        Vertex(Layer, {R, 0}, 1);
        Vertex(Layer, {-R, 0}, 1);
        EndPolyline(Layer);
    }

    TVectorText FOut;
};

}  // namespace

void WriteDxf(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options) {
    TDxfWriter(File).Write(WheelShapes(Design, Options));
}

}  // namespace pulsedisc
