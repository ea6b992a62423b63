// The code read across a wheel's tracks, in three steps: the codes the design
// lays out round the wheel, the steady codes a reading shows, and the steps
// between steady codes that the design does not take. Words come later: these
// are the figures the check's findings are written from.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "uCircleReading.h"

namespace pulsedisc {

struct TDesignedCodes {
    std::vector<uint32_t> AtPosition;                  // the code at each position from angle 0
    std::set<std::pair<uint32_t, uint32_t>> Forward;   // every designed step, from and to
    std::set<std::pair<uint32_t, uint32_t>> Backward;  // the same steps taken the other way
    std::map<uint32_t, uint32_t> Next;                 // the code the design has after each
    std::map<uint32_t, int32_t> FirstAt;               // the first position of each code
};

// The codes of Positions positions from the tracks' cells ('1' filled, cell by
// cell from angle 0); the first track holds bit 0. A track of fewer cells is
// read where each position lies on it.
TDesignedCodes DesignedCodes(std::span<const std::string> TrackCells, int32_t Positions);

struct TSteadyCode {
    uint32_t Code = 0;
    double From = 0.0, To = 0.0;  // degrees; From is below 0 for a stretch across angle 0
};

// A run of one code round a circle, in samples; the last may run on past the
// circle's end, into its start.
struct TCodeRun {
    int32_t Start = 0;
    int32_t Length = 0;
    uint32_t Code = 0;
};

// The steady stretches of a code read round a circle of Samples samples, from
// its runs (all of them, in order round the circle; one run for a circle of one
// code). A code shorter than WindowDegrees whose every bit is that of the long
// code before it or after it is the mixture passing at a step, and belongs to
// neither; any other code, a speck on one track for instance, is a code of its own.
std::vector<TSteadyCode> SteadyCodes(std::span<const TCodeRun> Runs, int32_t Samples,
                                     double WindowDegrees);

// The same for the code read at every point round the circle (Codes, as
// Sampler read it).
std::vector<TSteadyCode> SteadyCodes(const TCircleColours& Codes, const TCircleSampler& Sampler,
                                     double WindowDegrees);

struct TBadStep {
    uint32_t From = 0, To = 0;
    double Angle = 0.0;   // degrees, where the step lies
    bool Glitch = false;  // more than one bit changes at once
    bool Back = false;    // a designed step taken the other way
};

struct TCodeSteps {
    std::vector<TBadStep> Bad;  // the steps not as designed, in order round the wheel
    int32_t Glitches = 0;
    int32_t OutOfOrder = 0;  // steps to a code other than the designed next one
    // Most steps are taken backwards: the wheel counts the other way. Bad then
    // leaves out the steps that are only backwards.
    bool Reversed = false;
};

// Every step between neighbouring steady codes, against the design. OneBitSteps:
// a step that changes more than one bit is a glitch (Gray and quadrature codes).
TCodeSteps CodeSteps(const std::vector<TSteadyCode>& Steady, const TDesignedCodes& Designed,
                     bool OneBitSteps);

}  // namespace pulsedisc
