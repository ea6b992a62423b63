/*
 * Supplies the dialogs the window asks for through Dialogs(). Normally that is TQtDialogs, which
 * shows real Qt dialogs modally and turns their answers into optional values or a TConfirmResult;
 * otherwise it is whatever object SetDialogs last put in place. The base class's own
 * GetOpenFileName, GetExportOptions, GetArtworkOptions and GetStgcSensors return nothing, and its
 * RunDialog does nothing, so a replacement that keeps them behaves as if each of those dialogs
 * were cancelled.
 */
#include "uDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>

#include "frmArtworkOptions.h"
#include "frmExportOptions.h"
#include "frmStgc.h"

namespace pulsedisc {

namespace {

// A message box that tells a close without an answer from the No button: Qt
// itself would report the close as a click on the escape button.
class TConfirmBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // QMessageBox's own close handling is skipped, so a close by the title bar leaves
    // clickedButton empty instead of recording a click on the escape button.
    void closeEvent(QCloseEvent* Event) override { QDialog::closeEvent(Event); }
};

class TQtDialogs : public TDialogs {
public:
    void ShowMessage(QWidget* Parent, const QString& Text) override {
        QMessageBox Box(QMessageBox::NoIcon, QCoreApplication::applicationName(), Text,
                        QMessageBox::Ok, Parent);
        Box.exec();
    }

    void ShowDetailedMessage(QWidget* Parent, const QString& Text, const QString& Detail) override {
        QMessageBox Box(QMessageBox::NoIcon, QCoreApplication::applicationName(), Text,
                        QMessageBox::Ok, Parent);
        Box.setInformativeText(Detail);
        Box.exec();
    }

    void ShowError(QWidget* Parent, const QString& Text) override {
        QMessageBox Box(QMessageBox::Critical, QCoreApplication::applicationName(), Text,
                        QMessageBox::Ok, Parent);
        Box.exec();
    }

    TConfirmResult Confirm(QWidget* Parent, const QString& Question) override {
        TConfirmBox Box(QMessageBox::Question, QStringLiteral("Confirm"), Question,
                        QMessageBox::Yes | QMessageBox::No, Parent);
        Box.setDefaultButton(QMessageBox::Yes);
        // Esc still counts as No; only closing the window itself gives Closed.
        Box.setEscapeButton(QMessageBox::No);
        Box.exec();
        QAbstractButton* Answer = Box.clickedButton();
        if (Answer == Box.button(QMessageBox::Yes)) return TConfirmResult::Yes;
        if (Answer == Box.button(QMessageBox::No)) return TConfirmResult::No;
        return TConfirmResult::Closed;
    }

    std::optional<QString> GetSaveFileName(QWidget* Parent, const QString& Filter,
                                           const QString& DefaultSuffix,
                                           const QString& Previous) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        Dialog.setNameFilter(Filter);
        Dialog.setDefaultSuffix(DefaultSuffix);
        // With one filter there is no choice to follow, and the fixed DefaultSuffix stays.
        if (Dialog.nameFilters().size() > 1) FollowTheChosenFilter(Dialog, Previous);
        // The caller asks about an existing file itself.
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!Previous.isEmpty()) Dialog.selectFile(Previous);
        // A cancelled dialog, or an accepted one with no file, gives nothing.
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return Dialog.selectedFiles().first();
    }

    bool SetupPrinter(QWidget* Parent, QPrinter& Printer) override {
        QPrintDialog Dialog(&Printer, Parent);
        // The print dialog writes its settings straight into Printer; the caller learns only
        // whether it was accepted.
        return Dialog.exec() == QDialog::Accepted;
    }

    std::optional<QString> GetOpenFileName(QWidget* Parent, const QString& Filter,
                                           const QString& Previous) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::ExistingFile);
        Dialog.setNameFilter(Filter);
        if (!Previous.isEmpty()) Dialog.selectFile(Previous);
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return Dialog.selectedFiles().first();
    }

    std::optional<TExportChoice> GetExportOptions(QWidget* Parent, TExportFormat Format,
                                                  const TExportChoice& Previous) override {
        TExportOptions Dialog(Format, Previous, Parent);
        if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
        return Dialog.Choice();
    }

    std::optional<TArtworkOptions> GetArtworkOptions(QWidget* Parent,
                                                     const TArtworkOptions& Previous) override {
        TArtworkOptionsDialog Dialog(Previous, Parent);
        if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
        return Dialog.Options();
    }

    std::optional<int> GetStgcSensors(QWidget* Parent, int Previous) override {
        TStgcDialog Dialog(Previous, Parent);
        if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
        return Dialog.Sensors();
    }

    void RunDialog(QDialog& Dialog) override { Dialog.exec(); }

private:
    // The ending of a filter's first pattern: "png" of "PNG Image (*.png)".
    static QString FilterSuffix(const QString& Filter) {
        // Built once for all calls. It captures the word characters after the first "(*." of the
        // text, and a filter without that pattern gives an empty string.
        static const QRegularExpression Pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        return Pattern.match(Filter).captured(1);
    }
    // With several filters, a name typed without an ending gets the chosen
    // filter's, and the filter of the name offered is chosen at first.
    static void FollowTheChosenFilter(QFileDialog& Dialog, const QString& Previous) {
        // A Previous of "wheel.PNG" gives "PNG", which matches the filter with "*.png" regardless
        // of case, so that filter is selected and "png" becomes the default suffix. A name without
        // an ending matches nothing and leaves the dialog's own choice alone.
        const QString Suffix = QFileInfo(Previous).suffix();
        for (const QString& Filter : Dialog.nameFilters())
            if (!Suffix.isEmpty() &&
                FilterSuffix(Filter).compare(Suffix, Qt::CaseInsensitive) == 0) {
                Dialog.selectNameFilter(Filter);
                Dialog.setDefaultSuffix(FilterSuffix(Filter));
            }
        // The lambda holds the dialog by reference; the dialog is also the connection's context,
        // so the connection ends when the dialog is destroyed.
        QObject::connect(
            &Dialog, &QFileDialog::filterSelected, &Dialog,
            [&Dialog](const QString& Filter) { Dialog.setDefaultSuffix(FilterSuffix(Filter)); });
    }
};

// The object SetDialogs put in place, if any; while it is null, Dialogs() returns the real one.
TDialogs* Replacement = nullptr;

}  // namespace

// The default drops the detail and shows the text alone.
void TDialogs::ShowDetailedMessage(QWidget* Parent, const QString& Text, const QString&) {
    ShowMessage(Parent, Text);
}

std::optional<QString> TDialogs::GetOpenFileName(QWidget*, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<TExportChoice> TDialogs::GetExportOptions(QWidget*, TExportFormat,
                                                        const TExportChoice&) {
    return std::nullopt;
}

std::optional<TArtworkOptions> TDialogs::GetArtworkOptions(QWidget*, const TArtworkOptions&) {
    return std::nullopt;
}

std::optional<int> TDialogs::GetStgcSensors(QWidget*, int) {
    return std::nullopt;
}

void TDialogs::RunDialog(QDialog&) {}

TDialogs& Dialogs() {
    // Built on first use and kept to the end of the program, whether or not a replacement is set.
    static TQtDialogs Real;
    return Replacement ? *Replacement : Real;
}

void SetDialogs(TDialogs* Dialogs) {
    // The pointer is only stored, never deleted: the caller keeps the object alive while it is in
    // use, and passing null goes back to the real dialogs.
    Replacement = Dialogs;
}

}  // namespace pulsedisc
