/*
 * Table-driven tests for the parsing and formatting helpers: integer and float text parsing,
 * half-to-even rounding, image side and BMP size estimates, and the diameter and one-decimal
 * formatters. Each table pairs an input with its expected result, and for the parsers std::nullopt
 * marks text that must be refused. The last test switches the whole process to a locale whose
 * decimal separator is a comma, repeats a few of the checks, and then sets the locale back to "C".
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "uNumberText.h"

using namespace pulsedisc;

namespace {

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();

struct TIntCase {
    const char* Text;
    std::optional<int32_t> Expected;
};

// Leading spaces are accepted but trailing spaces and tabs are not. The hex prefixes "$", "x" and
// "0x" may be written in either case and may follow a sign. "-$80000000" is accepted while
// "$80000000" is refused, so the range test is applied to the signed value: a magnitude of 2^31
// fits only when it is negative.
const TIntCase IntCases[] = {
    {"12", 12},
    {" 12", 12},
    {"   -7", -7},
    {"+5", 5},
    {"-0", 0},
    {"007", 7},
    {"000000000000000000000000012", 12},  // length alone is no overflow
    {"$10", 16},
    {"$ff", 255},
    {"$FF", 255},
    {"x1f", 31},
    {"X1F", 31},
    {"0x1f", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"+0x10", 16},
    {" -x10", -16},
    {"2147483647", IntMax},
    {"-2147483648", IntMin},
    {"$7FFFFFFF", IntMax},
    {"-$80000000", IntMin},
    // Refused.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"0x", std::nullopt},
    {"-0x", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"- 12", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"\t12", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"$1g", std::nullopt},
    {"0x-1", std::nullopt},
    {"00x1", std::nullopt},
    {"$$1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$80000000", std::nullopt},  // the value must fit, hex as well: no wrap to negative
    {"$FFFFFFFF", std::nullopt},
    {"99999999999999999999999", std::nullopt},
};

TEST(TextToInt, Table) {
    for (const TIntCase& Case : IntCases)
        EXPECT_EQ(TextToInt(Case.Text), Case.Expected) << "text \"" << Case.Text << "\"";
}

struct TFloatCase {
    const char* Text;
    std::optional<float> Expected;
};

// Unlike integers, floats may have spaces on both sides. The largest float is
// 340282346638528859811704183484516925440 and the next power of two is 2^128. Their half-way
// point, 340282356779733661637539395458142568448, is the first text that gets refused. Any text
// below that point rounds to FLT_MAX. Values that underflow parse as zero rather than being
// refused, even with a huge negative exponent.
const TFloatCase FloatCases[] = {
    {"2", 2.0f},
    {" 2.5 ", 2.5f},
    {"+1.5", 1.5f},
    {"-1.5", -1.5f},
    {"0.1", 0.1f},
    {"28.8", 28.8f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"007.25", 7.25f},
    {"1e3", 1000.0f},
    {"1E+3", 1000.0f},
    {"  15e-1  ", 1.5f},
    {"3.4e38", 3.4e38f},
    {"-3.4e38", -3.4e38f},
    // Texts that round to the largest float are that float: its shortest text,
    // and everything up to just below the half-way point to the next power of two.
    {"3.4028235e38", FLT_MAX},
    {"-3.4028235e38", -FLT_MAX},
    {"3.40282356e38", FLT_MAX},
    {"340282356779733661637539395458142568447", FLT_MAX},
    {"340282356779733661637539395458142568447.999", FLT_MAX},
    {"123456789012345678901234567890", 1.23456789012345678901234567890e29f},
    {"1e-50", 0.0f},  // below the smallest float: fits as zero
    {"0e999999999999", 0.0f},
    {"1e-9999999999999", 0.0f},
    // Refused.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"+", std::nullopt},
    {"-.", std::nullopt},
    {"1,5", std::nullopt},  // the separator is always "."
    {"1.2.3", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"e5", std::nullopt},
    {"1 .5", std::nullopt},
    {"- 1", std::nullopt},
    {"\t1", std::nullopt},
    {"1\t", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"$10", std::nullopt},
    {"1f", std::nullopt},
    {"3.5e38", std::nullopt},  // beyond the largest float
    {"3.4028236e38", std::nullopt},
    {"340282356779733661637539395458142568448", std::nullopt},  // half-way: rounds up, beyond
    {"-3.5e38", std::nullopt},
    {"1e39", std::nullopt},
    {"1e400", std::nullopt},
    {"1e99999999999999", std::nullopt},
};

TEST(TextToFloat, Table) {
    for (const TFloatCase& Case : FloatCases)
        EXPECT_EQ(TextToFloat(Case.Text), Case.Expected) << "text \"" << Case.Text << "\"";
}

// 1e-40 is below the smallest normal float, about 1.18e-38, so it must come back as a nonzero
// denormal. -1e-60 underflows completely but has to keep its sign as -0.0.
TEST(TextToFloat, TinyValuesKeepTheirDenormalValueAndSign) {
    const std::optional<float> Denormal = TextToFloat("1e-40");
    ASSERT_TRUE(Denormal);
    EXPECT_EQ(*Denormal, 1e-40f);
    EXPECT_GT(*Denormal, 0.0f);
    const std::optional<float> NegativeZero = TextToFloat("-1e-60");
    ASSERT_TRUE(NegativeZero);
    EXPECT_EQ(*NegativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(*NegativeZero));
}

// The exact decimal value of FLT_MAX, written to 17 significant digits.
TEST(TextToFloat, LargestFloatItselfFits) {
    EXPECT_EQ(TextToFloat("3.4028234663852886e38"), FLT_MAX);
}

// Cases are {input, expected}. 143.5 goes up to 144 while 286.5 goes down to 286, and the negative
// halves are treated the same way.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const double Cases[][2] = {{143.5, 144}, {286.5, 286},   {0.5, 0},    {1.5, 2},
                               {-2.5, -2},   {-3.5, -4},     {2.4999, 2}, {2.5000001, 3},
                               {-0.4, -0.0}, {28800, 28800}, {1e29, 1e29}};
    for (const auto& Case : Cases)
        EXPECT_EQ(RoundHalfEven(Case[0]), Case[1]) << Case[0];
}

// Multiplying 1000 by 28.8f in double gives about 28799.9992, which then rounds to 28800. In float
// the product would be computed from the stored float rather than from the decimal text 28.8.
TEST(ImageSideValue, ProductInDoubleRoundedHalfEven) {
    EXPECT_EQ(ImageSideValue(14400, 2.0f), 28800.0);
    EXPECT_EQ(ImageSideValue(14401, 2.0f), 28802.0);
    // 28.8 is stored slightly below 28.8; the double product still rounds to 28800.
    EXPECT_LT(static_cast<double>(28.8f), 28.8);
    EXPECT_EQ(ImageSideValue(1000, 28.8f), 28800.0);
    EXPECT_EQ(ImageSideValue(287, 0.5f), 144.0);  // 143.5
    EXPECT_EQ(ImageSideValue(573, 0.5f), 286.0);  // 286.5
    // No integer range: a huge diameter stays a huge value for the caller to refuse.
    EXPECT_GT(ImageSideValue(IntMax, FLT_MAX), 1e40);
}

struct TFormatCase {
    double Value;
    const char* Expected;
};

// 1.0625 is stored exactly in a float. It therefore shows the tie going away from zero, "1.063",
// where half-to-even would give "1.062". Tiny negative values print as "0.0" with no minus sign.
// 0x1p70 is 1180591620717411303424, and at 15 significant digits it becomes "1.18059162071741E21".
TEST(FormatDiameter, AtLeastOneAtMostThreeDecimalsHalfAwayFromZero) {
    const TFormatCase Cases[] = {
        {2.0, "2.0"},
        {0.5, "0.5"},
        {1.23456, "1.235"},
        {28.8, "28.8"},
        {0.1, "0.1"},
        {1.0625, "1.063"},
        {-1.0625, "-1.063"},
        {1.25, "1.25"},
        {0.0004, "0.0"},
        {0.0005, "0.001"},
        {9.9996, "10.0"},
        {999.9999, "1000.0"},
        {1234.5, "1234.5"},
        {123456.0, "123456.0"},
        {0.0, "0.0"},
        {-0.0001, "0.0"},
        {-2.0, "-2.0"},
        // From 1E18 on the general format: the float's own 15 significant digits.
        {0x1p70, "1.18059162071741E21"},
        {-0x1p70, "-1.18059162071741E21"},
    };
    for (const TFormatCase& Case : Cases)
        EXPECT_EQ(FormatDiameter(static_cast<float>(Case.Value)), Case.Expected) << Case.Value;
}

// 0.25 and -0.25 go away from zero, to "0.3" and "-0.3". -0.04 prints as "0.0", not "-0.0".
TEST(FormatOneDecimal, ExactlyOneDecimalHalfAwayFromZero) {
    const TFormatCase Cases[] = {
        {0.72, "0.7"},         {103.68, "103.7"}, {0.0253, "0.0"}, {0.05, "0.1"}, {0.25, "0.3"},
        {-0.25, "-0.3"},       {0.15, "0.2"},     {-0.04, "0.0"},  {0.0, "0.0"},  {7.0, "7.0"},
        {12345.67, "12345.7"}, {99.96, "100.0"},  {5e95, "5E95"},
    };
    for (const TFormatCase& Case : Cases)
        EXPECT_EQ(FormatOneDecimal(Case.Value), Case.Expected) << Case.Value;
}

// The expected values equal the side squared, divided by eight, in millions of bytes. For example,
// 1200 × 2 gives a side of 2400, and 2400² / 8 = 720000 bytes, shown as "0.7". Likewise 28800² / 8
// = 103680000, shown as "103.7".
TEST(BmpSizeText, MegabytesOfOneBitPixels) {
    EXPECT_EQ(BmpSizeText(1200, 2.0f), "0.7");
    EXPECT_EQ(BmpSizeText(14400, 2.0f), "103.7");
    EXPECT_EQ(BmpSizeText(300, 1.5f), "0.0");
    EXPECT_EQ(BmpSizeText(10000, 4.0f), "200.0");  // beyond the drawable limit: still estimated
    EXPECT_EQ(BmpSizeText(0, 2.0f), "0.0");
}

// A user locale with "," as its separator must change neither parsing nor
// formatting. The locale is built on the fly; without localedef the test skips.
TEST(NumberTexts, IgnoreACommaLocale) {
    // The de_DE locale is compiled into a temporary directory, and LOCPATH points setlocale at
    // that directory. A missing localedef or a failed load skips the test instead of failing it.
    const std::string Dir = ::testing::TempDir() + "pulsedisc-locale";
    const std::string Build = "mkdir -p '" + Dir + "' && localedef -c -i de_DE -f UTF-8 '" + Dir +
                              "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(Build.c_str()) != 0) GTEST_SKIP() << "cannot build a de_DE locale";
    setenv("LOCPATH", Dir.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "locale not loaded";
    // These checks confirm that the C library really has switched to a comma separator. Without
    // them, the assertions that follow would pass trivially.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the C library does follow it

    EXPECT_EQ(TextToFloat("1.5"), 1.5f);
    EXPECT_EQ(TextToFloat("1,5"), std::nullopt);
    EXPECT_EQ(TextToFloat("28.8"), 28.8f);
    EXPECT_EQ(FormatDiameter(1.23456f), "1.235");
    EXPECT_EQ(FormatOneDecimal(103.68), "103.7");
    EXPECT_EQ(BmpSizeText(1200, 2.0f), "0.7");
    EXPECT_EQ(FormatDiameter(0x1p70f), "1.18059162071741E21");

    // This restores the "C" locale and the environment so that later tests parse under the default
    // settings.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace
