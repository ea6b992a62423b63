// The whole band of a track read, cell by cell: every pixel between two radii
// that lies well inside a cell is compared with the cell's designed colour.
// The readings along circles find what a sensor sees; this finds a blot or a
// scratch anywhere in a cell, however far from those circles it lies.
//
// The pixels are taken row by row, each row cut at the cells' edges, so that a
// cell's pixels on a row are counted by whole bytes at a time: the band of the
// largest wheels is read in a fraction of a second. Beside the edges, where the
// pen lies and the cells are not read, every pixel row (or column) across an
// edge is read instead, a few pixels each side of it, and must change colour
// there as the design does: the work grows with the edges' length, not with
// the cells times the circles.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

struct TBandPlan {
    double InnerRadius = 0.0;  // pixels from the centre: the band read lies between
    double OuterRadius = 0.0;
    std::string Expected;      // '1' filled, '0' clear, cell by cell from angle 0
    double Offset = 0.0;       // degrees the cells lie counter-clockwise of their place
    double Margin = 0.0;       // pixels from each cell's edge left unread: the pen's, the rounding's
};

// A cell with pixels of the other colour than designed.
struct TBandCell {
    int32_t Cell = 0;      // from 1
    int64_t Wrong = 0;     // pixels of the other colour
    double Angle = 0.0;    // degrees, 0 to 360: where the wrong pixel nearest the centre lies
    double Near = 0.0;     // pixels from the centre: the nearest and furthest wrong pixels
    double Far = 0.0;
};

// The cells of each band that have wrong pixels, in cell order, a list for each
// plan. The centre is pixel (CentreX, CentreY); Filled is the wheel's own colour.
std::vector<std::vector<TBandCell>> ReadBands(const TBitmap& Image, int32_t CentreX,
                                              int32_t CentreY, TColor Filled,
                                              std::span<const TBandPlan> Plans);

// What the pixel lines across a band's edges show beside them, where the cells
// themselves are not read: each line must change colour once across an edge
// between cells of two colours and not at all across one between cells of one
// colour. More changes are extra runs, counted with the circle (a whole pixel
// of radius) the line crosses the edge on.
struct TEdgeRuns {
    int32_t Circles = 0;  // circles with extra runs beside an edge
    int32_t Extra = 0;    // extra runs beside edges, on those circles together
    double Angle = 0.0;   // degrees, 0 to 360: the first, on the circle nearest the centre
    double Near = 0.0;    // pixels from the centre: the nearest and furthest such circles
    double Far = 0.0;
};

// Where the edges between cells of two colours lie, from the pixel lines
// across them that change colour once: each line's crossing, in pixels square
// to the edge, outward (+) of the filled run it bounds or inward (-), from the
// plan's edge (its angle moved by the plan's Offset). A crossing is placed
// half way between the two pixel centres it lies between, so that it is true
// on average over the many lines across an edge.
struct TEdgePlaces {
    int64_t Lines = 0;
    // Lines across an edge between two colours that change colour nowhere
    // within reach of it: the edge lies further off than the reading reaches.
    int64_t Missed = 0;
    double Reach = 0.0;  // pixels each side of the designed edge a line reads
    double Sum = 0.0, SumSquares = 0.0;
    double Least = 0.0, Most = 0.0;  // the crossings furthest in and out

    void Add(double Outward);
    void Merge(const TEdgePlaces& Other);
    double Mean() const { return Lines > 0 ? Sum / double(Lines) : 0.0; }
    // The standard deviation about the mean, and the largest distance from it.
    double Deviation() const;
    double Largest() const;
};

// The edges of each band read by the pixel lines across them, a result for
// each plan; none found when Circles is 0. Places, when given, gets where
// each band's edges lie.
std::vector<TEdgeRuns> ReadBandEdges(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                                     std::span<const TBandPlan> Plans,
                                     std::vector<TEdgePlaces>* Places = nullptr);

}  // namespace pulsedisc
