/*
 * Builds the dialog that picks how many sensors read the Single-Track Gray Code. It holds a combo
 * box with "None" and one entry per row of the code table, and each entry carries its head count
 * as item data. A label restates the chosen count as positions and degrees. Sensors() reads the
 * count back from the item data, and ResolutionText works out the label text from the code table
 * alone.
 */
#include "frmStgc.h"

#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "uNumberText.h"
#include "uStgcCodes.h"

namespace pulsedisc {

TStgcDialog::TStgcDialog(int Sensors, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Single-Track Gray Code"));
    auto* Layout = new QVBoxLayout(this);
    auto* Intro = new QLabel(
        QStringLiteral("Track 1 of a custom wheel holds one code that several identical "
                       "sensors read at fixed angles: an absolute position from one track. "
                       "The other tracks stay free."),
        this);
    Intro->setWordWrap(true);
    Layout->addWidget(Intro);
    auto* Form = new QFormLayout;
    cbxSensors = new QComboBox(this);
    cbxSensors->addItem(QStringLiteral("None"), 0);
    for (const TStgcCode& Code : StgcCodes())
        cbxSensors->addItem(QStringLiteral("%1 sensors").arg(Code.Heads), Code.Heads);
    lblResolution = new QLabel(this);
    Form->addRow(QStringLiteral("&Sensors:"), cbxSensors);
    Form->addRow(QStringLiteral("Resolution:"), lblResolution);
    Layout->addLayout(Form);
    btnsOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Layout->addWidget(btnsOkCancel);
    connect(btnsOkCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnsOkCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbxSensors, &QComboBox::currentIndexChanged, this,
            [this] { lblResolution->setText(ResolutionText(this->Sensors())); });
    // A count not in the table makes findData return -1, which max turns into row 0, "None".
    cbxSensors->setCurrentIndex(std::max(cbxSensors->findData(Sensors), 0));
    // Set here as well, because when row 0 was already current no index change is signalled.
    lblResolution->setText(ResolutionText(this->Sensors()));
}

int TStgcDialog::Sensors() const {
    return cbxSensors->currentData().toInt();
}

QString TStgcDialog::ResolutionText(int Sensors) {
    const TStgcCode* Code = StgcCodeFor(Sensors);
    // Reached for 0 and for any count the table lacks.
    if (Code == nullptr) return QStringLiteral("no sensors: track 1 is left as it is");
    // Degrees per position divide the full turn: 30 positions give 360 / 30 = 12, shown as
    // "12.00".
    return QStringLiteral("%1 positions, %2° each")
        .arg(Code->Positions())
        .arg(QString::fromStdString(FormatFixed(360.0 / Code->Positions(), 2, 2)));
}

}  // namespace pulsedisc
