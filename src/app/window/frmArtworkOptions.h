// The Artwork Options dialog: the style every output draws the wheel in
// (preview, save, export, check and print), the exact style's edge offset and
// the kerf of its vector files, the slotted disc with its material, the
// minimum feature, the mirror (every output) and the label the vector files
// engrave. Shown through TDialogs::GetArtworkOptions, so
// that tests answer it.
#pragma once

#include <QDialog>

#include "uArtworkOptions.h"

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;

namespace pulsedisc {

class TRadioGroup;

class TArtworkOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Previous is shown at first.
    explicit TArtworkOptionsDialog(const TArtworkOptions& Previous, QWidget* Parent = nullptr);

    TRadioGroup* rgpStyle = nullptr;         // items in TExportStyle's order
    QDoubleSpinBox* edEdgeOffset = nullptr;  // micrometres; the exact style's only
    QDoubleSpinBox* edKerf = nullptr;        // micrometres; the exact style's only
    QCheckBox* cbSlotted = nullptr;          // the exact style's only
    QDoubleSpinBox* edRim = nullptr;         // millimetres; a slotted disc's only
    QDoubleSpinBox* edHubRing = nullptr;     // millimetres; a slotted disc's only
    QDoubleSpinBox* edBridge = nullptr;      // millimetres; a slotted disc's only
    QDoubleSpinBox* edMinFeature = nullptr;  // millimetres
    QCheckBox* cbxMirror = nullptr;          // every output left for right
    QLineEdit* edLabel = nullptr;            // printable ASCII, MaxLabelLength at most
    QDialogButtonBox* btnsOkCancel = nullptr;

    // The options the controls show: the artwork style has no offset, no kerf
    // and no slots; a disc without slots keeps the default material.
    TArtworkOptions Options() const;

private:
    void rgpStyleClick();
};

}  // namespace pulsedisc
