#include "uCodeReading.h"

#include <bit>
#include <cmath>

namespace pulsedisc {

TDesignedCodes DesignedCodes(std::span<const std::string> TrackCells, int32_t Positions) {
    TDesignedCodes D;
    D.AtPosition.assign(size_t(Positions), 0);
    for (size_t Bit = 0; Bit < TrackCells.size(); ++Bit) {
        const std::string& Cells = TrackCells[Bit];
        for (int32_t p = 0; p < Positions; ++p) {
            const int64_t Cell = int64_t(p) * int64_t(Cells.size()) / Positions;
            if (Cells[size_t(Cell)] == '1') D.AtPosition[size_t(p)] |= 1u << Bit;
        }
    }
    for (int32_t p = 0; p < Positions; ++p) {
        const uint32_t Here = D.AtPosition[size_t(p)];
        const uint32_t After = D.AtPosition[size_t((p + 1) % Positions)];
        D.Forward.insert({Here, After});
        D.Backward.insert({After, Here});
        D.Next.emplace(Here, After);
        D.FirstAt.emplace(Here, p);
    }
    return D;
}

std::vector<TSteadyCode> SteadyCodes(const TCircleColours& Codes, const TCircleSampler& Sampler,
                                     double WindowDegrees) {
    const int32_t S = Sampler.Samples();
    std::vector<TSteadyCode> Steady;
    const std::vector<TColourRun> Runs = CircleRuns(Codes);
    if (Runs.empty()) Steady.push_back({Codes[0], 0.0, 360.0});
    const size_t RunCount = Runs.size();
    auto Long = [&](size_t i) { return Runs[i].Length * 360.0 / S >= WindowDegrees; };
    for (size_t i = 0; i < RunCount; ++i) {
        const TColourRun& Run = Runs[i];
        if (!Long(i)) {
            size_t Before = (i + RunCount - 1) % RunCount, After = (i + 1) % RunCount;
            while (Before != i && !Long(Before))
                Before = (Before + RunCount - 1) % RunCount;
            while (After != i && !Long(After))
                After = (After + 1) % RunCount;
            const uint32_t A = Runs[Before].Value, B = Runs[After].Value;
            const uint32_t Settled = ~(A ^ B);  // the bits both neighbours agree on
            if (((Run.Value ^ A) & Settled) == 0) continue;
        }
        const double From = Sampler.AngleOf(Run.Start);
        const double To = Sampler.AngleOf(Run.Start + Run.Length);
        if (!Steady.empty() && Steady.back().Code == Run.Value)
            Steady.back().To = To;
        else
            Steady.push_back({Run.Value, From, To});
    }
    // The last stretch and the first may be one, broken by a passing mixture.
    if (Steady.size() > 1 && Steady.front().Code == Steady.back().Code) {
        Steady.front().From = Steady.back().From - 360.0;
        Steady.pop_back();
    }
    return Steady;
}

TCodeSteps CodeSteps(const std::vector<TSteadyCode>& Steady, const TDesignedCodes& Designed,
                     bool OneBitSteps) {
    TCodeSteps Steps;
    const size_t M = Steady.size();
    if (M < 2) return Steps;
    int32_t BackSteps = 0;
    for (size_t i = 0; i < M; ++i) {
        const TSteadyCode& A = Steady[i];
        const TSteadyCode& B = Steady[(i + 1) % M];
        double Angle = (A.To + B.From + (i + 1 == M ? 360.0 : 0.0)) / 2.0;
        Angle = std::fmod(Angle + 360.0, 360.0);
        const bool Glitch = OneBitSteps && std::popcount(A.Code ^ B.Code) > 1;
        const bool Ahead = Designed.Forward.count({A.Code, B.Code}) > 0;
        const bool Back = !Ahead && Designed.Backward.count({A.Code, B.Code}) > 0;
        if (Glitch) ++Steps.Glitches;
        if (!Ahead) ++Steps.OutOfOrder;
        if (Back) ++BackSteps;
        if (Glitch || !Ahead) Steps.Bad.push_back({A.Code, B.Code, Angle, Glitch, Back});
    }
    Steps.Reversed = BackSteps * 2 > int32_t(M);
    if (Steps.Reversed)
        std::erase_if(Steps.Bad, [](const TBadStep& Step) { return Step.Back && !Step.Glitch; });
    return Steps;
}

}  // namespace pulsedisc
