// The raw readings of the wheel check: the colour under evenly spaced points
// round a circle, as a sensor sees a track turn past it, and the unbroken runs
// of one colour in such a reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

// Value as a whole number, for the positions and lengths the check counts in
// pixels or samples: NaN is 0, and a value beyond +-2^53 is held there, so
// that no reading of a degenerate circle converts what an integer cannot hold.
int64_t WholeNumber(double Value);

// 1 where the point lies on the wheel's own (filled) colour, 0 elsewhere.
using TCircleColours = std::vector<uint8_t>;

// Samples points round circles about one centre, point j at j x 360 / Samples
// degrees, counter-clockwise from 3 o'clock on the image (y grows downward).
// One table of cosines and sines serves every circle, so that point j of every
// track lies on the same radius: the tracks are read together as the wheel turns.
class TCircleSampler {
public:
    TCircleSampler(int32_t Samples, int32_t CentreX, int32_t CentreY);

    int32_t Samples() const { return FSamples; }
    // Degrees of (fractional) sample index Sample.
    double AngleOf(double Sample) const { return Sample * 360.0 / FSamples; }

    // The pixel under each point at Radius; points off the image read clear.
    TCircleColours Read(const TBitmap& Image, double Radius, TColor Filled) const;

private:
    int32_t FSamples;
    int32_t FCentreX, FCentreY;
    std::vector<double> FCos, FSin;
};

// An unbroken run of one value, in samples; a run may wrap past sample 0.
struct TColourRun {
    int32_t Start = 0;
    int32_t Length = 0;
    uint8_t Value = 0;
    bool Filled() const { return Value != 0; }
};

// The runs of equal values round the circle (colours, or the codes of several
// tracks read together), starting with the one that begins first after sample
// 0: a run that wraps past 0 is one run. Empty when the whole circle holds one value.
std::vector<TColourRun> CircleRuns(const std::vector<uint8_t>& Values);

// A run of one colour as the design lays it round a track, in degrees: From <
// To, and To may pass 360 for the run across angle 0.
struct TDesignedRun {
    double From = 0.0, To = 0.0;
    bool Filled = false;
    double Middle() const { return (From + To) / 2.0; }
};

// The runs of Cells ('1' filled, '0' clear, cell by cell from angle 0), each
// edge moved Offset degrees counter-clockwise: neighbouring cells of one colour
// make one run. None when every cell has one colour.
std::vector<TDesignedRun> DesignedRuns(const std::string& Cells, double Offset);

// The runs read round a circle set against the designed ones: a run read that
// holds no designed run's middle of its colour is extra, a designed run whose
// middle no run of its colour holds is missing. Angles are the runs' middles,
// 0 to 360 degrees, in order round the circle.
struct TRunMismatch {
    std::vector<double> Extra, Missing;
};
TRunMismatch CompareRuns(const std::vector<TColourRun>& Read, const TCircleSampler& Sampler,
                         const std::vector<TDesignedRun>& Designed);

}  // namespace pulsedisc
