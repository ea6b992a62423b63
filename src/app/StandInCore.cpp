// STAND-IN until the core's bitmap lands: lets the window link. Weak, so the
// real definition wins as soon as it is linked in. Remove with the merge.
#include "uBitmap.h"

namespace pulsedisc {
__attribute__((weak)) void TBitmap::TFreeBits::operator()(uint8_t*) const {}
}  // namespace pulsedisc
