// How the window takes keys, clicks and tool tips: the window sees every key
// before the focused control (Ctrl+W), the menu's shortcuts win inside an edit
// box, the edit boxes filter the characters they take, a click ends an entry
// or track box's error state, and the tool tips switch silences every hint.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "frmMain.h"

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

}  // namespace

bool TMain::IsMenuShortcut(const QKeyEvent& Event) const {
    const QKeySequence Pressed(Event.keyCombination());
    for (const QAction* Action : actions())
        if (!Action->shortcut().isEmpty() && Action->shortcut() == Pressed) return true;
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
            QWidget* Focus = QApplication::focusWidget();
            if (Widget == Focus || (Focus == nullptr && Widget == this))
                FormKeyDown(*static_cast<QKeyEvent*>(Event));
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
        case QEvent::KeyPress:
            if (Kind->second != TBoxKind::SizeEstimate)
                return FilterKey(Kind->second, *static_cast<QKeyEvent*>(Event));
            break;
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
    ClearThumb();
    const char16_t c = *Char;
    bool Accepted = c == u'\b' || IsDigit(c);
    if (Kind == TBoxKind::FloatEntry)
        Accepted = Accepted || c == u'.';
    else
        Accepted = Accepted || c == 22;  // Ctrl+V: pasting prepared track strings
    return !Accepted;
}

void TMain::FormKeyDown(const QKeyEvent& Event) {
    if ((Event.modifiers() & Qt::ControlModifier) && Event.key() == Qt::Key_W) btnValidateClick();
}

}  // namespace pulsedisc
