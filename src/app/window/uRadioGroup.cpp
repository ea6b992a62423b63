#include "uRadioGroup.h"

#include <algorithm>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>

namespace pulsedisc {

namespace {

// The whole item answers a click, not only its circle and caption.
class TGroupButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
};

}  // namespace

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Caption, Parent), FGroup(new QButtonGroup(this)) {
    for (int i = 0; i < Items.size(); ++i) {
        auto* Button = new TGroupButton(Items[i], this);
        FGroup->addButton(Button, i);
        FButtons.push_back(Button);
    }
    connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::ButtonClicked);
    connect(FGroup, &QButtonGroup::idToggled, this, [this] { UpdateTabStop(); });
    ArrangeButtons();
    UpdateTabStop();
}

int TRadioGroup::ItemIndex() const {
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int Index) {
    // An index past the end chooses the last item, so any stored index shows a choice.
    if (Index >= Count()) Index = Count() - 1;
    if (Index >= 0) {
        FButtons[size_t(Index)]->setChecked(true);
        FLastIndex = Index;
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    FGroup->setExclusive(false);
    for (QRadioButton* Button : FButtons)
        Button->setChecked(false);
    FGroup->setExclusive(true);
    FLastIndex = -1;
    UpdateTabStop();
}

void TRadioGroup::UpdateTabStop() {
    // Tab enters the group at the chosen item (the first when none is); the
    // arrow keys move inside it.
    const int Stop = std::max(ItemIndex(), 0);
    for (int i = 0; i < Count(); ++i)
        FButtons[size_t(i)]->setFocusPolicy(i == Stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::ButtonClicked(int Index) {
    // Clicking the item already chosen changes nothing and reports nothing.
    if (Index == FLastIndex) return;
    FLastIndex = Index;
    emit Clicked();
}

void TRadioGroup::resizeEvent(QResizeEvent* Event) {
    QGroupBox::resizeEvent(Event);
    ArrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* Event) {
    QGroupBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
    if (FButtons.empty()) return;
    // The space below a caption line is shared out evenly; the remainder of the
    // division goes half above the first item.
    const int TextHeight = QFontMetrics(font()).height();
    const int PerColumn = Count();
    const int Space = height() - TextHeight - 5;
    const int ButtonHeight = Space / PerColumn;
    const int TopMargin = TextHeight + 1 + (Space % PerColumn) / 2;
    const int ButtonWidth = width() - 10;
    for (int i = 0; i < PerColumn; ++i)
        FButtons[size_t(i)]->setGeometry(8, i * ButtonHeight + TopMargin, ButtonWidth,
                                         ButtonHeight);
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    // An etched frame with the caption standing on its top line.
    QPainter Painter(this);
    const QFontMetrics Metrics(font());
    const QRect Frame = rect().adjusted(0, Metrics.height() / 2, -2, -2);
    Painter.setPen(palette().color(QPalette::Mid));
    Painter.drawRect(Frame);
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawRect(Frame.translated(1, 1));
    const QRect Caption(8, 0, Metrics.horizontalAdvance(title()) + 2, Metrics.height());
    Painter.fillRect(Caption, palette().color(QPalette::Window));
    Painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    Painter.drawText(Caption, Qt::AlignLeft | Qt::AlignVCenter, title());
}

void TRadioGroup::FitToItems(int MinWidth, int ItemHeight) {
    constexpr int ItemInset = 10;  // the group's frame on either side of its items
    int Width = MinWidth;
    for (QRadioButton* Item : FButtons) {
        Item->ensurePolished();
        Width = std::max(Width, Item->sizeHint().width() + ItemInset);
    }
    setMinimumSize(Width, ItemHeight * (Count() + 1));
}

}  // namespace pulsedisc
