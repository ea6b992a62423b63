#include "uArtworkOptions.h"

#include <cstddef>

#include "uNumberText.h"

namespace pulsedisc {

std::string ArtworkOptionsText(const TArtworkOptions& Options) {
    std::string Text(ExportStyleNames[size_t(Options.Style)]);
    if (Options.Style != TExportStyle::Exact) return Text;  // takes no offset
    if (Options.EdgeOffsetMicrons != 0)
        Text += ", edge offset " + std::string(Options.EdgeOffsetMicrons > 0 ? "+" : "") +
                FormatFixed(Options.EdgeOffsetMicrons, 1, 1) + " µm";
    if (Options.KerfMicrons != 0)
        Text += ", kerf " + FormatFixed(Options.KerfMicrons, 1, 1) + " µm";
    if (Options.Slotted)
        Text += ", slotted, rim " + FormatFixed(Options.RimMm, 1, 3) + " mm, hub ring " +
                FormatFixed(Options.HubRingMm, 1, 3) + " mm, bridge " +
                FormatFixed(Options.BridgeMm, 1, 3) + " mm";
    return Text;
}

}  // namespace pulsedisc
