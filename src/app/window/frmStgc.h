// The Single-Track Gray Code dialog: how many sensors read track 1 of a custom
// wheel, with the positions and the resolution that count gives. Shown through
// TDialogs::GetStgcSensors, so that tests answer it.
#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace pulsedisc {

class TStgcDialog : public QDialog {
    Q_OBJECT
public:
    // Sensors (0 for none, or a count of the code table) is chosen at first.
    explicit TStgcDialog(int Sensors, QWidget* Parent = nullptr);

    QComboBox* cbxSensors = nullptr;  // "None", then "2 sensors" to "9 sensors"
    QLabel* lblResolution = nullptr;  // "30 positions, 12.00° each"
    QDialogButtonBox* btnsOkCancel = nullptr;

    // The count the dialog shows: 0 for none.
    int Sensors() const;

    // What the dialog says of Sensors sensors: "30 positions, 12.00° each".
    static QString ResolutionText(int Sensors);
};

}  // namespace pulsedisc
