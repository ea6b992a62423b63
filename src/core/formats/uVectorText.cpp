/*
 * Numbers for the stream and for CompactNumber go through one helper, FormatCompact, so both give
 * the same text. Text gathers in FText and reaches the file in Flush.
 */
#include "uVectorText.h"

#include <charconv>
#include <cmath>

namespace pulsedisc {

namespace {

// Writes Value into Buffer (at least 64 bytes) and returns the length.
std::size_t FormatCompact(char* Buffer, double Value, int Decimals) {
    if (!std::isfinite(Value)) Value = 0;  // nothing drawable is infinite; keep the file valid
    const auto [End, Error] =
        std::to_chars(Buffer, Buffer + 64, Value, std::chars_format::fixed, Decimals);
    // to_chars fails when the fixed text would not fit in 64 bytes, as with 1e300. The number is
    // then written as "0".
    if (Error != std::errc()) {
        Buffer[0] = '0';
        return 1;
    }
    // The trailing zeros are trimmed: with 4 decimals, 1.5000 becomes "1.5" and 2.0000 becomes
    // "2".
    char* Last = End;
    if (Decimals > 0) {
        while (Last[-1] == '0')
            --Last;
        if (Last[-1] == '.') --Last;
    }
    std::size_t Length = std::size_t(Last - Buffer);
    // With 4 decimals, -0.00001 formats as -0.0000, trims to "-0", and is written as "0".
    if (Length == 2 && Buffer[0] == '-' && Buffer[1] == '0') {
        Buffer[0] = '0';
        Length = 1;
    }
    return Length;
}

}  // namespace

TVectorText& TVectorText::Number(double Value, int Decimals) {
    char Buffer[64];
    return *this << std::string_view(Buffer, FormatCompact(Buffer, Value, Decimals));
}

TVectorText& TVectorText::Integer(long long Value) {
    char Buffer[32];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return *this << std::string_view(Buffer, std::size_t(Result.ptr - Buffer));
}

void TVectorText::Flush() {
    // The buffer is cleared after each write, so text is never handed to the file twice.
    if (!FText.empty()) FFile.Write(FText.data(), FText.size());
    FText.clear();
}

std::string CompactNumber(double Value, int Decimals) {
    char Buffer[64];
    return std::string(Buffer, FormatCompact(Buffer, Value, Decimals));
}

}  // namespace pulsedisc
