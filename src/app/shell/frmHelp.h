// The help window: the manual in a text browser, with its sections reached by
// links, a way back, and a find field. One window, kept while the program runs.
#pragma once

#include <QTextDocument>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace pulsedisc {

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* Parent = nullptr);

    // Shows the window with Manual open; a manual already open stays where the
    // reader left it.
    void Open(const QUrl& Manual);

    // Finds the find field's text from the caret on (backwards with
    // FindBackward), going round past the end; false when it is nowhere.
    bool FindText(QTextDocument::FindFlags Flags = {});

    QTextBrowser* Browser = nullptr;
    QPushButton* btnContents = nullptr;
    QPushButton* btnBack = nullptr;
    QLineEdit* edFind = nullptr;
    QPushButton* btnFindPrevious = nullptr;
    QPushButton* btnFindNext = nullptr;
    QLabel* lblFindResult = nullptr;

private:
    void edFindChange();
};

}  // namespace pulsedisc
