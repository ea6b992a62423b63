#include "uNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace pulsedisc {

namespace {

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

int HexDigitValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

size_t SkipSpaces(std::string_view Text, size_t Pos) {
    while (Pos < Text.size() && Text[Pos] == ' ')
        ++Pos;
    return Pos;
}

// A decimal number as a digit string and a power of ten: the value is
// 0.D1 D2 D3 ... x 10^Exponent. No leading or trailing zeros in Digits; zero
// has no digits at all.
struct TDecimalDigits {
    std::string Digits;
    int Exponent = 0;
};

// Numbers are shown from their value rounded to 15 significant digits, so a
// double such as 0.15 (stored as 0.1499999...) shows as typed, 0.2 at one decimal.
constexpr int SignificantDigits = 15;

TDecimalDigits ToDecimalDigits(double Magnitude) {
    TDecimalDigits Result;
    if (Magnitude == 0.0) return Result;
    char Buffer[64];
    const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude,
                                            std::chars_format::scientific, SignificantDigits - 1);
    (void)Error;  // 64 characters always hold 15 digits and an exponent
    const std::string_view Text(Buffer, static_cast<size_t>(End - Buffer));
    const size_t EPos = Text.find('e');
    for (size_t i = 0; i < EPos; ++i)
        if (IsDigit(Text[i])) Result.Digits += Text[i];
    int Power = 0;
    std::from_chars(Text.data() + EPos + (Text[EPos + 1] == '+' ? 2 : 1), Text.data() + Text.size(),
                    Power);
    Result.Exponent = Power + 1;
    while (!Result.Digits.empty() && Result.Digits.back() == '0')
        Result.Digits.pop_back();
    return Result;
}

// Rounds half away from zero to Decimals places after the point.
void RoundDecimals(TDecimalDigits& Number, int Decimals) {
    const int Kept = Number.Exponent + Decimals;
    if (Kept >= static_cast<int>(Number.Digits.size())) return;
    if (Kept < 0) {
        Number = {};
        return;
    }
    const bool RoundUp = Number.Digits[static_cast<size_t>(Kept)] >= '5';
    Number.Digits.resize(static_cast<size_t>(Kept));
    if (RoundUp) {
        size_t i = Number.Digits.size();
        while (i > 0 && Number.Digits[i - 1] == '9')
            Number.Digits[--i] = '0';
        if (i == 0) {
            Number.Digits.insert(Number.Digits.begin(), '1');
            ++Number.Exponent;
        } else {
            ++Number.Digits[i - 1];
        }
    }
    while (!Number.Digits.empty() && Number.Digits.back() == '0')
        Number.Digits.pop_back();
    if (Number.Digits.empty()) Number.Exponent = 0;
}

// From 1E18 on the patterns fall back to the general format ("1.5E20") rather
// than writing out a row of integer digits.
constexpr int FixedExponentLimit = 18;

std::string GeneralScientific(bool Negative, const TDecimalDigits& Number) {
    std::string Result = Negative ? "-" : "";
    Result += Number.Digits[0];
    if (Number.Digits.size() > 1) {
        Result += '.';
        Result.append(Number.Digits, 1);
    }
    Result += 'E';
    Result += std::to_string(Number.Exponent - 1);
    return Result;
}

// "0.0##"-like patterns: at least one digit before the point, MinDecimals to
// MaxDecimals after it, rounded half away from zero, no grouping.
std::string FormatFixed(double Value, int MinDecimals, int MaxDecimals) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    TDecimalDigits Number = ToDecimalDigits(std::fabs(Value));
    const bool Negative = Value < 0;
    if (Number.Exponent > FixedExponentLimit) return GeneralScientific(Negative, Number);
    RoundDecimals(Number, MaxDecimals);
    // A value that rounds to zero shows no sign.
    std::string Result = Negative && !Number.Digits.empty() ? "-" : "";
    const int DigitCount = static_cast<int>(Number.Digits.size());
    auto DigitAt = [&](int Index) {  // Index 0 is the first digit; zeros outside
        return Index >= 0 && Index < DigitCount ? Number.Digits[static_cast<size_t>(Index)] : '0';
    };
    if (Number.Exponent <= 0) {
        Result += '0';
    } else {
        for (int i = 0; i < Number.Exponent; ++i)
            Result += DigitAt(i);
    }
    Result += '.';
    int Decimals = std::max(MinDecimals, DigitCount - Number.Exponent);
    for (int i = 0; i < Decimals; ++i)
        Result += DigitAt(Number.Exponent + i);
    return Result;
}

}  // namespace

std::optional<int32_t> TextToInt(std::string_view Text) {
    size_t Pos = SkipSpaces(Text, 0);
    bool Negative = false;
    if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) {
        Negative = Text[Pos] == '-';
        ++Pos;
    }
    int Base = 10;
    if (Pos < Text.size() && (Text[Pos] == '$' || Text[Pos] == 'x' || Text[Pos] == 'X')) {
        Base = 16;
        ++Pos;
    } else if (Pos + 1 < Text.size() && Text[Pos] == '0' &&
               (Text[Pos + 1] == 'x' || Text[Pos + 1] == 'X')) {
        Base = 16;
        Pos += 2;
    }
    if (Pos == Text.size()) return std::nullopt;  // no digits at all

    // The magnitude may reach 2^31 for the most negative value; stop long
    // before an int64 could overflow.
    constexpr int64_t Limit = int64_t{1} << 31;
    int64_t Magnitude = 0;
    for (; Pos < Text.size(); ++Pos) {
        const int Digit =
            Base == 16 ? HexDigitValue(Text[Pos]) : (IsDigit(Text[Pos]) ? Text[Pos] - '0' : -1);
        if (Digit < 0) return std::nullopt;
        Magnitude = Magnitude * Base + Digit;
        if (Magnitude > Limit) return std::nullopt;
    }
    if (Negative) return static_cast<int32_t>(-Magnitude);
    if (Magnitude == Limit) return std::nullopt;
    return static_cast<int32_t>(Magnitude);
}

std::optional<float> TextToFloat(std::string_view Text) {
    size_t Pos = SkipSpaces(Text, 0);
    bool Negative = false;
    if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) {
        Negative = Text[Pos] == '-';
        ++Pos;
    }
    const size_t NumberStart = Pos;

    // Mantissa: digits, optionally "." and more digits; at least one digit.
    // FirstSignificant is the power of ten of the leading non-zero digit, so an
    // out-of-range result can be told apart as overflow or underflow.
    bool AnyDigit = false;
    bool AnyNonZero = false;
    int64_t FirstSignificant = 0;
    int64_t IntegerDigits = 0;
    while (Pos < Text.size() && IsDigit(Text[Pos])) {
        if (Text[Pos] != '0' && !AnyNonZero) AnyNonZero = true;
        if (AnyNonZero) ++IntegerDigits;
        AnyDigit = true;
        ++Pos;
    }
    if (AnyNonZero) FirstSignificant = IntegerDigits - 1;
    if (Pos < Text.size() && Text[Pos] == '.') {
        ++Pos;
        int64_t Place = -1;
        while (Pos < Text.size() && IsDigit(Text[Pos])) {
            if (Text[Pos] != '0' && !AnyNonZero) {
                AnyNonZero = true;
                FirstSignificant = Place;
            }
            --Place;
            AnyDigit = true;
            ++Pos;
        }
    }
    if (!AnyDigit) return std::nullopt;

    // Exponent: "E" or "e", an optional sign, at least one digit.
    int64_t Exponent = 0;
    if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E')) {
        ++Pos;
        bool ExponentNegative = false;
        if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) {
            ExponentNegative = Text[Pos] == '-';
            ++Pos;
        }
        if (Pos == Text.size() || !IsDigit(Text[Pos])) return std::nullopt;
        constexpr int64_t ExponentCap = 1'000'000'000;  // far past any float's range
        for (; Pos < Text.size() && IsDigit(Text[Pos]); ++Pos)
            Exponent = std::min(ExponentCap, Exponent * 10 + (Text[Pos] - '0'));
        if (ExponentNegative) Exponent = -Exponent;
    }
    const size_t NumberEnd = Pos;
    if (SkipSpaces(Text, Pos) != Text.size()) return std::nullopt;

    // The grammar is checked; from_chars does the correctly rounded conversion
    // and, unlike strtod, ignores the C locale. A text that rounds to the
    // largest float ("3.4028235e38", as the standard library prints it) is
    // that float; only one that rounds beyond it is out of range.
    const char* First = Text.data() + NumberStart;
    const char* Last = Text.data() + NumberEnd;
    const float Sign = Negative ? -1.0f : 1.0f;
    float Narrow = 0.0f;
    if (std::from_chars(First, Last, Narrow).ec != std::errc::result_out_of_range)
        return Sign * Narrow;
    if (AnyNonZero && FirstSignificant + Exponent >= 0) return std::nullopt;  // overflow
    // Below the float's range: a denormal or zero, through a double.
    double Wide = 0.0;
    if (std::from_chars(First, Last, Wide).ec == std::errc::result_out_of_range) return Sign * 0.0f;
    return Sign * static_cast<float>(Wide);
}

double RoundHalfEven(double Value) {
    if (!std::isfinite(Value)) return Value;
    const double Floor = std::floor(Value);
    const double Fraction = Value - Floor;
    if (Fraction > 0.5) return Floor + 1.0;
    if (Fraction < 0.5) return Floor;
    return std::fmod(Floor, 2.0) == 0.0 ? Floor : Floor + 1.0;
}

double ImageSideValue(int32_t PixelsPerInch, float OuterDiameter) {
    return RoundHalfEven(static_cast<double>(PixelsPerInch) * static_cast<double>(OuterDiameter));
}

std::string FormatDiameter(float Value) {
    return FormatFixed(static_cast<double>(Value), 1, 3);
}

std::string FormatOneDecimal(double Value) {
    return FormatFixed(Value, 1, 1);
}

std::string BmpSizeText(int32_t PixelsPerInch, float OuterDiameter) {
    const double Side = static_cast<double>(PixelsPerInch) * static_cast<double>(OuterDiameter);
    constexpr double BitsPerMegabyte = 8'000'000.0;  // 1 bit per pixel, 1,000,000 bytes
    return FormatOneDecimal(Side * Side / BitsPerMegabyte);
}

}  // namespace pulsedisc
