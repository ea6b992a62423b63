// TWheelShapes: a validated wheel as shapes in physical units, for the vector
// file writers (SVG, PDF, DXF). Qt-free; lengths in inches, angles in degrees
// counter-clockwise from 3 o'clock, points relative to the wheel centre with y
// up. The drawing is a Side x Side square whose top-left corner is at
// (-CentreX, +CentreY) from the centre.
//
// WheelShapes(Design, Style) builds it:
//   Artwork  what the renderer paints on the full-size image, pixel for pixel
//            scaled by 1 / PixelsPerInch: the square is the image (FullSizeSide
//            pixels), the radii are the renderer's (WheelGeometry), the cell edges
//            its float angles (CellEdgeAngle) and its rounded pixel end points;
//            Circles and Lines are strokes of PenWidth (3 pixels). A pixel (x, y)
//            of the image covers the square from (x, y) to (x + 1, y + 1), so the
//            centre lies half a pixel right of and below pixel (CentreX, CentreY).
//            A negative has InkBackground: the square is ink and every shape paper.
//   Exact    every run of neighbouring ink cells one shape (uExactGeometry's
//            rule): the annular sector between the run's true edges, 360 i / N
//            degrees, each moved by the edge offset square to it, and its track's
//            true radii: the outer radius OD / 2 less (k - 1) or k track widths of
//            (OD - ID) / 2 / TrackCount. Circles are the outer circle and the hub
//            hole, as hairline cut paths (PenWidth 0), each moved by half the kerf
//            so that the part comes out at its designed size; Lines the hub's
//            cross-hair, the zero mark and the sensor marks as marks. A negative
//            is the true negative a contact print turns into the positive: the
//            square ink (InkBackground), the filled runs paper, hub and surround
//            ink. The square is OD plus ExactMargin on every side, or FilmMargin
//            for film (a negative or a mirrored drawing), which has room for
//            registration crosses outside the disc. A slotted disc
//            (uSlottedDisc.h) has no ink, whatever its polarity: its slots are
//            Slots, cut paths half the kerf inside them, beside the Circles.
// Both styles: a label (the options') lies centred below the hub; a mirrored
// drawing is the square flipped left for right (a point at angle A lands at
// 180 - A, the centre at Side - CentreX from the left), its label's letters
// flipped too.
// Cells come track by track from track 1 (outermost), in angle order,
// A0 < A1 <= A0 + 360 (a run across 3 o'clock passes 360); a cell of 360
// degrees is a whole ring.
#pragma once

#include <string>
#include <vector>

#include "uArtworkOptions.h"
#include "uUnits.h"
#include "uWheelDesign.h"

namespace pulsedisc {

struct TSector {
    double InnerRadius = 0;
    double OuterRadius = 0;
    double A0 = 0;  // degrees
    double A1 = 0;  // degrees, > A0
    // Inches by which both angular edges lie outward of the radial lines at A0
    // and A1, square to them (negative inward): each edge stays a straight line.
    double EdgeOffset = 0;
    bool IsRing() const { return A1 - A0 >= 360.0; }
    // The angles at which the edges cross the circle of Radius (degrees).
    double StartAt(double Radius) const;
    double EndAt(double Radius) const;
};

struct TPoint2 {
    double X = 0;
    double Y = 0;
};

struct TSegment {
    TPoint2 From;
    TPoint2 To;
};

struct TWheelShapes {
    TExportStyle Style = TExportStyle::Artwork;
    double Side = 0;      // the square drawing, inches
    double CentreX = 0;   // the wheel centre from the square's left edge
    double CentreY = 0;   // ... and from its top edge
    double PenWidth = 0;  // of Circles and Lines in the artwork; 0 (hairline) in the exact style
    bool InkBackground = false;   // a negative artwork: the square ink, the shapes paper
    double OuterRadius = 0;       // the wheel's outer circle
    double HubRadius = 0;         // the hub circle
    std::vector<TSector> Cells;   // filled, in ink (paper on an ink background)
    std::vector<double> Circles;  // radii: stroked (artwork) or hairline outlines (exact)
    // A slotted disc's slots as hairline cut paths, one closed path a run of
    // cells (none unless slotted; then there are no Cells).
    std::vector<TSector> Slots;
    std::vector<TSegment>
        Edges;  // the artwork's stroked cell edges, each once (none in the exact style)
    std::vector<TSegment> Marks;  // the hub's cross-hair; exact: zero, sensor and film marks
    bool Mirrored = false;        // flipped left for right: text is drawn flipped too
    // Text on the marks layer, centred on At (its baseline's middle), Height
    // its capitals' height; empty Text for none.
    struct TLabel {
        std::string Text;
        TPoint2 At;
        double Height = 0;
    } Label;
};

constexpr int MmDecimals = 4;  // lengths written in millimetres to 0.1 micrometre
// The exact style's cut paths and marks: a thousandth of an inch, what laser
// software takes for a cut line.
constexpr double HairlineInches = 0.001;

// The exact style's room around the wheel: a hairline on the outer circle stays
// inside the drawing.
constexpr double ExactMarginInches = 1.0 / MmPerInch;
// A sans-serif face's capitals stand about this part of its size: the label's
// font size is its Height over it.
constexpr double LabelCapitalsPerEm = 0.72;

// Film's room around the wheel, for the registration crosses.
constexpr double FilmMarginInches = 8.0 / MmPerInch;

// Options that do not fit Design (CheckEdgeOffset, CheckKerf, SlotRings) throw
// TError.
TWheelShapes WheelShapes(const TWheelDesign& Design, const TArtworkOptions& Options);

// A point at Radius and Angle (degrees) from the centre, y up.
TPoint2 PolarPoint(double Radius, double AngleDegrees);

// One line describing the design: "Gray, 8 tracks, OD 2.0 in, ID 0.5 in,
// cells 256/256/..., increasing clockwise[, negative], artwork at 1200 ppi" (or
// "exact", with its edge offset and kerf when not 0: "exact, edge offset
// +20.0 µm, kerf 150.0 µm"); a blank track's count is "blank". For titles and
// captions.
std::string DesignSummary(const TWheelDesign& Design, const TArtworkOptions& Options);

}  // namespace pulsedisc
