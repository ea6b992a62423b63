/*
 * Turns artwork options into a one-line description, and checks whether a label can be engraved,
 * giving the first reason it cannot.
 */
#include "uArtworkOptions.h"

#include <cstddef>

#include "uNumberText.h"

namespace pulsedisc {

std::string ArtworkOptionsText(const TArtworkOptions& Options) {
    // Indexed by the enum's value, so the names' order must match TExportStyle's.
    std::string Text(ExportStyleNames[size_t(Options.Style)]);
    if (Options.Style == TExportStyle::Exact) {
        // Only a positive offset gets a "+" added; zero adds nothing.
        if (Options.EdgeOffsetMicrons != 0)
            Text += ", edge offset " + std::string(Options.EdgeOffsetMicrons > 0 ? "+" : "") +
                    FormatFixed(Options.EdgeOffsetMicrons, 1, 1) + " µm";
        if (Options.KerfMicrons != 0)
            Text += ", kerf " + FormatFixed(Options.KerfMicrons, 1, 1) + " µm";
        if (Options.Slotted)
            Text += ", slotted, rim " + FormatFixed(Options.RimMm, 1, 3) + " mm, hub ring " +
                    FormatFixed(Options.HubRingMm, 1, 3) + " mm, bridge " +
                    FormatFixed(Options.BridgeMm, 1, 3) + " mm";
    }
    if (Options.Mirror) Text += ", mirrored";
    return Text;
}

std::optional<std::string> LabelFault(std::string_view Label) {
    // Length is counted in bytes of the string.
    if (Label.size() > MaxLabelLength)
        return "the label has " + std::to_string(Label.size()) + " characters; at most " +
               std::to_string(MaxLabelLength) + " fit on the wheel";
    // A UTF-8 byte is above '~', or below ' ' where char is signed, so any non-ASCII character is
    // refused.
    for (const char C : Label)
        if (C < ' ' || C > '~')
            return std::string("the label must be letters, digits, punctuation and spaces "
                               "(printable ASCII)");
    // DXF readers take %% for a control code (%%d a degree sign), and not all
    // of them read its escape.
    if (Label.find("%%") != std::string_view::npos)
        return std::string("the label cannot hold %% (a control code in DXF text)");
    return std::nullopt;
}

}  // namespace pulsedisc
