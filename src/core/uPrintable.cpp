/*
 * Copies text for display byte by byte, turning each C0 control, DEL and two-byte C1 control into
 * a visible escape and leaving every other byte, UTF-8 included, as it is.
 */
#include "uPrintable.h"

#include <cstdio>

namespace pulsedisc {

namespace {

bool IsC1Control(unsigned char Lead, unsigned char Next) {
    return Lead == 0xc2 && Next >= 0x80 && Next <= 0x9f;  // U+0080 to U+009F in UTF-8
}

}  // namespace

std::string Printable(std::string_view Text) {
    std::string Shown;
    Shown.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const auto C = static_cast<unsigned char>(Text[i]);
        // At the last byte Next reads as zero, which IsC1Control rejects, so a lone 0xC2 at the
        // end is copied as it stands.
        const auto Next = static_cast<unsigned char>(i + 1 < Text.size() ? Text[i + 1] : '\0');
        char Escape[8];
        if (C == '\t') {
            Shown += "\\t";
        } else if (C == '\n') {
            Shown += "\\n";
        } else if (C == '\r') {
            Shown += "\\r";
        } else if (C == 0x1b) {
            Shown += "\\e";
        } else if (C < 0x20 || C == 0x7f) {
            std::snprintf(Escape, sizeof Escape, "\\x%02x", C);
            Shown += Escape;
        } else if (IsC1Control(C, Next)) {
            std::snprintf(Escape, sizeof Escape, "\\u%04x", Next);
            Shown += Escape;
            ++i;
        } else {
            Shown += Text[i];
        }
    }
    return Shown;
}

}  // namespace pulsedisc
