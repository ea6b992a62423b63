/*
 * Builds the main window's controls at fixed positions, its menus and shortcuts, and the track
 * rows, then starts it up in the order FormCreate lays down. Entry and track boxes are recorded
 * with their kind in FBoxKinds, and the window filters every application event from construction
 * until destruction. The history of entries is reset only after the settings, the row setup and
 * the thumbnail are in place. Only after that does focus leaving a control end an edit step.
 * Height is kept as an outer height, and moveEvent refits it once the window system reports the
 * frame.
 */
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "uFonts.h"
#include "uRadioGroup.h"
#include "uTrackPatterns.h"
#include "uUIHandler.h"

namespace pulsedisc {

namespace {

// The window's fixed width and the client area's minimum size; SetOuterHeight fixes the width to
// this value.
constexpr int ClientWidth = 794;
constexpr int ClientHeight = 528;
// An outer height, frame included, not a client height.
constexpr int StartOuterHeight = 600;
constexpr int HintHidePause = 9000;  // milliseconds a tool tip stays up
// The label sits inside the 148 px frame at offset 2, so 2 + 144 + 2 fills it.
constexpr int ThumbSide = 144;
// Room for a pasted track string of the longest pattern, and then some.
constexpr int TrackBoxMaxLength = MaxTrackCells + 1000;

}  // namespace

const QString TMain::BmpFilter = QStringLiteral("Bitmap Files (*.bmp)");
const QString TMain::BmpSuffix = QStringLiteral("bmp");
// One format per ";;" entry, with PNG first to agree with ExportSuffix.
const QString TMain::ExportFilter = QStringLiteral(
    "PNG Image (*.png);;SVG Drawing (*.svg);;PDF Document (*.pdf);;DXF Drawing (*.dxf);;"
    "Bitmap Files (*.bmp)");
const QString TMain::ExportSuffix = QStringLiteral("png");
const QString TMain::DesignFilter = QStringLiteral("Pulsedisc Designs (*.pdesign)");
const QString TMain::DesignOpenFilter =
    QStringLiteral("Pulsedisc Designs (*.pdesign);;JSON Files (*.json);;All Files (*)");
const QString TMain::DesignSuffix = QStringLiteral("pdesign");

// Controls come before the menu, and the event filter is installed before FormCreate fills in the
// controls.
TMain::TMain(QWidget* Parent) : QMainWindow(Parent) {
    setWindowTitle(QStringLiteral("Pulsedisc Generator"));
    setFont(TahomaFont(11));
    CreateControls();
    CreateMenu();
    qApp->installEventFilter(this);
    FormCreate();
}

// The filter is removed before FormDestroy deletes the rows, so those deletions no longer pass
// through eventFilter.
TMain::~TMain() {
    qApp->removeEventFilter(this);
    FormDestroy();
}

void TMain::SetHint(QWidget* Control, const QString& Hint) {
    Control->setToolTip(Hint);
    Control->setToolTipDuration(HintHidePause);
}

// Every entry box gets the same 65 x 21 size. The kind is stored under the box itself, so
// FormDestroy must erase the key before deleting a box.
QLineEdit* TMain::NewEditBox(int Left, int Top, const QString& Hint, TBoxKind Kind) {
    auto* Box = new QLineEdit(FClient);
    Box->setGeometry(Left, Top, 65, 21);
    SetHint(Box, Hint);
    FBoxKinds[Box] = Kind;
    return Box;
}

// Plain text shows captions literally. The width comes from the caption at creation, so a label
// made with empty text needs its geometry set afterwards, as lblSaved and lblStyle get.
QLabel* TMain::NewLabel(int Left, int Top, const QString& Caption) {
    auto* Label = new QLabel(Caption, FClient);
    Label->setTextFormat(Qt::PlainText);
    Label->move(Left, Top);
    Label->resize(Label->sizeHint().width(), 13);
    return Label;
}

void TMain::CreateControls() {
    FClient = new QWidget(this);
    FClient->setMinimumSize(ClientWidth, ClientHeight);
    setCentralWidget(FClient);

    edBMPSizeBox =
        NewEditBox(487, 148, "Approximate size, in megabytes, of the generated .BMP image file",
                   TBoxKind::SizeEstimate);
    // Read-only with click focus keeps the estimate out of Tab navigation, and SetTabOrder leaves
    // it out too.
    edBMPSizeBox->setReadOnly(true);
    edBMPSizeBox->setFocusPolicy(Qt::ClickFocus);

    rgpWheelType =
        new TRadioGroup("Wheel Type",
                        {"Unencoded", "Unencoded with Index Track", "Two Track Quadrature",
                         "Absolute Postion Gray Code", "Absolute Position Binary", "Custom"},
                        FClient);
    rgpWheelType->setGeometry(219, 15, 177, 154);
    rgpWheelType->SetItemIndex(0);
    SetHint(rgpWheelType, "Select your desired wheel type.");

    edNumTracksBox = NewEditBox(487, 20, "Enter the total of blank + coded tracks for your wheel",
                                TBoxKind::NumberEntry);
    edODBox = NewEditBox(487, 52,
                         "The outer diameter, inches.decimal, must be greater than inner diameter",
                         TBoxKind::FloatEntry);
    edIDBox = NewEditBox(487, 84,
                         "The inner diameter, in inches.decimal, must be less than the outer "
                         "diameter",
                         TBoxKind::FloatEntry);
    edPixInBox = NewEditBox(487, 116,
                            "Image resolution.  Set this for a number greater than or equal to "
                            "your printer's maximum resolution.",
                            TBoxKind::NumberEntry);

    rgpDirection = new TRadioGroup("Direction", {"Incr CW", "Incr CCW"}, FClient);
    rgpDirection->setGeometry(672, 16, 89, 81);
    rgpDirection->SetItemIndex(0);
    SetHint(rgpDirection,
            "Select increasing-value direction for the Absolute Gray and Absolute Binary wheels.");

    cbxNegImage = new QCheckBox("Negative", FClient);
    cbxNegImage->setGeometry(682, 112, 65, 17);
    SetHint(cbxNegImage, "Check this to generate a negative image.");

    btnValidate = new QPushButton("Preview (Ctrl+W)", FClient);
    btnValidate->setGeometry(668, 144, 97, 25);
    SetHint(btnValidate, "Validates data and generates a preview of your wheel design.");

    sbxThumb = new QFrame(FClient);
    sbxThumb->setGeometry(30, 20, 148, 148);
    sbxThumb->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sbxThumb->setLineWidth(2);
    imgThumb = new QLabel(sbxThumb);
    imgThumb->setGeometry(2, 2, ThumbSide, ThumbSide);
    SetHint(imgThumb,
            "Shows an example of the selected wheel type, or a preview of the wheel that will be "
            "generated and/or printed.");

    NewLabel(428, 23, "# of Tracks");
    NewLabel(558, 23, "(8 maximum)");
    NewLabel(437, 56, "Outer Dia");
    NewLabel(558, 56, "(inches.decimal)");
    NewLabel(439, 88, "Inner Dia");
    NewLabel(558, 88, "(inches.decimal)");
    NewLabel(436, 119, "Pixels / In");
    NewLabel(558, 113, "Maximum size:");
    NewLabel(558, 126, "Pix x OD = 28800");
    NewLabel(437, 151, ".BMP Size");
    NewLabel(558, 151, "Mb");
    NewLabel(29, 188,
             "In the boxes below, enter either the number of cells for each track, or custom "
             "strings.  For a blank track, click the No Code box");
    NewLabel(29, 212, "Click the No Code box for a ");
    NewLabel(45, 228, "clear track.  You might choose one");
    NewLabel(45, 244, "or more clear tracks to meet your");
    NewLabel(45, 260, "spacing requirements.");
    NewLabel(285, 212, "Custom Track Strings:");
    NewLabel(293, 228, "- \"1\" for filled cell, \"0\" for blank cell");
    NewLabel(293, 244, "- Example:  110110110110110110");
    NewLabel(549, 212, "Suggestion:");
    NewLabel(565, 228, "For very long strings, pre-build the strings");
    NewLabel(565, 244, "in a word processor (fixed-width font),");
    NewLabel(565, 260, "then copy them here..");
    OuterLbl = NewLabel(15, 285, "Outer Track");
    Label19 = NewLabel(15, 501, "Inner Track");
    lblCodeTrack = NewLabel(35, 309, "Code Track");
    lblIndexTrack = NewLabel(29, 333, "Index Track");
    // Below the last row, beside "Inner Track", in grey.
    lblSaved = NewLabel(160, 504, QString());
    // From x = 160 with a width of 794 - 175 = 619 px, the line ends at x = 779, 15 px short of
    // the right edge.
    lblSaved->setGeometry(160, 504, ClientWidth - 175, 18);
    lblSaved->setForegroundRole(QPalette::PlaceholderText);

    // Under the preview, in grey, above the first line of help.
    lblStyle = NewLabel(30, 170, QString());
    // The same left edge and 148 px width as sbxThumb, so the centred caption sits under the
    // preview.
    lblStyle->setGeometry(30, 170, 148, 16);
    lblStyle->setAlignment(Qt::AlignHCenter);
    lblStyle->setForegroundRole(QPalette::PlaceholderText);
    ShowStyleCaption();

    connect(rgpWheelType, &TRadioGroup::Clicked, this, &TMain::rgpWheelTypeClick);
    connect(rgpDirection, &TRadioGroup::Clicked, this, &TMain::rgpDirectionClick);
    // Only the outer diameter and the resolution feed the size estimate, matching
    // BmpSizeText(PixelsPerInch, OuterDiameter). The inner diameter therefore just clears the
    // thumbnail.
    connect(edNumTracksBox, &QLineEdit::textChanged, this, &TMain::edNumTracksBoxChange);
    connect(edODBox, &QLineEdit::textChanged, this, &TMain::EditBoxBMPSizeChange);
    connect(edPixInBox, &QLineEdit::textChanged, this, &TMain::EditBoxBMPSizeChange);
    // Text can change without a typed character (Delete, Shift+Insert, the context
    // menu); the image must not be taken as current after that either.
    connect(edIDBox, &QLineEdit::textChanged, this, &TMain::ClearThumb);
    // In Qt, clicked fires on user interaction but not on setChecked, so loading settings into the
    // box does not run this handler.
    connect(cbxNegImage, &QCheckBox::clicked, this, &TMain::cbxNegImageClick);
    connect(btnValidate, &QPushButton::clicked, this, &TMain::btnValidateClick);
}

void TMain::CreateMenu() {
    File1 = menuBar()->addMenu("&File");
    mnuOpenDesign = File1->addAction("&Open Design...");
    mnuOpenDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSaveDesign = File1->addAction("Save &Design As...");
    mnuSaveDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    File1->addSeparator();
    mnuSaveWheel = File1->addAction("&Save Pulsedisc As...");
    mnuSaveWheel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuArtworkOptions = File1->addAction("&Artwork Options...");
    mnuExport = File1->addAction("&Export...");
    mnuExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuCheckWheel = File1->addAction("&Check Wheel...");
    mnuCheckWheel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    File1->addSeparator();
    mnuPrint = File1->addAction("&Print");
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    File1->addSeparator();
    mnuExit = File1->addAction("E&xit");
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));

    // Ctrl+Z is Exit; Undo takes the other standard undo key.
    Edit1 = menuBar()->addMenu("&Edit");
    mnuUndo = Edit1->addAction("&Undo");
    // Ctrl+Z is already Exit's shortcut.
    mnuUndo->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    mnuRedo = Edit1->addAction("&Redo");
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Edit1->addSeparator();
    mnuStgc = Edit1->addAction("&Single-Track Gray Code...");

    Help1 = menuBar()->addMenu("&Help");
    mnuHelp = Help1->addAction("&Help");
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    Help1->addSeparator();
    mnuToolTips = Help1->addAction("&Tool Tips");
    mnuToolTips->setCheckable(true);
    // Starts checked, agreeing with ShowToolTips starting at 1.
    mnuToolTips->setChecked(true);
    Help1->addSeparator();
    mnuAbout = Help1->addAction("&About...");

    // The shortcuts act wherever the focus is in the window.
    for (const QMenu* Menu : {File1, Edit1, Help1})
        for (QAction* Action : Menu->actions()) {
            if (Action->shortcut().isEmpty()) continue;
            Action->setShortcutContext(Qt::WindowShortcut);
            addAction(Action);
        }

    // Each lambda drops the checked argument of triggered and calls the handler with none.
    connect(mnuOpenDesign, &QAction::triggered, this, [this] { mnuOpenDesignClick(); });
    connect(mnuSaveDesign, &QAction::triggered, this, [this] { mnuSaveDesignAsClick(); });
    connect(mnuSaveWheel, &QAction::triggered, this, [this] { mnuSaveWheelAsClick(); });
    connect(mnuArtworkOptions, &QAction::triggered, this, [this] { mnuArtworkOptionsClick(); });
    connect(mnuExport, &QAction::triggered, this, [this] { mnuExportClick(); });
    connect(mnuCheckWheel, &QAction::triggered, this, [this] { mnuCheckWheelClick(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrintClick(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); });
    connect(mnuUndo, &QAction::triggered, this, [this] { mnuUndoClick(); });
    connect(mnuRedo, &QAction::triggered, this, [this] { mnuRedoClick(); });
    // Undo and Redo say in the menu whether there is a step to take; their keys
    // always work, and simply do nothing without one.
    connect(Edit1, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    // Qt does not fire the shortcut of a disabled action. Enabling both actions again on hide
    // undoes whatever UpdateEditMenu disabled for display.
    connect(Edit1, &QMenu::aboutToHide, this, [this] {
        mnuUndo->setEnabled(true);
        mnuRedo->setEnabled(true);
    });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelpClick(); });
    connect(mnuToolTips, &QAction::triggered, this, [this] { mnuToolTipsClick(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAboutClick(); });
    connect(mnuStgc, &QAction::triggered, this, [this] { mnuStgcClick(); });
}

// Rows run from 1 to MaxTracks at a 24 px pitch; row 1's No Code box is at y = 307 and row 2's at
// y = 331. All start hidden, and SetupTrackBoxes decides which to show.
void TMain::CreateRows() {
    for (int i = 1; i <= MaxTracks; ++i) {
        auto* Check = new QCheckBox("No Code", FClient);
        Check->setGeometry(30, 283 + 24 * i, 65, 17);
        // Row 1's No Code box gets no hint text, though its hint duration is still set.
        if (i > 1) SetHint(Check, "Check for a blank track");
        Check->setToolTipDuration(HintHidePause);
        Check->hide();
        connect(Check, &QCheckBox::clicked, this, &TMain::CheckBoxClick);
        NoCodeBox[i] = Check;

        auto* Box = new QLineEdit(FClient);
        Box->setGeometry(100, 281 + 24 * i, 42, 22);
        Box->setFont(CourierNewFont());
        // Pasted custom strings up to MaxTrackCells characters, plus slack, fit without
        // truncation.
        Box->setMaxLength(TrackBoxMaxLength);
        SetHint(Box, "Enter the desired number of cells");
        Box->hide();
        FBoxKinds[Box] = TBoxKind::TrackEntry;
        // Any change to a track string means the shown image no longer matches the entries.
        connect(Box, &QLineEdit::textChanged, this, &TMain::ClearThumb);
        TrackBox[i] = Box;
    }
}

// This must run after CreateRows, because the track boxes are part of the order. The order is the
// wheel type buttons, the four entry boxes, the direction buttons, Negative, Preview, every track
// box, then every No Code box.
void TMain::SetTabOrder() {
    std::vector<QWidget*> Order;
    for (int i = 0; i < rgpWheelType->Count(); ++i)
        Order.push_back(rgpWheelType->Button(i));
    for (QWidget* Control : {edNumTracksBox, edODBox, edIDBox, edPixInBox})
        Order.push_back(Control);
    for (int i = 0; i < rgpDirection->Count(); ++i)
        Order.push_back(rgpDirection->Button(i));
    Order.push_back(cbxNegImage);
    Order.push_back(btnValidate);
    for (int i = 1; i <= MaxTracks; ++i)
        Order.push_back(TrackBox[i]);
    for (int i = 1; i <= MaxTracks; ++i)
        Order.push_back(NoCodeBox[i]);
    // Qt's setTabOrder links neighbours pairwise, so n controls need n - 1 calls.
    for (size_t i = 1; i < Order.size(); ++i)
        setTabOrder(Order[i - 1], Order[i]);
}

void TMain::SetOuterHeight(int Height) {
    FOuterHeight = Height;
    // Before the window is shown, and without a window manager, no frame is known;
    // the window manager reports it later, and moveEvent then fits the height again.
    const int Frame = frameGeometry().height() - geometry().height();
    setFixedSize(ClientWidth, Height - Frame);
}

void TMain::moveEvent(QMoveEvent* Event) {
    QMainWindow::moveEvent(Event);
    // The height is refitted only after SetOuterHeight has run and only on a mismatch. Once the
    // frame is accounted for, the heights agree and no further refit happens.
    if (FOuterHeight > 0 && frameGeometry().height() != FOuterHeight) SetOuterHeight(FOuterHeight);
}

int TMain::WheelTypeIndex() const {
    return rgpWheelType->ItemIndex();
}
void TMain::SetWheelTypeIndex(int Index) {
    rgpWheelType->SetItemIndex(Index);
}
int TMain::DirectionIndex() const {
    return rgpDirection->ItemIndex();
}
void TMain::SetDirectionIndex(int Index) {
    rgpDirection->SetItemIndex(Index);
}

void TMain::FormCreate() {
    SetOuterHeight(StartOuterHeight);
    lblCodeTrack->hide();
    lblIndexTrack->hide();
    // The handler is created before the rows and the settings, since SetupTrackBoxes uses it
    // afterwards.
    FUIHandler = std::make_unique<TUIHandler>(*this);
    CreateRows();
    SetTabOrder();
    // Putting the values into the controls runs their change handlers; the steps
    // after it settle the final state whatever those did.
    LoadSettings();
    ClearThumb();
    FUIHandler->SetupTrackBoxes();
    // The history starts at the entries of the settings; the kept design is its first step.
    FHistory.Reset(TypedEntries());
    // FHistoryOn is set only after the reset, so nothing done during setup counts as a step.
    FHistoryOn = true;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget*) {
        // Focus leaving any widget of this window closes the step, which gives one step for each
        // box that is edited. Old is null when the focus comes from nowhere.
        if (Old && Old->window() == this) EndEditStep();
    });
    // The kept design is restored after the history is on, so it becomes the history's first step.
    RestoreKeptDesign();
    DrawThumbnail(WheelTypeIndex());
    // Whatever the steps above drew or allocated, the window starts with no full-size image held
    // or current.
    WheelBitmap.reset();
    WheelBitmapCurrent = false;
}

void TMain::FormDestroy() {
    // Steps stop counting before anything is torn down.
    FHistoryOn = false;
    // The handler goes before the rows it sets up are deleted.
    FUIHandler.reset();
    WheelBitmap.reset();
    WheelBitmapCurrent = false;
    // The rows go before the rest of the window; each is released once and its
    // slot cleared, so nothing reaches a released row.
    for (int i = 1; i <= MaxTracks; ++i) {
        delete NoCodeBox[i];
        NoCodeBox[i] = nullptr;
        // The key is erased before the box is deleted, so FBoxKinds never holds a released
        // pointer.
        FBoxKinds.erase(TrackBox[i]);
        delete TrackBox[i];
        TrackBox[i] = nullptr;
    }
}

// FormClose runs on every close, and the close is always accepted.
void TMain::closeEvent(QCloseEvent* Event) {
    FormClose();
    Event->accept();
}

}  // namespace pulsedisc
