/*
 * Reads a single-track Gray code off track 1's middle circle as the wheel's sensors see it. The
 * design's own words give a map from each word to the word after it. Each sample's word is built
 * from the samples that lie each sensor's angle ahead, and split into runs of one word.
 * SteadyCodes drops the passing mixtures between those runs. Each step between steady words is
 * then held to one changed bit and the designed order, and each designed word to one reading;
 * every fault becomes a finding in the order found.
 */
#include "uStgcReading.h"

#include <bit>
#include <cmath>
#include <map>

#include "uCodeReading.h"
#include "uNumberText.h"
#include "uStgc.h"
#include "uStgcCodes.h"

namespace pulsedisc {

namespace {

std::string Degrees(double Angle) {
    return FormatFixed(Angle, 2, 2) + "°";
}

}  // namespace

TStgcReading ReadSingleTrackCode(const TCircleColours& Track1, const TWheelDesign& Design,
                                 double Radius, double WindowDegrees, int MaxListed) {
    TStgcReading Result;
    TCodeCheck& Code = Result.Code;
    Code.Kind = TCodeKind::SingleTrack;
    Code.SensorAngles = SensorAngles(Design);
    const int32_t P = Design.CellCounts[1];
    const int32_t k = int32_t(Design.SensorCells.size());
    const int32_t S = int32_t(Track1.size());
    Code.Positions = P;
    auto Add = [&](TFindingKind Kind, double Angle, std::string Text) {
        Result.Findings.push_back({Kind, TSeverity::Fault, 0, Angle, Radius, std::move(Text)});
    };
    // With no positions, sensors or samples nothing is read: Code.Read stays false and no finding
    // is added.
    if (P < 1 || k < 1 || S < 1) return Result;
    Code.Read = true;

    // The design's own words, and whether its sensors read a code at all.
    const std::vector<TStgcWord> Designed = StgcWords(Design.Patterns[1], Design.SensorCells);
    if (const std::optional<TStgcFault> Fault =
            FindStgcFault(Design.Patterns[1], Design.SensorCells))
        Add(TFindingKind::CodeOrder, Fault->Angle,
            "the sensors do not read the designed track as a single-track Gray code: " +
                Fault->Message);
    // emplace keeps the first entry, so a word the design repeats maps to its first position and
    // its first successor.
    std::map<TStgcWord, TStgcWord> Next;
    std::map<TStgcWord, int32_t> DesignedAt;
    for (int32_t p = 0; p < P; ++p) {
        Next.emplace(Designed[size_t(p)], Designed[size_t((p + 1) % P)]);
        DesignedAt.emplace(Designed[size_t(p)], p);
    }

    // Turned clockwise by j points, sensor h reads the point that lay its
    // angle counter-clockwise of it: sensor 1 the most significant bit.
    std::vector<int32_t> Shift;
    // E.g. a sensor at 90° with S = 1440 samples gives lround(360) = 360; the % S folds a sensor
    // at 360° back onto 0.
    for (const double Angle : Code.SensorAngles)
        Shift.push_back(int32_t(std::lround(Angle / 360.0 * S)) % S);
    std::vector<TStgcWord> Words(size_t(S), 0);
    for (int32_t j = 0; j < S; ++j)
        for (int32_t h = 0; h < k; ++h)
            if (Track1[size_t((j + Shift[size_t(h)]) % S)])
                Words[size_t(j)] |= TStgcWord(1) << (k - 1 - h);

    // Runs of one word, from the first change round the circle; a short one
    // whose every bit is that of a long run beside it is the mixture passing at a step.
    std::vector<TCodeRun> Runs;
    int32_t First = 0;  // a run starts here
    // First is the first sample whose word differs from the one before it, so no run is split
    // across sample 0; First == S means the whole circle reads one word.
    while (First < S && Words[size_t(First)] == Words[size_t((First + S - 1) % S)])
        ++First;
    if (First == S) {
        Runs.push_back({0, S, Words[0]});
    } else {
        for (int32_t j = First; j < First + S;) {
            const TStgcWord W = Words[size_t(j % S)];
            int32_t e = j;
            // The bound First + S wraps the last run round so it ends where the first began.
            while (e < First + S && Words[size_t(e % S)] == W)
                ++e;
            Runs.push_back({j, e - j, W});
            j = e;
        }
    }
    const std::vector<TSteadyCode> Steady = SteadyCodes(Runs, S, WindowDegrees);
    Code.PositionsRead = int32_t(Steady.size());

    // Every step the sensors take.
    const size_t M = Steady.size();
    int Listed = 0, Unlisted = 0;
    double FirstUnlisted = 0.0;
    // A single steady word has no step; step i runs from word i to the next, the last wrapping to
    // the first.
    for (size_t i = 0; i < M && M > 1; ++i) {
        const TSteadyCode& A = Steady[i];
        const TSteadyCode& B = Steady[(i + 1) % M];
        // The step lies midway between A's end and B's start; on the wrapping step B.From is taken
        // 360° on. E.g. A.To = 359, B.From = 1: (359 + 361) / 2 = 360, folded to 0.
        const double Angle =
            std::fmod((A.To + B.From + (i + 1 == M ? 360.0 : 0.0)) / 2.0 + 720.0, 360.0);
        const int Changed = std::popcount(A.Code ^ B.Code);
        const auto Expected = Next.find(A.Code);
        const bool Ahead = Expected != Next.end() && Expected->second == B.Code;
        if (Changed != 1) ++Code.Glitches;
        if (!Ahead) ++Code.OutOfOrder;
        // Glitches and OutOfOrder count every faulty step, listed or not.
        if (Changed == 1 && Ahead) continue;
        // Past MaxListed, steps are only counted, and one finding at the first unlisted step's
        // angle gives their number.
        if (Listed == MaxListed) {
            if (Unlisted++ == 0) FirstUnlisted = Angle;
            continue;
        }
        ++Listed;
        const std::string Between = StgcWordText(A.Code, k) + " to " + StgcWordText(B.Code, k);
        if (Changed != 1)
            Add(TFindingKind::CodeGlitch, Angle,
                std::to_string(Changed) + " bits change at once at " + Degrees(Angle) + " (" +
                    Between + ")");
        else
            Add(TFindingKind::CodeOrder, Angle,
                "the sensors step from " + Between + " at " + Degrees(Angle) +
                    (Expected == Next.end()
                         ? "; the design has no word " + StgcWordText(A.Code, k)
                         : "; the design has " + StgcWordText(Expected->second, k) + " next"));
    }
    if (Unlisted > 0)
        Add(TFindingKind::CodeOrder, FirstUnlisted,
            "and " + std::to_string(Unlisted) + " more faulty steps");

    // Every designed word once.
    std::map<TStgcWord, int> Seen;
    for (const TSteadyCode& W : Steady)
        ++Seen[W.Code];
    for (const auto& [Word, At] : DesignedAt) {
        // count() is checked first so that operator[] adds no entry for an unread word.
        const int Count = Seen.count(Word) ? Seen[Word] : 0;
        if (Count == 1) continue;
        // Half a position past StgcPositionAngle: the middle of the word's designed position.
        const double Angle = StgcPositionAngle(P, At) + 180.0 / P;
        Add(TFindingKind::CodeOrder, Angle,
            "word " + StgcWordText(Word, k) +
                (Count == 0 ? " is missing" : " is read " + std::to_string(Count) + " times") +
                " (designed once, at " + Degrees(Angle) + ")");
    }

    // Ok needs no finding at all, the design's own FindStgcFault included.
    Code.Ok = Result.Findings.empty();
    Code.Summary = "single-track Gray code, " + SensorAnglesText(Design) + ": " +
                   std::to_string(Code.PositionsRead) + " steady words read round the wheel, " +
                   std::to_string(P) + " designed" +
                   (Code.Ok ? "; every step as designed" : "; see the findings");
    return Result;
}

}  // namespace pulsedisc
