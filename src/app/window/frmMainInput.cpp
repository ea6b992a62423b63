// How the window takes keys, clicks and tool tips: the window sees every key
// before the focused control (Ctrl+W), the menu's shortcuts win inside an edit
// box, the edit boxes filter the characters they take (typed or pasted) and
// take the standard editing keys, a click ends an entry or track box's error
// state, and the tool tips switch silences every hint.
#include <memory>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "frmMain.h"
#include "uNumberText.h"
#include "uTrackRows.h"

namespace pulsedisc {

namespace {

// The character a key types, as an edit box would receive it: Ctrl with a letter
// gives the control character (Ctrl+V is 22), Backspace 8, Enter 13. Keys that
// type nothing (arrows, Delete, Home, Tab, Alt combinations) give nothing.
std::optional<char16_t> TypedChar(const QKeyEvent& Event) {
    const Qt::KeyboardModifiers Mods = Event.modifiers();
    const int Key = Event.key();
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) return std::nullopt;
    if (Mods & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (Mods & Qt::ControlModifier) {
        if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return char16_t(Key - Qt::Key_A + 1);
        return std::nullopt;
    }
    if (Key == Qt::Key_Backspace) return u'\b';
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) return u'\r';
    const QString Text = Event.text();
    if (Text.isEmpty() || Text[0] == QChar(0x7f)) return std::nullopt;
    return Text[0].unicode();
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V as the characters they type.
constexpr char16_t SelectAllChar = 1;
constexpr char16_t CopyChar = 3;
constexpr char16_t CutChar = 24;
constexpr char16_t PasteChar = 22;

bool IsPasteKey(const QKeyEvent& Event) {
    return Event.matches(QKeySequence::Paste) ||
           (Event.key() == Qt::Key_Insert && Event.modifiers() == Qt::ShiftModifier);
}

// The Paste item of an edit box's own context menu: named so by newer Qt, and
// shown with its keys by every Qt.
bool IsPasteItem(const QAction& Item) {
    const QString Keys =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return Item.objectName() == QLatin1String("edit-paste") || Item.text().endsWith(Keys);
}

}  // namespace

// What a box takes of pasted text: the characters typing lets in, and of a
// custom track string only its 1s and 0s, so that a string prepared elsewhere
// with spaces, line breaks or commas goes in clean.
QString TMain::PastedText(const QLineEdit* Box, TBoxKind Kind, const QString& Text) const {
    bool Bits = false;
    if (Kind == TBoxKind::TrackEntry) {
        const TTrackRows Rows = TrackRowsFor(
            WheelTypeIndex(), TextToInt(edNumTracksBox->text().toStdString()).value_or(0));
        for (int k = 1; k <= Rows.TrackCount; ++k)
            if (TrackBox[k] == Box) Bits = Rows.Rows[k].Entry == TRowEntry::TrackString;
    }
    QString Kept;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (Bits ? (u == u'0' || u == u'1')
                 : (IsDigit(u) || (Kind == TBoxKind::FloatEntry && u == u'.')))
            Kept += c;
    }
    return Kept;
}

void TMain::PasteInto(QLineEdit* Box, TBoxKind Kind) {
    if (Box->isReadOnly()) return;
    ClearThumb();
    Box->insert(PastedText(Box, Kind, QGuiApplication::clipboard()->text()));
}

void TMain::ShowBoxMenu(QLineEdit* Box, TBoxKind Kind, const QPoint& Where) {
    // The box's own menu, its Paste filtered as the keys' is.
    const std::unique_ptr<QMenu> Menu(Box->createStandardContextMenu());
    for (QAction* Item : Menu->actions()) {
        if (!IsPasteItem(*Item)) continue;
        disconnect(Item, &QAction::triggered, nullptr, nullptr);
        connect(Item, &QAction::triggered, this, [this, Box, Kind] { PasteInto(Box, Kind); });
    }
    Menu->exec(Where);
}

bool TMain::IsMenuShortcut(const QKeyEvent& Event) const {
    const QKeySequence Pressed(Event.keyCombination());
    for (const QAction* Action : actions())
        if (Action->shortcuts().contains(Pressed)) return true;
    return false;
}

bool TMain::eventFilter(QObject* Watched, QEvent* Event) {
    auto* Widget = qobject_cast<QWidget*>(Watched);
    if (!Widget || Widget->window() != this) return QMainWindow::eventFilter(Watched, Event);

    switch (Event->type()) {
        case QEvent::ToolTip:
            if (!ShowToolTips) return true;
            break;
        case QEvent::KeyPress: {
            // The window sees every key before the focused control; the key then
            // goes on. Only its first delivery counts, not its way up the parents.
            // A key that runs a command goes no further: on its way up from a
            // control that ignores it (a check box) the focus may already have
            // gone to a message box, and the window would take it a second time.
            QWidget* Focus = QApplication::focusWidget();
            if ((Widget == Focus || (Focus == nullptr && Widget == this)) &&
                FormKeyDown(*static_cast<QKeyEvent*>(Event)))
                return true;
            break;
        }
        default:
            break;
    }

    const auto Kind = FBoxKinds.find(Watched);
    if (Kind == FBoxKinds.end()) return QMainWindow::eventFilter(Watched, Event);
    auto* Box = static_cast<QLineEdit*>(Watched);
    switch (Event->type()) {
        case QEvent::ShortcutOverride:
            // A line edit claims Ctrl+Z and others for itself; the menu's keys win here.
            if (IsMenuShortcut(*static_cast<QKeyEvent*>(Event))) {
                Event->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto& Key = *static_cast<QKeyEvent*>(Event);
            if (Kind->second == TBoxKind::SizeEstimate) break;
            if (IsPasteKey(Key)) {
                PasteInto(Box, Kind->second);
                return true;
            }
            return FilterKey(Kind->second, Key);
        }
        case QEvent::ContextMenu:
            if (Kind->second == TBoxKind::SizeEstimate) break;
            ShowBoxMenu(Box, Kind->second, static_cast<QContextMenuEvent*>(Event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (Mouse->button() != Qt::LeftButton ||
                !Box->rect().contains(Mouse->position().toPoint()))
                break;
            if (Kind->second == TBoxKind::NumberEntry || Kind->second == TBoxKind::FloatEntry)
                EditBoxClick(Box);
            else if (Kind->second == TBoxKind::TrackEntry)
                TrackBoxClick(Box);
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

bool TMain::FilterKey(TBoxKind Kind, const QKeyEvent& Event) {
    const std::optional<char16_t> Char = TypedChar(Event);
    if (!Char) return false;  // no character: the box handles the key as usual
    const char16_t c = *Char;
    // The standard editing keys; a paste never gets here, and a cut changes the
    // text, which marks the image out of date by itself.
    if (c == SelectAllChar || c == CopyChar || c == CutChar || c == PasteChar) return false;
    ClearThumb();
    bool Accepted = c == u'\b' || IsDigit(c);
    if (Kind == TBoxKind::FloatEntry) Accepted = Accepted || c == u'.';
    return !Accepted;
}

bool TMain::FormKeyDown(const QKeyEvent& Event) {
    if (!(Event.modifiers() & Qt::ControlModifier) || Event.key() != Qt::Key_W) return false;
    btnValidateClick();
    return true;
}

}  // namespace pulsedisc
