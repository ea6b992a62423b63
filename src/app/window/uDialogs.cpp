#include "uDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace pulsedisc {

namespace {

// A message box that tells a close without an answer from the No button: Qt
// itself would report the close as a click on the escape button.
class TConfirmBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent* Event) override { QDialog::closeEvent(Event); }
};

class TQtDialogs : public TDialogs {
public:
    void ShowMessage(QWidget* Parent, const QString& Text) override {
        QMessageBox Box(QMessageBox::NoIcon, QCoreApplication::applicationName(), Text,
                        QMessageBox::Ok, Parent);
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
        // The caller asks about an existing file itself.
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!Previous.isEmpty()) Dialog.selectFile(Previous);
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return Dialog.selectedFiles().first();
    }

    bool SetupPrinter(QWidget* Parent, QPrinter& Printer) override {
        QPrintDialog Dialog(&Printer, Parent);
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

    void RunDialog(QDialog& Dialog) override { Dialog.exec(); }
};

TDialogs* Replacement = nullptr;

}  // namespace

std::optional<QString> TDialogs::GetOpenFileName(QWidget*, const QString&, const QString&) {
    return std::nullopt;
}

void TDialogs::RunDialog(QDialog&) {}

TDialogs& Dialogs() {
    static TQtDialogs Real;
    return Replacement ? *Replacement : Real;
}

void SetDialogs(TDialogs* Dialogs) {
    Replacement = Dialogs;
}

}  // namespace pulsedisc
