// Input feedback and the commands that produce no output.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>

#include "frmHelp.h"
#include "frmMain.h"
#include "uDialogs.h"
#include "uManual.h"
#include "uNumberText.h"
#include "uUIHandler.h"

namespace pulsedisc {

namespace {

const QColor ErrorBackground(255, 0, 0);
const QColor ErrorText(255, 255, 255);

}  // namespace

QLineEdit* TMain::EditBox(int Box) const {
    switch (Box) {
        case ebNumTracks:
            return edNumTracksBox;
        case ebOD:
            return edODBox;
        case ebID:
            return edIDBox;
        case ebPixIn:
            return edPixInBox;
        default:
            return nullptr;
    }
}

void TMain::ShowErrorState(QLineEdit* Box) {
    QPalette Colours = Box->palette();
    Colours.setColor(QPalette::Base, ErrorBackground);
    Colours.setColor(QPalette::Text, ErrorText);
    Box->setPalette(Colours);
}

bool TMain::InErrorState(const QLineEdit* Box) const {
    return Box->palette().color(QPalette::Base) == ErrorBackground;
}

void TMain::EndErrorState(QLineEdit* Box) {
    if (!InErrorState(Box)) return;
    QPalette Colours = Box->palette();
    Colours.setColor(QPalette::Base, QApplication::palette(Box).color(QPalette::Base));
    Colours.setColor(QPalette::Text, Qt::black);
    Box->setPalette(Colours);
}

void TMain::SetEditBoxError(int Box, const std::string& Text) {
    QLineEdit* Edit = EditBox(Box);
    if (!Edit) return;
    const QString Message = QString::fromStdString(Text);
    // A second fault at a box still showing its message keeps the first text typed.
    const auto Known = FReplacedEntries.find(Edit);
    if (Known == FReplacedEntries.end() || Edit->text() != Known->second.Message)
        FReplacedEntries[Edit] = {Message, Edit->text()};
    else
        Known->second.Message = Message;
    ShowErrorState(Edit);
    Edit->setText(Message);
}

void TMain::EditBoxClick(QLineEdit* Box) {
    // The red background is the error state; only this click ends it.
    if (!InErrorState(Box)) return;
    EndErrorState(Box);
    Box->clear();
}

void TMain::TrackBoxClick(QLineEdit* Box) {
    // A track box keeps the user's entry through its error state.
    EndErrorState(Box);
}

void TMain::SetIDGreaterError() {
    Dialogs().ShowMessage(this, IDGreaterText);
}
void TMain::SetTooLargeError() {
    Dialogs().ShowMessage(this, TooLargeText);
}
void TMain::SetTooSmallError() {
    Dialogs().ShowMessage(this, TooSmallText);
}
void TMain::SetTrackDataError(const TTrackFault& Fault) {
    // The box at fault turns red with the entry left as typed, the caret on the
    // first wrong character of a custom string (or after a cell count), so that
    // one bad character in a long string is found without searching.
    if (Fault.Kind != TTrackFaultKind::NoWheelType && Fault.Track >= 1 &&
        Fault.Track <= MaxTracks) {
        QLineEdit* Box = TrackBox[Fault.Track];
        ShowErrorState(Box);
        const std::string Entry = Box->text().toStdString();
        const int Caret =
            Fault.Kind == TTrackFaultKind::NotABit
                ? int(QString::fromUtf8(Entry.data(),
                                        qsizetype(std::min(Fault.Offset, Entry.size())))
                          .size())
                : int(Box->text().size());
        Box->setFocus();
        Box->setCursorPosition(Caret);
    }
    // Which track and where, as the command line says it, under the message.
    Dialogs().ShowDetailedMessage(this, TrackDataText,
                                  QString::fromStdString(TrackFaultText(Fault)));
}

void TMain::SetTooManyCellsError(int Track) {
    Dialogs().ShowMessage(this, QString::fromStdString(TooManyCellsText(Track, WheelTypeIndex())));
}

QString TMain::BmpSizeText(int32_t PixelsPerInch, float OuterDiameter) {
    return QString::fromStdString(::pulsedisc::BmpSizeText(PixelsPerInch, OuterDiameter));
}

void TMain::ClearThumb() {
    WheelBitmapCurrent = false;
}

void TMain::EditBoxBMPSizeChange() {
    ClearThumb();
    const std::optional<float> OD = TextToFloat(edODBox->text().toStdString());
    const std::optional<int32_t> PixIn = TextToInt(edPixInBox->text().toStdString());
    if (!OD || !PixIn) {
        edBMPSizeBox->clear();
        return;
    }
    edBMPSizeBox->setText(BmpSizeText(*PixIn, *OD));
    // A new size gets a new image.
    WheelBitmap.reset();
    WheelBitmapCurrent = false;
}

// A reset of the rows and every click are steps of the history of their own.
void TMain::edNumTracksBoxChange() {
    ClearThumb();
    if (FUIHandler) FUIHandler->SetupTrackBoxes();
    // A count half typed (or a box emptied to retype it) sets nothing up.
    if (TextToInt(edNumTracksBox->text().toStdString())) EndEditStep();
}

void TMain::rgpWheelTypeClick() {
    ClearThumb();
    if (FUIHandler) FUIHandler->SetupTrackBoxes();
    DrawThumbnail(WheelTypeIndex());
    EndEditStep();
}

void TMain::CheckBoxClick() {
    ClearThumb();
    if (FUIHandler) FUIHandler->ApplyNoCodeBoxes();
    EndEditStep();
}

void TMain::rgpDirectionClick() {
    ClearThumb();
    EndEditStep();
}
void TMain::cbxNegImageClick() {
    ClearThumb();
    EndEditStep();
}
void TMain::btnValidateClick() {
    DrawPreview();
}

void TMain::DrawThumbnail(int WheelType) {
    // A type out of range (from an old settings file) shows no thumbnail.
    if (WheelType < 0 || WheelType >= int(WheelTypeNames.size())) return;
    const std::string_view Name = WheelTypeNames[size_t(WheelType)];
    const QImage Thumbnail(QStringLiteral(":/thumbnails/%1.bmp")
                               .arg(QString::fromLatin1(Name.data(), qsizetype(Name.size()))));
    if (Thumbnail.isNull()) return;
    ShowThumbPicture(Thumbnail);
}

void TMain::ShowThumbPicture(const QImage& Picture) {
    FThumbPicture = Picture;
    imgThumb->setPixmap(QPixmap::fromImage(Picture));
}

void TMain::mnuToolTipsClick() {
    const bool On = !ShowToolTips;
    mnuToolTips->setChecked(On);
    ShowToolTips = On ? 1 : 0;
    if (!On) QToolTip::hideText();
}

void TMain::mnuHelpClick() {
    // A help file of the original name beside the program is opened as it
    // always was; whatever opens it reports its own trouble.
    const QString HelpFile = AppFolder + QStringLiteral("PulsediscHelp.chm");
    if (QFileInfo::exists(HelpFile)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile));
        return;
    }
    const QString Manual = FindManual(QCoreApplication::applicationDirPath());
    if (Manual.isEmpty()) {
        Dialogs().ShowError(this, QStringLiteral("The manual cannot be found.  It was looked "
                                                 "for at:\n%1")
                                      .arg(ManualCandidates(QCoreApplication::applicationDirPath())
                                               .join(QLatin1Char('\n'))));
        return;
    }
    if (!HelpWindow) HelpWindow = new THelpWindow(this);
    HelpWindow->Open(QUrl::fromLocalFile(Manual));
}

void TMain::mnuExitClick() {
    close();
}

}  // namespace pulsedisc
