/*
 * Builds the designed code at each position from the tracks' cells, collapses a reading's code
 * runs into steady codes, then checks each step between neighbouring steady codes against the
 * design's steps. DesignedCodes and SteadyCodes work independently of each other, and CodeSteps
 * takes both of their results. Each code is a bit mask, with bit k taken from track k.
 */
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
            // For example, 360 positions on a 90-cell track put position 7 on cell 7*90/360 = 1.
            // The product is taken in 64 bits.
            const int64_t Cell = int64_t(p) * int64_t(Cells.size()) / Positions;
            if (Cells[size_t(Cell)] == '1') D.AtPosition[size_t(p)] |= 1u << Bit;
        }
    }
    for (int32_t p = 0; p < Positions; ++p) {
        const uint32_t Here = D.AtPosition[size_t(p)];
        // The last position steps to position 0, so the step across angle 0 is a designed step
        // too.
        const uint32_t After = D.AtPosition[size_t((p + 1) % Positions)];
        D.Forward.insert({Here, After});
        D.Backward.insert({After, Here});
        // emplace keeps the first entry for a code met again, so Next and FirstAt hold that code's
        // earliest position.
        D.Next.emplace(Here, After);
        D.FirstAt.emplace(Here, p);
    }
    return D;
}

std::vector<TSteadyCode> SteadyCodes(std::span<const TCodeRun> Runs, int32_t Samples,
                                     double WindowDegrees) {
    std::vector<TSteadyCode> Steady;
    if (Runs.empty() || Samples < 1) return Steady;
    const size_t RunCount = Runs.size();
    if (RunCount == 1) return {{Runs[0].Code, 0.0, 360.0}};  // one code all round
    auto Angle = [&](int32_t Sample) { return Sample * 360.0 / Samples; };
    // For example, 5 of 3600 samples cover 0.5°, which is short against a 1° window.
    auto Long = [&](size_t i) { return Runs[i].Length * 360.0 / Samples >= WindowDegrees; };
    for (size_t i = 0; i < RunCount; ++i) {
        const TCodeRun& Run = Runs[i];
        if (!Long(i)) {
            size_t Before = (i + RunCount - 1) % RunCount, After = (i + 1) % RunCount;
            // When no run is long, both searches come back to i itself, so A and B equal the run's
            // code and the run is dropped.
            while (Before != i && !Long(Before))
                Before = (Before + RunCount - 1) % RunCount;
            while (After != i && !Long(After))
                After = (After + 1) % RunCount;
            const uint32_t A = Runs[Before].Code, B = Runs[After].Code;
            // For example, with A=01 and B=11 only bit 1 is unsettled, so a run of 11 or 01 is
            // mixture and is dropped, while a run of 00 is kept.
            const uint32_t Settled = ~(A ^ B);  // the bits both neighbours agree on
            if (((Run.Code ^ A) & Settled) == 0) continue;
        }
        const double From = Angle(Run.Start);
        const double To = Angle(Run.Start + Run.Length);
        // Runs of one code split by dropped mixture join into one stretch that spans the mixture.
        if (!Steady.empty() && Steady.back().Code == Run.Code)
            Steady.back().To = To;
        else
            Steady.push_back({Run.Code, From, To});
    }
    // The last stretch and the first may be one, broken by a passing mixture.
    if (Steady.size() > 1 && Steady.front().Code == Steady.back().Code) {
        Steady.front().From = Steady.back().From - 360.0;
        Steady.pop_back();
    }
    return Steady;
}

std::vector<TSteadyCode> SteadyCodes(const TCircleColours& Codes, const TCircleSampler& Sampler,
                                     double WindowDegrees) {
    std::vector<TCodeRun> Runs;
    for (const TColourRun& Run : CircleRuns(Codes))
        Runs.push_back({Run.Start, Run.Length, Run.Value});
    // CircleRuns gives nothing for a circle of one value, so that circle is given here as a single
    // run.
    if (Runs.empty() && !Codes.empty()) Runs.push_back({0, Sampler.Samples(), Codes[0]});
    return SteadyCodes(Runs, Sampler.Samples(), WindowDegrees);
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
        // The first stretch's From counts from angle 0, so for the last step 360 is added: with
        // A.To=350 and B.From=-4 the step lies at 353.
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
    // With M=4 steps, 3 backward steps give 6 > 4, so the wheel counts as reversed.
    Steps.Reversed = BackSteps * 2 > int32_t(M);
    if (Steps.Reversed)
        std::erase_if(Steps.Bad, [](const TBadStep& Step) { return Step.Back && !Step.Glitch; });
    return Steps;
}

}  // namespace pulsedisc
