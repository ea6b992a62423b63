// Number texts: how the entries of the window become numbers and how numbers
// become texts again. The decimal separator is always ".", whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pulsedisc {

// Leading spaces, an optional sign, then decimal digits, or hexadecimal digits
// after "$", "x" or "0x" (either case); nothing after the digits, not even a
// space. Must fit a signed 32-bit integer. The empty text fails.
std::optional<int32_t> TextToInt(std::string_view Text);

// Leading spaces, optional sign, digits with an optional "." fraction, an
// optional exponent ("E"/"e", optional sign, digits), trailing spaces, nothing
// else. Must fit a 32-bit float; the result is that float.
std::optional<float> TextToFloat(std::string_view Text);

// Rounds to the nearest integer, halves to the even neighbour (143.5 -> 144,
// 286.5 -> 286).
double RoundHalfEven(double Value);

// The side in pixels of the full-size image: round(PixelsPerInch x OuterDiameter)
// formed in double precision. Unbounded: the caller checks it against MaxImageSide.
double ImageSideValue(int32_t PixelsPerInch, float OuterDiameter);

// "##0.0##": at least one digit before ".", one to three after, rounded to three
// decimals, no grouping. 2 -> "2.0", 1.23456 -> "1.235".
std::string FormatDiameter(float Value);

// "0.0##"-like patterns: at least one digit before the point, MinDecimals (at
// least 1) to MaxDecimals after it, rounded half away from zero, no grouping.
std::string FormatFixed(double Value, int MinDecimals, int MaxDecimals);

// "###0.0": at least one digit before ".", exactly one after, no grouping.
std::string FormatOneDecimal(double Value);

// The size estimate beside the inputs, in units of 1,000,000 bytes:
// (PixelsPerInch x OuterDiameter)^2 / 8, formatted "###0.0". 1200, 2 -> "0.7".
std::string BmpSizeText(int32_t PixelsPerInch, float OuterDiameter);

}  // namespace pulsedisc
