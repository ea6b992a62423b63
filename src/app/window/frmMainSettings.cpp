// Reading the settings into the window at start and writing them at close.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

#include "frmMain.h"
#include "uDialogs.h"
#include "uNumberText.h"
#include "uSettingsStore.h"

namespace pulsedisc {

namespace {

std::string ToStd(const QLineEdit* Box) {
    return Box->text().toStdString();
}

}  // namespace

void TMain::LoadSettings() {
    AppFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const TSettings S = TSettingsStore().Load();
    ShowToolTips = S.ToolTips;

    // Only a stored position moves the window; nothing checks it against the
    // screen, so a window stored off-screen opens there.
    if (S.Position) move(S.Position->Left, S.Position->Top);

    // Each value goes in like a change by the user, so the controls' handlers
    // run; the steps after the load settle the final state.
    const int OldWheelType = WheelTypeIndex();
    SetWheelTypeIndex(S.WheelType);
    if (WheelTypeIndex() != OldWheelType) rgpWheelTypeClick();
    edNumTracksBox->setText(QString::number(S.TrackCount));
    edODBox->setText(QString::fromStdString(FormatDiameter(S.OuterDiameter)));
    edIDBox->setText(QString::fromStdString(FormatDiameter(S.InnerDiameter)));
    edPixInBox->setText(QString::number(S.PixelsPerInch));
    // From the values, not the texts: a diameter shown rounded still estimates exactly.
    edBMPSizeBox->setText(BmpSizeText(S.PixelsPerInch, S.OuterDiameter));
    const int OldDirection = DirectionIndex();
    SetDirectionIndex(S.Direction);
    if (DirectionIndex() != OldDirection) rgpDirectionClick();
    if (cbxNegImage->isChecked() != (S.Negative != 0)) {
        cbxNegImage->setChecked(S.Negative != 0);
        cbxNegImageClick();
    }
    mnuToolTips->setChecked(ShowToolTips != 0);
}

void TMain::FormClose() {
    TSettings S;
    S.Position = TWindowPosition{pos().y(), pos().x()};
    S.WheelType = WheelTypeIndex();
    S.TrackCount = TrackCountFromText(ToStd(edNumTracksBox));
    S.OuterDiameter = OuterDiameterFromText(ToStd(edODBox));
    S.InnerDiameter = InnerDiameterFromText(ToStd(edIDBox));
    S.PixelsPerInch = PixelsPerInchFromText(ToStd(edPixInBox));
    S.Direction = DirectionIndex();
    S.Negative = cbxNegImage->isChecked() ? 1 : 0;
    S.ToolTips = ShowToolTips;  // as read, until the user switches tool tips
    // A settings file that cannot be written must not keep the user from
    // leaving; the entries are kept all the same, and one box tells of both.
    QStringList Failures;
    try {
        TSettingsStore().Save(S);
    } catch (...) {
        Failures << FailureText();
    }
    try {
        KeepDesign();
    } catch (...) {
        Failures << QStringLiteral("The entries could not be kept for the next session: %1")
                        .arg(FailureText());
    }
    if (!Failures.isEmpty()) Dialogs().ShowError(this, Failures.join(QLatin1Char('\n')));
}

}  // namespace pulsedisc
