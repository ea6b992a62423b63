// Exact integer arithmetic of the raster: every stroke is computed on doubled
// coordinates, so that pixel centres and the half-pixel centres of even boxes
// are whole numbers, and every product fits in 64 bits.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pulsedisc {

// Coordinates are clamped to this range and pens to MaxPenWidth so that every
// product of the exact arithmetic fits in 64 bits.
constexpr int MaxCoordinate = 1 << 19;
constexpr int MaxPenWidth = 1024;

inline int ClampCoordinate(int V) {
    return std::clamp(V, -MaxCoordinate, MaxCoordinate);
}

// Moves Root, a whole square root of a nearby number, to that of N >= 0: the
// largest R with R * R <= N.
inline int64_t StepRoot(int64_t Root, int64_t N) {
    while (Root * Root > N)
        --Root;
    while ((Root + 1) * (Root + 1) <= N)
        ++Root;
    return Root;
}

// The whole square root: the largest R with R * R <= N, for N >= 0.
int64_t SquareRootFloor(int64_t N);

// The whole square roots of a slowly changing sequence of numbers: from one row
// of a circle to the next the root moves by a step or two, so stepping it costs
// less than a fresh square root. A negative number gives -1.
class TRootStepper {
public:
    int64_t operator()(int64_t Q) {
        if (Q < 0) return FRoot = -1;
        FRoot = FRoot < 0 ? SquareRootFloor(Q) : StepRoot(FRoot, Q);
        return FRoot;
    }

private:
    int64_t FRoot = -1;
};

// N / D rounded toward minus infinity, D != 0.
inline int64_t FloorDiv(int64_t N, int64_t D) {
    int64_t Q = N / D;
    if ((N % D != 0) && ((N < 0) != (D < 0))) --Q;
    return Q;
}

// floor((N + k * Step) / Den) for k = 0, 1, 2, ..., Den > 0, one addition per step.
class TFloorStepper {
public:
    TFloorStepper(int64_t N, int64_t Step, int64_t Den) : FDen(Den) {
        FQ = FloorDiv(N, Den);
        FR = N - FQ * Den;
        FStepQ = FloorDiv(Step, Den);
        FStepR = Step - FStepQ * Den;
    }
    int64_t Value() const { return FQ; }
    void Next() {
        FQ += FStepQ;
        FR += FStepR;
        const int64_t Carry = FR >= FDen;  // without a branch: it flips unpredictably
        FQ += Carry;
        FR -= FDen & -Carry;
    }

private:
    int64_t FQ, FR, FStepQ, FStepR, FDen;
};

}  // namespace pulsedisc
