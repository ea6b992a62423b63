// The About box: the program's name and version, its rights holder, a web
// link, the terms of use and the acknowledgements, closed with OK.
#pragma once

#include <functional>
#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace pulsedisc {

class TAbout : public QDialog {
    Q_OBJECT

public:
    explicit TAbout(QWidget* Parent = nullptr);

    // How a link leaves the program; tests put a recorder here so that no
    // browser starts. The default hands the link to the desktop.
    using TOpenUrl = std::function<void(const QUrl&)>;
    static void SetOpenUrl(TOpenUrl Replacement);  // empty restores the default

    // Opens the link held in the hint (tool tip) of Sender when it is a label;
    // the caption only shows it. Anything else is ignored.
    void lblURLClick(QObject* Sender);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblURL;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label4;
    QPushButton* btnOK;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

}  // namespace pulsedisc
