// The wheel check's report as text: a table for each track (its figures down,
// its two readings across), the code read across the tracks, the findings and
// the verdict. The command line prints it; the window shows the same figures.
#pragma once

#include <string>
#include <vector>

#include "uWheelCheck.h"

namespace pulsedisc {

// Angle taken into 0 to 360 degrees (360 itself is 0).
double AngleIn360(double Degrees);
// A place round the wheel: "123.45°", always 0.00° to 359.99°.
std::string AngleText(double Degrees);
// A length: "16.8 px (356 µm)"; under a micrometre "0.4 px (0.8 µm)", never
// "0 µm": "(< 0.1 µm)" for less.
std::string LengthText(double Pixels, double Micrometres);

// The whole report, lines ending in "\n". Lengths in pixels and micrometres
// ("µm", UTF-8), angles in degrees counter-clockwise from 3 o'clock.
std::string CheckReportText(const TCheckReport& Report);

// A scan's registration, a line each: "Scan: the wheel's centre at (1204.3,
// 1187.9) px, ...", "Scale: ...", "Turned: +1.25° ...", "Threshold: ...".
std::string ScanRegistrationText(const TScanRegistration& Scan);
// Why a scan's outer ring is not trusted: "only 52 edge points found on it",
// "its edge points leave 170° of it without any"; empty when it is.
std::string RingDoubtText(const TScanRegistration& Scan);
// "Track 3: reads as designed", with the reason of a track that does not.
std::string TrackHeading(const TTrackCheck& Track);
// "360 cells, 180 filled (duty 50.0%); offset +0.01°".
std::string TrackSummary(const TTrackCheck& Track);

// Where a track's edges lie: "edges +0.95 px (+20.1 µm) outward of their
// place on average; spread 0.25 px (5.3 µm), at most 0.71 px (15 µm) off
// that"; empty when none was measured.
std::string TrackEdgesText(const TTrackCheck& Track);
// What the wheel's edges together say about the process that made it, and the
// exact style's edge offset to give it: "Edges: filled runs grown by 20.1 µm
// (0.95 px) each edge on average, spread 5.3 µm: give the exact style an edge
// offset of -20.1 µm."; empty when none was measured.
std::string EdgeAdviceText(const TCheckReport& Report);

// One figure of a track's two readings: "narrowest clear", "16.8 px (356 µm)", ...
struct TFigureRow {
    std::string Name, Mid, Inner;
};
// The figures of a track's table, in the order shown.
std::vector<TFigureRow> TrackFigureRows(const TTrackCheck& Track);

// "Track 3 at 45.00°: " before a finding's text; "Code at 45.00°: " for the
// code read across the tracks; "Wheel at 0.50°: " for a turn every track shares.
std::string FindingPlace(const TCheckFinding& Finding);

// The last line: "The wheel reads as designed (1 warning)." or "The wheel does
// not read as designed: 2 faults, 1 warning."
std::string CheckVerdictText(const TCheckReport& Report);

}  // namespace pulsedisc
