// The wheel check's report as JSON, for scripts (pulsedisc-cli --check-json).
//
// One object, UTF-8, written in full every time (no field is left out; a value
// that does not exist is null). Lengths are in pixels (_px) or micrometres
// (_um), angles in degrees counter-clockwise from 3 o'clock (_deg), shares
// from 0 to 1:
//
//   { "format": "pulsedisc-check", "version": 1,
//     "reads_as_designed": true,         no faults (warnings allowed)
//     "faults": 0, "warnings": 1,
//     "side_px": 2400, "um_per_px": 21.167,
//     "printer_dpi": 600,                or null when none was named
//     "style": "exact",                  "artwork" or "exact": how the image is drawn
//     "edge_offset_um": 20.0,            the exact style's edge offset, 0 for none
//     "slotted": {"rim_mm": 2.0, "hub_ring_mm": 2.0, "bridge_mm": 1.0},
//                                        a slotted disc's material, or null when not slotted
//     "scan": null, or for a scan its registration
//       { "centre_x_px", "centre_y_px",  the wheel's centre in the scan, from its top left corner
//         "radius_px", "edge_points",    the outer ring found and the points it was fitted to
//         "aspect": 1.0,                 the ring's height over its width, read as round
//         "ring_doubt": null,            "few-points" or "part-circle" when the ring is not trusted
//         "scale_from": "outer-ring",    "outer-ring", "given-dpi" or "file-dpi"
//         "dpi", "um_per_px",            the scan's scale as used
//         "radius_share": 0.996,         the ring found against the design's at that scale
//         "ignored_file_dpi": null,      the file's resolution when the ring does not bear it out
//         "rotation_deg": 1.25,          the turn every track shares, -180 to 180
//         "mirrored": false,             read mirrored back: the scan shows the wheel from its back
//         "threshold": 127,              grey levels up to it read dark
//         "threshold_from": "otsu" },    "otsu" or "given"
//     "tracks": [ {                      tracks 1 (outermost) to n
//         "track": 1,
//         "state": "ok",                 "ok", "blank", "wrong" or "unreadable"
//         "reason": "",                  why a track is wrong or unreadable
//         "cells": 360, "filled_cells": 180, "designed_duty": 0.5,
//         "expected_duty": 0.52,         at mid-track, with an exact image's edge offset
//         "offset_deg": 0.01,            how far the cells lie from their place
//         "swapped_with": null,          the track whose cells it holds, when swapped
//         "edges": EDGES,                across the whole band; null when none measured
//         "mid": READING, "inner": READING } ],
//     "code": null, or for Gray, binary and quadrature wheels and wheels with sensors
//       { "kind": "gray",                "gray", "binary", "quadrature" or "single_track"
//         "read": true, "ok": true,      read at all; every step as designed
//         "positions": 256, "positions_read": 256,
//         "glitches": 0, "out_of_order": 0,
//         "phase_deg": null, "designed_phase_deg": null,   quadrature only
//         "sensor_angles_deg": null,     single_track: [0, 72, ...] where the sensors sit
//         "summary": "..." },
//     "edges": EDGES,                    every track's together; null when none measured
//     "advised_edge_offset_um": -20.0,   the exact style's edge offset that puts the
//                                        edges as read at their place; null with no edges
//     "findings": [ {
//         "severity": "fault",           "fault" or "warning"
//         "kind": "cell",                see FindingKindName
//         "track": 1,                    0 for the code read across the tracks
//         "angle_deg": 53.44, "radius_px": 561.5,
//         "text": "..." } ] }
//
//   READING: { "radius_px", "cell_px", "filled_runs", "clear_runs",
//              "narrowest_filled_px", "narrowest_filled_um", "narrowest_filled_deg",
//              "narrowest_clear_px", "narrowest_clear_um", "narrowest_clear_deg",
//              "duty", "cells_wrong" }   (narrowest_*: null when no such run)
//   EDGES:   { "beyond_reach": false,    true: not placed, the edges lie further than
//              "reach_px": null,          this on many lines, and the figures below are null
//              "lines",                  pixel lines read across an edge
//              "offset_px", "offset_um", the edges' mean place outward (+) of the design's
//              "spread_px", "spread_um", the standard deviation about it
//              "largest_px", "largest_um" }   the furthest one from it
#pragma once

#include <string>

#include "uWheelCheck.h"

namespace pulsedisc {

constexpr int CheckJsonVersion = 1;

// The report as above, ending in a newline.
std::string CheckReportJson(const TCheckReport& Report);

// "cell", "runs", "turned", "scale", "shifted", "mirrored", "unreadable", "not-blank",
// "glitch", "order", "direction", "phase", "narrow", "printer-dot", "duty", "swapped".
const char* FindingKindName(TFindingKind Kind);

}  // namespace pulsedisc
