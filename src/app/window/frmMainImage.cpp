// The preview, the full-size image and saving it as a BMP file.
#include <exception>
#include <new>
#include <QFile>
#include <QFileInfo>

#include "frmMain.h"
#include "uBmpFile.h"
#include "uBusyCursor.h"
#include "uDialogs.h"
#include "uDrawWheel.h"
#include "uMonoImage.h"
#include "uUIHandler.h"

namespace pulsedisc {

void TMain::ReportFailure(const char* What) {
    // Called inside a catch block: names what failed and why.
    QString Reason;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        Reason = QStringLiteral("Not enough memory.");
    } catch (const std::exception& Error) {
        Reason = QString::fromStdString(Error.what());
    } catch (...) {
        Reason = QStringLiteral("Unknown error.");
    }
    Dialogs().ShowError(this, QStringLiteral("%1: %2").arg(QString::fromLatin1(What), Reason));
}

bool TMain::DrawPreview() {
    try {
        if (!FUIHandler || !FUIHandler->ValidateInputs()) return false;
        ShowThumbPicture(MonoImage(DrawPreviewImage(WheelDesign)));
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
        DrawFullSizeImage(WheelDesign, *WheelBitmap);
        WheelBitmapCurrent = true;
    } catch (...) {
        ReportFailure("The image could not be drawn");
        return false;
    }
    return true;
}

bool TMain::ConfirmReplace(const QString& Path) {
    if (!QFileInfo::exists(Path)) return true;
    const QString Question = QStringLiteral("%1 already exists.  Do you wish to overwrite it?")
                                 .arg(QFileInfo(Path).fileName());
    return Dialogs().Confirm(this, Question) != TConfirmResult::No;
}

void TMain::mnuSaveWheelAsClick() {
    if (!DrawPreview()) return;
    // The image is drawn before the file name is asked for.
    if (!WheelBitmapCurrent && !mnuGenerateWheelClick()) return;

    const std::optional<QString> Chosen =
        Dialogs().GetSaveFileName(this, BmpFilter, BmpSuffix, SaveFileName);
    if (!Chosen) return;
    SaveFileName = *Chosen;

    if (!ConfirmReplace(*Chosen)) return;

    try {
        TBusyCursor Busy;
        WriteBmpFile(*WheelBitmap, std::filesystem::path(QFile::encodeName(*Chosen).toStdString()));
        // The next save or print draws the image again.
        WheelBitmapCurrent = false;
    } catch (...) {
        ReportFailure("The file could not be written");
    }
}

}  // namespace pulsedisc
