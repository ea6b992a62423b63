/*
 * Whole square roots: the double estimate is stepped to the exact one.
 */
#include "uRasterMath.h"

#include <cmath>

namespace pulsedisc {

int64_t SquareRootFloor(int64_t N) {
    if (N <= 0) return 0;
    return StepRoot(int64_t(std::sqrt(double(N))), N);
}

}  // namespace pulsedisc
