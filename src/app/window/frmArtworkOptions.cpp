/*
 * Builds the Artwork Options dialog from earlier options and reads the edited ones back. The
 * constructor lays out the style group over a form of spin boxes, ticks and the label line, each
 * starting from Previous, and connects both the style group and the slotted tick to rgpStyleClick.
 * That handler enables the edge offset, the kerf and the slotted tick only for the exact style,
 * and the rim, hub ring and bridge only for a slotted exact disc. Options reads back only the
 * values those rules leave enabled, plus the mirror, the label and the minimum feature.
 */
#include "frmArtworkOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLocale>
#include <QVBoxLayout>

#include "uRadioGroup.h"

namespace pulsedisc {

namespace {

constexpr int ItemHeight = 24;
constexpr int GroupMinWidth = 380;

// Micrometres to a tenth, with "." whatever the system's locale.
QDoubleSpinBox* NewMicrons(double Min, double Max, double Value, QWidget* Parent) {
    auto* Box = new QDoubleSpinBox(Parent);
    Box->setLocale(QLocale::c());
    Box->setDecimals(1);
    // Range and decimals are set before setValue because a new QDoubleSpinBox allows only 0 to
    // 99.99, and setValue clamps and rounds to the settings in force: 12.34 shows as 12.3, and a
    // value beyond Max shows as Max.
    Box->setRange(Min, Max);
    Box->setSingleStep(1.0);
    Box->setSuffix(QStringLiteral(" µm"));
    Box->setValue(Value);
    return Box;
}

// Millimetres to a hundredth, likewise.
QDoubleSpinBox* NewMillimetres(double Max, double Value, const QString& Tip, QWidget* Parent) {
    auto* Box = new QDoubleSpinBox(Parent);
    Box->setLocale(QLocale::c());
    // Two decimals and a step of 0.1: the arrows move by a tenth of a millimetre, while typing
    // allows a hundredth.
    Box->setDecimals(2);
    Box->setRange(0, Max);
    Box->setSingleStep(0.1);
    Box->setSuffix(QStringLiteral(" mm"));
    Box->setValue(Value);
    Box->setToolTip(Tip);
    return Box;
}

}  // namespace

TArtworkOptionsDialog::TArtworkOptionsDialog(const TArtworkOptions& Previous, QWidget* Parent)
    : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Artwork Options"));
    auto* Layout = new QVBoxLayout(this);
    // The items follow TExportStyle's order, so the enum and the item index convert into each
    // other directly.
    rgpStyle = new TRadioGroup(
        QStringLiteral("Style"),
        {QStringLiteral("Artwork: as the window draws it, pen strokes included"),
         QStringLiteral("Exact: each filled cell its exact shape, the duty cycle as designed")},
        this);
    rgpStyle->FitToItems(GroupMinWidth, ItemHeight);
    rgpStyle->SetItemIndex(int(Previous.Style));
    Layout->addWidget(rgpStyle);

    auto* Form = new QFormLayout;
    // The range is symmetric because negative offsets move the edges inward.
    edEdgeOffset =
        NewMicrons(-MaxEdgeOffsetMicrons, MaxEdgeOffsetMicrons, Previous.EdgeOffsetMicrons, this);
    edEdgeOffset->setToolTip(
        QStringLiteral("Moves both edges of every run of filled cells outward (negative: "
                       "inward), square to the edge, to make up for a process that grows or "
                       "shrinks them."));
    edKerf = NewMicrons(0, MaxKerfMicrons, Previous.KerfMicrons, this);
    edKerf->setToolTip(
        QStringLiteral("SVG, PDF and DXF: the width the laser cuts away. The outer circle "
                       "moves out and the hub hole in by half of it."));
    // The & marks the letter that becomes the row's keyboard shortcut.
    Form->addRow(QStringLiteral("&Edge offset:"), edEdgeOffset);
    Form->addRow(QStringLiteral("&Kerf (SVG, PDF, DXF):"), edKerf);
    cbSlotted = new QCheckBox(QStringLiteral("&Slotted disc: cut from sheet, slots where the "
                                             "light passes"),
                              this);
    cbSlotted->setChecked(Previous.Slotted);
    cbSlotted->setToolTip(
        QStringLiteral("Each run of clear cells (filled on a negative) becomes a slot, with a "
                       "rim, a hub ring and bridges between tracks kept solid so that the "
                       "disc is one piece. Images show the part black, the slots clear."));
    Form->addRow(cbSlotted);
    edRim = NewMillimetres(MaxSlotMaterialMm, Previous.RimMm,
                           QStringLiteral("Solid rim inside the outer circle, outside the slots "
                                          "of track 1."),
                           this);
    edHubRing = NewMillimetres(MaxSlotMaterialMm, Previous.HubRingMm,
                               QStringLiteral("Ring of material round the hub hole."), this);
    edBridge = NewMillimetres(MaxSlotMaterialMm, Previous.BridgeMm,
                              QStringLiteral("Material between the slots of neighbouring "
                                             "tracks."),
                              this);
    edMinFeature = NewMillimetres(
        MaxMinFeatureMm, Previous.MinFeatureMm,
        QStringLiteral("The narrowest slot or material your workshop makes: a slotted disc "
                       "with anything narrower is refused."),
        this);
    Form->addRow(QStringLiteral("&Rim:"), edRim);
    Form->addRow(QStringLiteral("&Hub ring:"), edHubRing);
    Form->addRow(QStringLiteral("&Bridge:"), edBridge);
    Form->addRow(QStringLiteral("&Minimum feature:"), edMinFeature);
    cbxMirror = new QCheckBox(QStringLiteral("M&irror: left for right, for the emulsion side"),
                              this);
    cbxMirror->setChecked(Previous.Mirror);
    cbxMirror->setToolTip(QStringLiteral(
        "Every output drawn mirror-image, so that film printed on its emulsion side reads "
        "the right way round through the base."));
    edLabel = new QLineEdit(QString::fromStdString(Previous.Label), this);
    // The validator below admits only the characters from space to tilde, each one byte in
    // toStdString, so MaxLabelLength characters are also MaxLabelLength bytes.
    edLabel->setMaxLength(int(MaxLabelLength));
    // What every vector format writes alike; LabelFault's rule.
    edLabel->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[ -~]*")), edLabel));
    edLabel->setToolTip(
        QStringLiteral("SVG, PDF and DXF: text engraved below the hub, on the marks layer."));
    // An empty label puts the mirror tick in the field column, under the spin boxes.
    Form->addRow(QString(), cbxMirror);
    Form->addRow(QStringLiteral("&Label (SVG, PDF, DXF):"), edLabel);
    Layout->addLayout(Form);

    btnsOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Layout->addWidget(btnsOkCancel);
    connect(btnsOkCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnsOkCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The slotted tick drives the same handler because it also decides whether the material boxes
    // are enabled.
    connect(rgpStyle, &TRadioGroup::Clicked, this, &TArtworkOptionsDialog::rgpStyleClick);
    connect(cbSlotted, &QCheckBox::toggled, this, &TArtworkOptionsDialog::rgpStyleClick);
    // Called once so that the enabled controls match the starting values before the dialog is
    // shown.
    rgpStyleClick();
}

void TArtworkOptionsDialog::rgpStyleClick() {
    // The artwork's pen sets its edges: the offsets are the exact style's.
    const bool Exact = rgpStyle->ItemIndex() == int(TExportStyle::Exact);
    edEdgeOffset->setEnabled(Exact);
    edKerf->setEnabled(Exact);
    cbSlotted->setEnabled(Exact);
    // A slotted tick left set while the artwork style is chosen is itself disabled, and it keeps
    // the material boxes off.
    const bool Slotted = Exact && cbSlotted->isChecked();
    for (QDoubleSpinBox* Box : {edRim, edHubRing, edBridge})
        Box->setEnabled(Slotted);
}

TArtworkOptions TArtworkOptionsDialog::Options() const {
    TArtworkOptions Options;
    // Example: the artwork style with the slotted tick set skips both blocks below, so the offset,
    // the kerf, Slotted and the materials keep TArtworkOptions' defaults, whatever the disabled
    // boxes show.
    Options.Style = TExportStyle(rgpStyle->ItemIndex());
    Options.Mirror = cbxMirror->isChecked();
    Options.Label = edLabel->text().toStdString();
    if (Options.Style == TExportStyle::Exact) {
        Options.EdgeOffsetMicrons = edEdgeOffset->value();
        Options.KerfMicrons = edKerf->value();
        Options.Slotted = cbSlotted->isChecked();
    }
    if (Options.Slotted) {
        Options.RimMm = edRim->value();
        Options.HubRingMm = edHubRing->value();
        Options.BridgeMm = edBridge->value();
    }
    // Read under every style, since rgpStyleClick never disables this box.
    Options.MinFeatureMm = edMinFeature->value();
    return Options;
}

}  // namespace pulsedisc
