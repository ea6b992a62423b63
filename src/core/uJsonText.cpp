#include "uJsonText.h"

namespace pulsedisc {

std::string JsonString(std::string_view Text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string Out = "\"";
    Out.reserve(Text.size() + 2);
    for (const char C : Text) {
        // B is compared unsigned because a signed char would make bytes from 0x80 negative and
        // escape the bytes of UTF-8 sequences.
        const auto B = static_cast<unsigned char>(C);
        switch (C) {
            case '"':
                Out += "\\\"";
                break;
            case '\\':
                Out += "\\\\";
                break;
            case '\n':
                Out += "\\n";
                break;
            case '\r':
                Out += "\\r";
                break;
            case '\t':
                Out += "\\t";
                break;
            default:
                if (B < 0x20 || B == 0x7F) {
                    Out += "\\u00";
                    Out += Hex[B >> 4];
                    Out += Hex[B & 15];
                } else {
                    Out += C;
                }
        }
    }
    return Out + "\"";
}

}  // namespace pulsedisc
