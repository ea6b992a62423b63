// The single-track Gray code of a wheel with sensors, read as its sensors read
// it: track 1 is read round its middle, and as the wheel turns clockwise each
// sensor sees the points of the track that pass its angle. The words the
// sensors read together must be the design's, each once and in order, with
// exactly one bit changing at each step.
#pragma once

#include <vector>

#include "uCircleReading.h"
#include "uWheelCheck.h"

namespace pulsedisc {

struct TStgcReading {
    TCodeCheck Code;
    std::vector<TCheckFinding> Findings;  // faults, Track 0, in the order found
};

// Track1 is the reading round the middle of track 1 (at Radius pixels), point j
// at 360 j / Track1.size() degrees. Words shorter than WindowDegrees are the
// passing mixture of a step. At most MaxListed faulty steps are listed; the
// rest are counted in one more finding.
TStgcReading ReadSingleTrackCode(const TCircleColours& Track1, const TWheelDesign& Design,
                                 double Radius, double WindowDegrees, int MaxListed);

}  // namespace pulsedisc
