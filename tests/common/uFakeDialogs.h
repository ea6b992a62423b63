// Answers the window's dialogs in tests and records what they were asked.
#pragma once

#include <deque>
#include <functional>
#include <QDialog>
#include <QList>
#include <QStringList>

#include "uDialogs.h"

class TFakeDialogs : public pulsedisc::TDialogs {
public:
    QStringList Messages;
    QStringList Errors;
    QStringList Questions;
    QStringList OfferedNames;  // the name each save dialog offered
    int SaveDialogs = 0;

    // What the next dialogs answer.
    std::optional<QString> SaveAnswer;  // nothing: cancelled
    pulsedisc::TConfirmResult ConfirmAnswer = pulsedisc::TConfirmResult::Yes;

    QStringList Details;              // the detail of each message, empty when it had none
    std::function<void()> OnMessage;  // run while a message is shown, when set
    void ShowMessage(QWidget* Parent, const QString& Text) override {
        ShowDetailedMessage(Parent, Text, QString());
    }
    void ShowDetailedMessage(QWidget*, const QString& Text, const QString& Detail) override {
        Messages << Text;
        Details << Detail;
        if (OnMessage) OnMessage();
    }
    void ShowError(QWidget*, const QString& Text) override { Errors << Text; }
    pulsedisc::TConfirmResult Confirm(QWidget*, const QString& Question) override {
        Questions << Question;
        return ConfirmAnswer;
    }
    std::optional<QString> GetSaveFileName(QWidget*, const QString& Filter,
                                           const QString& DefaultSuffix,
                                           const QString& Previous) override {
        ++SaveDialogs;
        LastFilter = Filter;
        LastSuffix = DefaultSuffix;
        OfferedNames << Previous;
        return SaveAnswer;
    }
    bool SetupPrinter(QWidget*, QPrinter&) override { return false; }
    std::optional<QString> GetOpenFileName(QWidget*, const QString& Filter,
                                           const QString& Previous) override {
        ++OpenDialogs;
        LastOpenFilter = Filter;
        OfferedOpenNames << Previous;
        return OpenAnswer;
    }
    // The Export Options dialog: what it answers next, and what it was asked.
    std::optional<pulsedisc::TExportChoice> ExportAnswer;  // nothing: cancelled
    QList<pulsedisc::TExportFormat> ExportFormats;         // the format of each dialog
    QList<pulsedisc::TExportChoice> OfferedExportChoices;  // the choice each offered
    std::optional<pulsedisc::TExportChoice> GetExportOptions(
        QWidget*, pulsedisc::TExportFormat Format,
        const pulsedisc::TExportChoice& Previous) override {
        ExportFormats << Format;
        OfferedExportChoices << Previous;
        return ExportAnswer;
    }
    // The Artwork Options dialog: what it answers next, and the options each offered.
    std::optional<pulsedisc::TArtworkOptions> ArtworkAnswer;  // nothing: cancelled
    QList<pulsedisc::TArtworkOptions> OfferedArtwork;
    std::optional<pulsedisc::TArtworkOptions> GetArtworkOptions(
        QWidget*, const pulsedisc::TArtworkOptions& Previous) override {
        OfferedArtwork << Previous;
        return ArtworkAnswer;
    }
    // The Single-Track Gray Code dialog: what it answers next, and the count
    // each one offered.
    std::optional<int> StgcAnswer;  // nothing: cancelled
    QList<int> OfferedSensors;
    std::optional<int> GetStgcSensors(QWidget*, int Previous) override {
        OfferedSensors << Previous;
        return StgcAnswer;
    }
    // The program's own windows are shown, handed to OnDialog (when set) to be
    // driven, and closed.
    void RunDialog(QDialog& Dialog) override {
        DialogTitles << Dialog.windowTitle();
        Dialog.show();
        if (OnDialog) OnDialog(Dialog);
        Dialog.close();
    }
    QStringList DialogTitles;
    std::function<void(QDialog&)> OnDialog;

    QString LastFilter;
    QString LastSuffix;
    // The open dialog: what it answers next, and what it was asked.
    std::optional<QString> OpenAnswer;  // nothing: cancelled
    int OpenDialogs = 0;
    QString LastOpenFilter;
    QStringList OfferedOpenNames;
};
