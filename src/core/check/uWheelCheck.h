// The wheel check: reads a drawn wheel back the way an encoder's sensors would,
// and compares what they see with the design.
//
// Each coded track is read along two circles: through the middle of the track,
// where a sensor normally sits, and near its inner edge, where the cells are
// narrowest. Every circle is sampled at four points per pixel of the largest
// circle read, so that no cell, however narrow, falls between two samples.
// Each circle must show the runs the design has, no more and no fewer. Then
// the whole band of each track between its ring strokes is read, pixel by pixel
// well inside each cell (uBandReading.h), so that a blot or a scratch anywhere
// in a cell is found, however far from the two circles.
// From the readings come, for each track, the cells as a sensor sees them
// (compared with the design: count, order, direction, start angle), the duty
// cycle, the narrowest filled and clear runs, and where the edges lie against
// their designed place (their mean and spread). Two tracks that each read as
// the other's design are named as swapped. Gray, binary and quadrature
// wheels are also read across their tracks along one radius as the wheel
// turns, as their decoder reads them; a wheel with sensors has its track 1 read
// at each sensor's angle as the wheel turns (uStgcReading.h).
//
// The image may be any drawing of the design at its full size: the one the
// program draws, or one edited by hand. The geometry is taken from the image's
// side, as the renderer takes it (WheelGeometry), and the pen's widening of the
// filled cells (half the 3-pixel full-size pen on each side) is allowed for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uArtworkOptions.h"
#include "uBitmap.h"
#include "uWheelDesign.h"

namespace pulsedisc {

enum class TTrackState {
    Ok,          // reads as designed
    Blank,       // a track without cells, clear all round as it should be
    Wrong,       // readable, but not as designed: the findings say where
    Unreadable,  // the cells cannot be told apart: Reason says why
};

enum class TSeverity {
    Fault,    // the wheel does not read as designed
    Warning,  // it does, but will be hard to make
};

enum class TFindingKind {
    CellWrong,   // a cell reads the other colour, or partly
    RunCount,    // a circle shows more or fewer runs of a colour than designed
    Turned,      // a track lies turned from its designed start angle, or every track
    Scale,       // the wheel's outer edge lies off its designed radius: drawn at another scale
    Shifted,     // the wheel's centre lies off the image's centre: the image is shifted
    Mirrored,    // a track's cells run the other way round
    Unreadable,  // a track's cells cannot be told apart
    NotBlank,    // a blank track shows filled pixels
    CodeGlitch,  // more than one bit changes between neighbouring codes
    CodeOrder,   // a code out of order, missing or repeated
    Direction,   // the codes count the other way round
    Phase,       // quadrature tracks not a quarter cycle apart
    NarrowRun,   // warning: runs only a few pixels wide
    PrinterDot,  // warning: runs narrower than two dots of the printer
    DutyCycle,   // a duty cycle far from the design's: a warning for the artwork
                 // style (the pen's), a fault for the exact
    Swapped,     // two tracks each drawn with the other's cells
};

struct TCheckFinding {
    TFindingKind Kind = TFindingKind::CellWrong;
    TSeverity Severity = TSeverity::Fault;
    int Track = 0;        // 1 to 8; 0 for the code read across the tracks, or for a
                          // turn every track shares
    double Angle = 0.0;   // degrees counter-clockwise from 3 o'clock, where it lies
    double Radius = 0.0;  // pixels from the centre, where it lies
    std::string Text;     // what was found, fit to show as it stands
};

// The narrowest run of one colour along a circle, where it lies.
struct TNarrowestRun {
    bool Found = false;  // false when the circle shows no run of that colour
    double Pixels = 0.0;
    double Micrometres = 0.0;
    double Angle = 0.0;  // its middle
};

// One circle read round a track.
struct TTrackReading {
    double Radius = 0.0;      // pixels
    double CellPixels = 0.0;  // the width of one designed cell along the circle
    int32_t FilledRuns = 0;   // unbroken runs of each colour round the circle
    int32_t ClearRuns = 0;
    TNarrowestRun NarrowestFilled;
    TNarrowestRun NarrowestClear;
    double Duty = 0.0;       // the filled share of the circle, 0 to 1
    int32_t CellsWrong = 0;  // cells read otherwise than designed, or partly
};

// Where the edges between filled and clear cells lie, read across the whole
// band of a track on every pixel line that crosses an edge once: how far they
// lie outward (+) of their designed place, or inward (-), on average, as the
// print or the film grows or shrinks the filled runs. The designed place is
// the one of the style read: the artwork's pen, the exact style's edge offset.
struct TEdgeReading {
    int64_t Lines = 0;               // pixel lines read across an edge; 0: none measured
    double OffsetPixels = 0.0;       // the mean, square to the edge
    double OffsetMicrometres = 0.0;
    double SpreadPixels = 0.0;       // the standard deviation about the mean: ragged edges
    double SpreadMicrometres = 0.0;
    double LargestPixels = 0.0;      // the largest distance of one crossing from the mean
    double LargestMicrometres = 0.0;
    // Not placed: on more than one line in twenty the edge lies further from
    // its place than the reading reaches (this many pixels), and the mean of
    // the rest would be short of the truth.
    bool BeyondReach = false;
    double ReachPixels = 0.0;
    double ReachMicrometres = 0.0;
};

struct TTrackCheck {
    int Track = 0;  // 1 is the outermost
    TTrackState State = TTrackState::Ok;
    std::string Reason;         // why a track is Wrong or Unreadable, one line
    int32_t Cells = 0;          // designed
    int32_t FilledCells = 0;    // designed
    double DesignedDuty = 0.0;  // FilledCells / Cells
    double ExpectedDuty = 0.0;  // at mid-track, with an exact image's edge offset
    double Offset = 0.0;        // degrees the cells lie counter-clockwise of their place
    TTrackReading Mid;          // through the middle of the track
    TTrackReading Inner;        // near its inner edge
    TEdgeReading Edges;         // across its whole band
    int SwappedWith = 0;        // the track whose cells it holds, swapped; 0 for none
};

enum class TCodeKind {
    None,  // unencoded, index and custom wheels: each track stands alone
    Gray,
    Binary,
    Quadrature,
    SingleTrack,  // a custom wheel with sensors: track 1 read at each sensor's angle
};

// The code read across the tracks along one radius, each track at its middle.
struct TCodeCheck {
    TCodeKind Kind = TCodeKind::None;
    bool Read = false;                 // false when a track it needs is unreadable
    bool Ok = false;                   // read, and every step as designed
    int32_t Positions = 0;             // designed codes round the wheel
    int32_t PositionsRead = 0;         // steady codes read round the wheel
    int32_t Glitches = 0;              // steps where more than one bit changes (Gray, quadrature)
    int32_t OutOfOrder = 0;            // steps to a code other than the next one
    double Phase = 0.0;                // quadrature: degrees of the cycle track 2 leads track 1
    double DesignedPhase = 0.0;        // quadrature: 90
    std::vector<double> SensorAngles;  // single-track: degrees, sensor 1 first
    std::string Summary;               // one line
};

struct TCheckReport {
    int32_t Side = 0;  // pixels
    double MicrometresPerPixel = 0.0;
    int32_t PrinterDpi = 0;           // 0: no printer was named
    TArtworkOptions Artwork;          // the style the image was read in
    std::vector<TTrackCheck> Tracks;  // tracks 1 to TrackCount, in order
    TCodeCheck Code;
    std::vector<TCheckFinding> Findings;  // faults, then warnings, each by track and angle
    TEdgeReading Edges;  // every track's edges together
    // The exact style's edge offset that makes the edges as read come out at
    // their designed place: the image's own (0 for the artwork style) less
    // the offset measured. Only when Edges.Lines > 0.
    double AdvisedEdgeOffsetMicrometres = 0.0;

    int Faults() const;
    int Warnings() const;
    // No faults: every track reads as designed (warnings allowed).
    bool ReadsAsDesigned() const { return Faults() == 0; }
};

// The finest printer resolution the check is asked about, in the window and
// on the command line alike.
constexpr int32_t MaxPrinterDpi = 100000;

struct TCheckOptions {
    // Warn about runs narrower than two dots of a printer of this resolution
    // (1 to MaxPrinterDpi); 0 for none.
    int32_t PrinterDpi = 0;
    // The style the image is drawn in, and its edge offset: an exact image is
    // read by the exact geometry, its duty cycles held to the design's.
    TArtworkOptions Artwork = {};
};

// Reads Image (a square drawing of a validated Design) back and compares it
// with the design. Image must be at least 16 pixels square.
TCheckReport CheckWheel(const TBitmap& Image, const TWheelDesign& Design,
                        const TCheckOptions& Options = {});

// Why an image of Width x Height pixels is not the full-size image of Design,
// or nothing when it is: "the image is 200 x 200 pixels; the entries make a
// wheel of 2400 x 2400 pixels".
std::optional<std::string> ImageSizeFault(int Width, int Height, const TWheelDesign& Design);

// "reads as designed", "blank", "does not read as designed", "unreadable".
const char* TrackStateText(TTrackState State);
// The state's name in the JSON report: "ok", "blank", "wrong", "unreadable".
const char* TrackStateKey(TTrackState State);

}  // namespace pulsedisc
