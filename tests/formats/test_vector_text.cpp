#include <gtest/gtest.h>

#include <cstdio>

#include "uVectorText.h"

using namespace pulsedisc;

namespace {

// Numbers as the vector files hold them: fixed point, no trailing zeros, no
// bare ".", no "-0", whatever the locale.
TEST(CompactNumber, FixedPointWithoutTrailingZeros) {
    const struct {
        double Value;
        int Decimals;
        const char* Text;
    } Cases[] = {
        {1.5, 4, "1.5"},
        {2.0, 4, "2"},
        {0.0, 4, "0"},
        {-0.00001, 4, "0"},
        {-0.00005, 4, "-0.0001"},
        {-3.25, 4, "-3.25"},
        {25.39999999, 4, "25.4"},
        {1234567.0, 4, "1234567"},
        {0.000015707963, 12, "0.000015707963"},
        {10.0, 0, "10"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CompactNumber(C.Value, C.Decimals), C.Text) << C.Value;
}

// Text reaches the file in order across the buffer's flushes.
TEST(VectorText, LongTextArrivesWhole) {
    std::FILE* Temp = std::tmpfile();
    ASSERT_NE(Temp, nullptr);
    std::string Expected;
    {
        TOutputFile File(Temp);
        TVectorText Text(File);
        for (int i = 0; i < 30000; ++i) {
            Text << "x=";
            Text.Number(i / 8.0, 4) << ' ';
            Expected += "x=" + CompactNumber(i / 8.0, 4) + " ";
        }
    }
    std::rewind(Temp);
    std::string Got(Expected.size() + 1, '\0');
    Got.resize(std::fread(Got.data(), 1, Got.size(), Temp));
    std::fclose(Temp);
    EXPECT_EQ(Got, Expected);
}

}  // namespace
