// TMain: the program's one working window. The controls are public fields, the
// way a form designer publishes them, so that the other parts of the program
// (settings, printing, About box) and the tests reach them by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <string>

#include "uBitmap.h"
#include "uDesignHistory.h"
#include "uDialogs.h"
#include "uValidation.h"
#include "uWheelDesign.h"

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pulsedisc {

class THelpWindow;
class TRadioGroup;
class TUIHandler;

class TMain : public QMainWindow, public TValidationReport {
    Q_OBJECT
public:
    explicit TMain(QWidget* Parent = nullptr);
    ~TMain() override;

    // Design-time controls, in tab order.
    QLineEdit* edBMPSizeBox = nullptr;
    TRadioGroup* rgpWheelType = nullptr;
    QLineEdit* edNumTracksBox = nullptr;
    QLineEdit* edODBox = nullptr;
    QLineEdit* edIDBox = nullptr;
    QLineEdit* edPixInBox = nullptr;
    TRadioGroup* rgpDirection = nullptr;
    QCheckBox* cbxNegImage = nullptr;
    QPushButton* btnValidate = nullptr;
    QFrame* sbxThumb = nullptr;
    QLabel* imgThumb = nullptr;
    QLabel* OuterLbl = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* lblCodeTrack = nullptr;
    QLabel* lblIndexTrack = nullptr;
    // A short line after a save or an export: what was written, nothing to dismiss.
    QLabel* lblSaved = nullptr;
    // Under the preview: the style the wheel is drawn in, "Exact style, +20.0 µm".
    QLabel* lblStyle = nullptr;

    QMenu* File1 = nullptr;
    QAction* mnuOpenDesign = nullptr;
    QAction* mnuSaveDesign = nullptr;
    QAction* mnuSaveWheel = nullptr;
    QAction* mnuArtworkOptions = nullptr;  // "Artwork Options..."
    QAction* mnuExport = nullptr;
    QAction* mnuCheckWheel = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QMenu* Help1 = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuToolTips = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuStgc = nullptr;  // "Single-Track Gray Code..."

    // The track rows; row k edits track k (1 outermost).
    TTrackArray<QCheckBox*> NoCodeBox;
    TTrackArray<QLineEdit*> TrackBox;

    TWheelDesign WheelDesign;
    // The sensors that read track 1 as a single-track Gray code (0 for none):
    // no control shows them; the Single-Track Gray Code dialog and design
    // files set them, and choosing another wheel type takes them away.
    int32_t Sensors = 0;
    // The full-size image, when one is held.
    std::optional<TBitmap> WheelBitmap;
    bool WheelBitmapAllocated() const { return WheelBitmap.has_value(); }
    bool WheelBitmapCurrent = false;    // WheelBitmap matches the inputs as they stand
    QString AppFolder;                  // the program's folder, with a trailing "/"
    THelpWindow* HelpWindow = nullptr;  // the manual, once Help has opened it
    uint8_t ShowToolTips = 1;

    // The save dialog's filter and default suffix.
    static const QString BmpFilter;
    static const QString BmpSuffix;
    // The name the save dialog offers next: the one chosen last time.
    QString SaveFileName;
    // The design dialogs' filters and default suffix, and the name they offer
    // next: the design opened or saved last.
    static const QString DesignFilter;
    static const QString DesignOpenFilter;
    static const QString DesignSuffix;
    QString DesignFileName;
    // Export's filters (one a format, PNG first) and default suffix, the name
    // it offers next and the options chosen last for a vector file.
    static const QString ExportFilter;
    static const QString ExportSuffix;
    QString ExportFileName;
    TExportChoice ExportChoice;
    // The style and edge offset the wheel is drawn in for preview, save,
    // export, check and print, and the kerf of exact vector files: no entry box
    // shows them; the Artwork Options dialog and design files set them, and
    // they are kept with the entries (TWheelInputs::Artwork).
    TArtworkOptions ArtworkOptions;
    // The printer resolution the wheel check warns for, as set there last; 0 for none.
    int CheckPrinterDpi = 0;

    TUIHandler* UIHandler() const { return FUIHandler.get(); }

    // The choices by item index; -1 = none chosen. Setting them runs no handler.
    int WheelTypeIndex() const;
    void SetWheelTypeIndex(int Index);
    int DirectionIndex() const;
    void SetDirectionIndex(int Index);

    // The picture the thumbnail area shows (a wheel type's thumbnail or a preview).
    const QImage& ThumbPicture() const { return FThumbPicture; }

    // Start-up and shutdown.
    void FormCreate();
    void LoadSettings();
    void FormClose();
    void FormDestroy();
    // The entries are kept beside the settings when the window closes and
    // come back at the next start; a kept file that cannot be read is set aside.
    void RestoreKeptDesign();
    void KeepDesign();  // throws TError when the entries cannot be kept
    // Sets the window's outer height, frame included when the window system reports one.
    void SetOuterHeight(int Height);

    // Design files.
    void mnuOpenDesignClick();
    void mnuSaveDesignAsClick();
    // The entries as typed: a box whose text its error state replaced with the
    // message gives back what the user had typed.
    TWheelInputs TypedEntries() const;
    // Puts entries into the controls as the user would type them, in the order
    // the rows' rules need; the image is then out of date.
    void SetEntries(const TWheelInputs& Inputs);

    // Design history. Every change to the entries is a step Undo takes back,
    // the whole set of entries at once: a change the window makes by itself
    // (a reset of the rows, an opened or restored design) and the user's own
    // edits, one step for each box until the focus leaves it.
    // A change the window makes by itself: puts Inputs into the controls as one
    // step of the history; the image is then out of date.
    void ApplyEntries(const TWheelInputs& Inputs);
    // Ends the step in progress (the user's edit of a box, a click).
    void EndEditStep();
    const TDesignHistory& History() const { return FHistory; }
    void mnuUndoClick();
    void mnuRedoClick();

    // Pictures and files.
    bool DrawPreview();
    bool mnuGenerateWheelClick();
    void mnuSaveWheelAsClick();
    void mnuExportClick();
    // Artwork Options...: asks for the style, edge offset and kerf, and takes
    // them as one step of the design history; the image is then out of date.
    void mnuArtworkOptionsClick();
    // The caption under the preview, from ArtworkOptions.
    void ShowStyleCaption();
    void mnuCheckWheelClick();
    void mnuPrintClick();
    void mnuAboutClick();
    // Single-Track Gray Code...: asks for the sensors, then makes track 1 of a
    // custom wheel their code (SetStgcSensors).
    void mnuStgcClick();
    // Sets k sensors (0 for none) and, for k of the code table, makes the
    // wheel custom (one track, when it was another type) with track 1 typed as
    // the code, as the user would type it, as one step of the design history:
    // the image is then out of date.
    void SetStgcSensors(int k);

    // Validation faults.
    void SetEditBoxError(int Box, const std::string& Text) override;
    void SetIDGreaterError() override;
    void SetTooLargeError() override;
    void SetTooSmallError() override;
    void SetTrackDataError(const TTrackFault& Fault) override;
    void SetTooManyCellsError(int Track) override;

    // Input feedback and commands.
    static QString BmpSizeText(int32_t PixelsPerInch, float OuterDiameter);
    void ClearThumb();
    void DrawThumbnail(int WheelType);
    void EditBoxClick(QLineEdit* Box);
    void TrackBoxClick(QLineEdit* Box);
    // The red error state of an entry or track box; ending it leaves the text.
    bool InErrorState(const QLineEdit* Box) const;
    void EndErrorState(QLineEdit* Box);
    void EditBoxBMPSizeChange();
    void edNumTracksBoxChange();
    void rgpWheelTypeClick();
    void CheckBoxClick();
    void rgpDirectionClick();
    void cbxNegImageClick();
    void btnValidateClick();
    void mnuToolTipsClick();
    void mnuHelpClick();
    void mnuExitClick();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // How an edit box takes keys and clicks.
    enum class TBoxKind {
        NumberEntry,   // integer filter, error state cleared by a click
        FloatEntry,    // float filter, error state cleared by a click
        TrackEntry,    // integer filter
        SizeEstimate,  // read-only
    };

    void CreateControls();
    void CreateMenu();
    void CreateRows();
    void SetTabOrder();
    QLineEdit* NewEditBox(int Left, int Top, const QString& Hint, TBoxKind Kind);
    QLabel* NewLabel(int Left, int Top, const QString& Caption);
    void SetHint(QWidget* Control, const QString& Hint);
    QLineEdit* EditBox(int Box) const;
    // The keys the window takes before the focused control; true when one ran a command.
    bool FormKeyDown(const QKeyEvent& Event);
    bool FilterKey(TBoxKind Kind, const QKeyEvent& Event);
    QString PastedText(const QLineEdit* Box, TBoxKind Kind, const QString& Text) const;
    void PasteInto(QLineEdit* Box, TBoxKind Kind);
    void ShowBoxMenu(QLineEdit* Box, TBoxKind Kind, const QPoint& Where);
    bool IsMenuShortcut(const QKeyEvent& Event) const;
    void ShowThumbPicture(const QImage& Picture);
    void ShowErrorState(QLineEdit* Box);
    // The save dialog, the name remembered for the next one, and the question
    // before an existing file is replaced: the file to write, or nothing.
    // CheckName, when given, throws for a name that cannot be written at all,
    // before anyone is asked about replacing it; What names the command for
    // the message.
    using TNameCheck = std::function<void(const QString&)>;
    std::optional<QString> ChooseFileToWrite(const QString& Filter, const QString& Suffix,
                                             QString& Remembered, const TNameCheck& CheckName = {},
                                             const char* What = nullptr);
    // A file name as the file system spells it.
    static std::filesystem::path LocalPath(const QString& Path);
    // The failure being handled, in words: a TError's message as it stands.
    // Called inside a catch block; every failure the window shows is worded here.
    static QString FailureText();
    // Shows "What: why" for the failure being handled (inside a catch block).
    void ReportFailure(const char* What);
    // Says in lblSaved that Path was written; Facts, when given, follow its name.
    void ConfirmSaved(const QString& Path, const QString& Facts = {});
    // Names, in a message, the tracks of the design with a feature narrower
    // than Artwork's minimum feature; nothing when there is none.
    void WarnOfNarrowFeatures(const TArtworkOptions& Artwork);
    // "2400 x 2400, 1200 ppi": the full-size image as written.
    QString ImageFacts() const;
    // Puts a step of the history back into the controls.
    void RestoreStep(const TWheelInputs& Step);
    void UpdateEditMenu();

    QWidget* FClient = nullptr;
    // Per entry box in the error state: the message shown and the text it replaced.
    struct TReplacedEntry {
        QString Message;
        QString Typed;
    };
    std::map<const QLineEdit*, TReplacedEntry> FReplacedEntries;
    std::map<const QObject*, TBoxKind> FBoxKinds;
    std::unique_ptr<TUIHandler> FUIHandler;
    QImage FThumbPicture;
    int FOuterHeight = 0;
    TDesignHistory FHistory;
    bool FHistoryOn = false;        // the window is set up and its steps count
    bool FApplyingEntries = false;  // controls being set as one step: no steps inside
};

}  // namespace pulsedisc
