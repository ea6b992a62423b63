#include "uCircleReading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pulsedisc {

int64_t WholeNumber(double Value) {
    constexpr double Limit = 9007199254740992.0;  // 2^53
    if (std::isnan(Value)) return 0;
    return int64_t(std::clamp(Value, -Limit, Limit));
}

TCircleSampler::TCircleSampler(int32_t Samples, int32_t CentreX, int32_t CentreY)
    : FSamples(Samples), FCentreX(CentreX), FCentreY(CentreY) {
    FCos.resize(size_t(Samples));
    FSin.resize(size_t(Samples));
    for (int32_t j = 0; j < Samples; ++j) {
        const double Radians = 2.0 * std::numbers::pi * j / Samples;
        FCos[size_t(j)] = std::cos(Radians);
        FSin[size_t(j)] = std::sin(Radians);
    }
}

TCircleColours TCircleSampler::Read(const TBitmap& Image, double Radius, TColor Filled) const {
    TCircleColours Colours(size_t(FSamples), 0);
    const int W = Image.Width(), H = Image.Height();
    for (int32_t j = 0; j < FSamples; ++j) {
        // As the renderer places a point: offsets from the centre rounded, y upward.
        const int64_t x = FCentreX + WholeNumber(std::round(FCos[size_t(j)] * Radius));
        const int64_t y = FCentreY - WholeNumber(std::round(FSin[size_t(j)] * Radius));
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        Colours[size_t(j)] = Image.Pixel(int(x), int(y)) == Filled;
    }
    return Colours;
}

std::vector<TColourRun> CircleRuns(const std::vector<uint8_t>& Values) {
    std::vector<TColourRun> Runs;
    const int32_t S = int32_t(Values.size());
    // The first change of value at or after sample 0 starts the first whole
    // run, so the runs go round in order and only the last may wrap past 0:
    // the angles of the steps between them are taken from that order.
    int32_t First = S > 1 && Values.front() != Values.back() ? 0 : -1;
    for (int32_t j = 1; j < S && First < 0; ++j)
        if (Values[size_t(j)] != Values[size_t(j - 1)]) First = j;
    if (First < 0) return Runs;  // one value all round
    TColourRun Run{First, 1, Values[size_t(First)]};
    for (int32_t i = 1; i < S; ++i) {
        const int32_t j = (First + i) % S;
        if (Values[size_t(j)] == Run.Value) {
            ++Run.Length;
        } else {
            Runs.push_back(Run);
            Run = {j, 1, Values[size_t(j)]};
        }
    }
    Runs.push_back(Run);
    return Runs;
}

}  // namespace pulsedisc
