// Every modal dialog of the program goes through TDialogs, so that tests can
// answer them. The program uses TQtDialogs; a test installs its own.
#pragma once

#include <optional>
#include <QString>

#include "uExportFormats.h"

class QDialog;
class QPrinter;
class QWidget;

namespace pulsedisc {

// How the user left the confirmation box: only No stops the command.
enum class TConfirmResult {
    Yes,
    No,      // the No button or Escape
    Closed,  // the box was closed without an answer
};

// The options of an SVG, PDF or DXF export.
struct TExportChoice {
    TExportStyle Style = TExportStyle::Artwork;
    TPdfPage Page = TPdfPage::Fit;  // a PDF's
    bool operator==(const TExportChoice&) const = default;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // The plain message box with one OK button.
    virtual void ShowMessage(QWidget* Parent, const QString& Text) = 0;
    // The same box with Detail, which says more, as a line of its own under Text.
    // A replacement that does not answer it shows Text alone.
    virtual void ShowDetailedMessage(QWidget* Parent, const QString& Text, const QString& Detail);
    // A failure the program could not carry out (a file that cannot be written,
    // an image too large for memory, a print that failed).
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    // The confirmation box: title "Confirm", question icon, Yes (default) and No.
    virtual TConfirmResult Confirm(QWidget* Parent, const QString& Question) = 0;
    // The save dialog: returns the chosen file, or nothing when cancelled. The
    // dialog itself does not ask about an existing file.
    virtual std::optional<QString> GetSaveFileName(QWidget* Parent, const QString& Filter,
                                                   const QString& DefaultSuffix,
                                                   const QString& Previous) = 0;
    // The printer set-up dialog; its choice becomes the printer's. False when cancelled.
    virtual bool SetupPrinter(QWidget* Parent, QPrinter& Printer) = 0;
    // The open dialog: returns the chosen existing file, or nothing when
    // cancelled. Filter may list several, separated by ";;". A replacement that
    // does not answer it cancels.
    virtual std::optional<QString> GetOpenFileName(QWidget* Parent, const QString& Filter,
                                                   const QString& Previous);
    // The Export Options dialog (frmExportOptions) for a file of Format, an SVG,
    // PDF or DXF: Previous chosen at first; nothing when cancelled. A
    // replacement that does not answer it cancels.
    virtual std::optional<TExportChoice> GetExportOptions(QWidget* Parent, TExportFormat Format,
                                                          const TExportChoice& Previous);
    // The Artwork Options dialog (frmArtworkOptions): Previous shown at first;
    // the options chosen, or nothing when cancelled. A replacement that does
    // not answer it cancels.
    virtual std::optional<TArtworkOptions> GetArtworkOptions(QWidget* Parent,
                                                             const TArtworkOptions& Previous);
    // The Single-Track Gray Code dialog (frmStgc): Previous sensors (0 for
    // none) chosen at first; the count chosen, 0 for none, or nothing when
    // cancelled. A replacement that does not answer it cancels.
    virtual std::optional<int> GetStgcSensors(QWidget* Parent, int Previous);
    // One of the program's own windows (the wheel check), shown modal until
    // closed. A replacement that does not answer it shows nothing.
    virtual void RunDialog(QDialog& Dialog);
};

// The dialogs the program shows; tests replace them with SetDialogs.
TDialogs& Dialogs();
// Installs Replacement (not owned) in place of the real dialogs; nullptr restores them.
void SetDialogs(TDialogs* Replacement);

}  // namespace pulsedisc
