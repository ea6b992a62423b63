// TRadioGroup: a framed group of radio buttons chosen by index, laid out like a
// classic Windows radio group: the items share the height below the caption
// evenly, one column.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace pulsedisc {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);

    // -1 when no item is chosen.
    int ItemIndex() const;
    // Below 0 unchecks every item (-1); past the last item chooses the last.
    // Does not emit Clicked: only the user's choice does.
    void SetItemIndex(int Index);

    int Count() const { return int(FButtons.size()); }
    // At least MinWidth wide and wide enough for every item's caption whole in
    // the font it is shown in; ItemHeight for the caption and for each item.
    void FitToItems(int MinWidth, int ItemHeight);
    QRadioButton* Button(int Index) const { return FButtons.at(size_t(Index)); }

signals:
    // The user chose another item (by mouse or keyboard).
    void Clicked();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void ArrangeButtons();
    void ButtonClicked(int Index);
    void UpdateTabStop();

    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
    int FLastIndex = -1;
};

}  // namespace pulsedisc
