// Artwork Options...: the style every output draws the wheel in, the exact
// style's edge offset and the kerf of its vector files, kept with the entries.
#include <QLabel>

#include "frmMain.h"
#include "uDialogs.h"
#include "uNumberText.h"

namespace pulsedisc {

void TMain::mnuArtworkOptionsClick() {
    const std::optional<TArtworkOptions> Chosen = Dialogs().GetArtworkOptions(this, ArtworkOptions);
    if (!Chosen || *Chosen == ArtworkOptions) return;
    TWheelInputs Inputs = TypedEntries();
    Inputs.Artwork = *Chosen;
    ApplyEntries(Inputs);  // one step of the design history
}

void TMain::ShowStyleCaption() {
    // Short enough for the preview's width; the whole of it as the hint.
    const TArtworkOptions& A = ArtworkOptions;
    QString Text = A.Style == TExportStyle::Exact ? QStringLiteral("Exact style")
                                                  : QStringLiteral("Artwork style");
    if (A.EdgeOffsetMicrons != 0)
        Text += QStringLiteral(", %1%2 µm")
                    .arg(A.EdgeOffsetMicrons > 0 ? QStringLiteral("+") : QString())
                    .arg(QString::fromStdString(FormatFixed(A.EdgeOffsetMicrons, 1, 1)));
    if (A.Slotted) Text += QStringLiteral(", slotted");
    if (A.Mirror) Text += QStringLiteral(", mirrored");
    lblStyle->setText(Text);
    lblStyle->setToolTip(QStringLiteral("Preview, save, export, check and print draw the wheel "
                                        "in this style (%1); File > Artwork Options... sets it.")
                             .arg(QString::fromStdString(ArtworkOptionsText(A))));
}

}  // namespace pulsedisc
