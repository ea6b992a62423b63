#include <gtest/gtest.h>

#include "uBitmap.h"
#include "uErrors.h"
#include "uPrintLayout.h"

using namespace pulsedisc;

TEST(PrintLayout, SizeFollowsEachResolutionAndCentresTruncatingTowardZero) {
    struct TCase {
        int32_t DpiX, DpiY, PageWidth, PageHeight;
        float OD;
        TPrintLayout Expected;
    };
    const TCase Cases[] = {
        // 600 x 600 and 2 inches: 1200 x 1200 in a Letter page at 600 dpi.
        {600, 600, 4800, 6600, 2.0f, {1200, 1200, 1800, 2700, 3000, 3900}},
        // Unequal resolutions keep the wheel round on paper.
        {300, 600, 2400, 6600, 2.0f, {600, 1200, 900, 2700, 1500, 3900}},
        // An odd margin is dropped, not rounded.
        {600, 600, 4801, 4801, 2.0f, {1200, 1200, 1800, 1800, 3000, 3000}},
        // Wider than the page: -5 / 2 is -2, not -3; the wheel is cut on both sides.
        {600, 600, 1195, 1195, 2.0f, {1200, 1200, -2, -2, 1198, 1198}},
        {600, 600, 1194, 1201, 2.0f, {1200, 1200, -3, 0, 1197, 1200}},
        // Halves go to the even neighbour: 99 x 1.5 = 148.5, 101 x 1.5 = 151.5.
        {99, 101, 1000, 1000, 1.5f, {148, 152, 426, 424, 574, 576}},
        // The float itself, not its decimal text: 0.15f x 30 is just above 4.5.
        {30, 10, 100, 100, 0.15f, {5, 2, 47, 49, 52, 51}},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(PrintLayout(C.DpiX, C.DpiY, C.PageWidth, C.PageHeight, C.OD), C.Expected)
            << C.DpiX << "x" << C.DpiY << " page " << C.PageWidth << "x" << C.PageHeight << " OD "
            << C.OD;
    }
}

TEST(PrintLayout, RefusesSizesThatCannotBePrinted) {
    EXPECT_THROW(PrintLayout(0, 600, 4800, 6600, 2.0f), TError);
    EXPECT_THROW(PrintLayout(600, -600, 4800, 6600, 2.0f), TError);
    EXPECT_THROW(PrintLayout(600, 600, 4800, 6600, 0.0001f), TError);  // rounds to 0
    EXPECT_THROW(PrintLayout(2000000000, 600, 4800, 6600, 28800.0f), TError);
}

TEST(PrintQuestion, StatesBothResolutionsInPlainDecimal) {
    EXPECT_EQ(PrintQuestion(600, 600),
              "Attempting to print using 600 pixels/in horizontal resolution, "
              "600 pixels/in vertical resolution.  Proceed?");
    EXPECT_EQ(PrintQuestion(12000, 300),
              "Attempting to print using 12000 pixels/in horizontal resolution, "
              "300 pixels/in vertical resolution.  Proceed?");
}
