/*
 * Checks that each CellCountTexts entry i reads as 2 to the power 9 minus i, and that a fresh
 * TWheelDesign is empty and compares by value.
 */
#include <gtest/gtest.h>

#include "uWheelDesign.h"

using namespace pulsedisc;

TEST(CellCountTexts, EntryIIsTwoToTheNineMinusI) {
    // Entry 1 must read 256; entry 0 is not checked.
    for (int i = 1; i <= MaxTracks; ++i)
        EXPECT_EQ(std::stoi(std::string(CellCountTexts[i])), 1 << (9 - i)) << "entry " << i;
}

TEST(WheelDesign, StartsEmptyAndComparesByValue) {
    TWheelDesign A, B;
    EXPECT_EQ(A, B);
    EXPECT_EQ(A.TrackCount, 0);
    EXPECT_TRUE(A.Patterns[8].empty());
    // A single changed Blank flag must make the designs unequal, so equality covers Blank as well.
    B.Blank[3] = true;
    EXPECT_NE(A, B);
}
