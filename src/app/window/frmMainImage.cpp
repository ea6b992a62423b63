// The preview, the full-size image and saving it as a BMP file.
#include <exception>
#include <new>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "frmMain.h"
#include "uBmpFile.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uDrawWheel.h"
#include "uExactGeometry.h"
#include "uMonoImage.h"
#include "uUIHandler.h"

namespace pulsedisc {

QString TMain::FailureText() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Not enough memory.");
    } catch (const std::exception& Error) {
        // A TError's message is fit to show as it stands.
        return QString::fromStdString(Error.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

void TMain::ReportFailure(const char* What) {
    Dialogs().ShowError(this,
                        QStringLiteral("%1: %2").arg(QString::fromLatin1(What), FailureText()));
}

bool TMain::DrawPreview() {
    try {
        if (!FUIHandler || !FUIHandler->ValidateInputs()) return false;
        // An edge offset that closes cells of these entries is said here, before
        // anything is drawn, saved or printed.
        CheckEdgeOffset(WheelDesign, ArtworkOptions);
        ShowThumbPicture(MonoImage(DrawPreviewImage(WheelDesign, ArtworkOptions)));
    } catch (...) {
        ReportFailure("The preview could not be drawn");
        return false;
    }
    return true;
}

bool TMain::mnuGenerateWheelClick() {
    try {
        if (!FUIHandler || !FUIHandler->ValidateInputs()) return false;
        // An image of the same size is drawn again on the same memory.
        if (!WheelBitmap) WheelBitmap.emplace();
        TBusyCursor Busy;
        DrawFullSizeImage(WheelDesign, ArtworkOptions, *WheelBitmap);
        WheelBitmapCurrent = true;
    } catch (...) {
        ReportFailure("The image could not be drawn");
        return false;
    }
    return true;
}

void TMain::ConfirmSaved(const QString& Path, const QString& Facts) {
    QString Text = QStringLiteral("Saved %1").arg(QFileInfo(Path).fileName());
    if (!Facts.isEmpty()) Text += QStringLiteral(", ") + Facts;
    lblSaved->setText(Text);
}

QString TMain::ImageFacts() const {
    if (!WheelBitmap) return {};
    return QStringLiteral("%1 x %2, %3 ppi")
        .arg(WheelBitmap->Width())
        .arg(WheelBitmap->Height())
        .arg(WheelDesign.PixelsPerInch);
}

std::filesystem::path TMain::LocalPath(const QString& Path) {
    return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

std::optional<QString> TMain::ChooseFileToWrite(const QString& Filter, const QString& Suffix,
                                                QString& Remembered, const TNameCheck& CheckName,
                                                const char* What) {
    const std::optional<QString> Chosen =
        Dialogs().GetSaveFileName(this, Filter, Suffix, Remembered);
    if (!Chosen) return std::nullopt;
    Remembered = *Chosen;
    if (CheckName) {
        try {
            CheckName(*Chosen);
        } catch (...) {
            ReportFailure(What);
            return std::nullopt;
        }
    }
    if (QFileInfo::exists(*Chosen)) {
        const QString Question = QStringLiteral("%1 already exists.  Do you wish to overwrite it?")
                                     .arg(QFileInfo(*Chosen).fileName());
        if (Dialogs().Confirm(this, Question) == TConfirmResult::No) return std::nullopt;
    }
    return Chosen;
}

void TMain::mnuSaveWheelAsClick() {
    if (!DrawPreview()) return;
    // The image is drawn before the file name is asked for.
    if (!WheelBitmapCurrent && !mnuGenerateWheelClick()) return;

    const std::optional<QString> Chosen = ChooseFileToWrite(BmpFilter, BmpSuffix, SaveFileName);
    if (!Chosen) return;

    try {
        TBusyCursor Busy;
        WriteBmpFile(*WheelBitmap, LocalPath(*Chosen));
        ConfirmSaved(*Chosen, ImageFacts());
        // The next save or print draws the image again.
        WheelBitmapCurrent = false;
    } catch (...) {
        ReportFailure("The file could not be written");
    }
}

}  // namespace pulsedisc
