/*
 * Builds the help window: a row of buttons and a find field above a text browser that shows the
 * manual. Contents and Back drive the browser's own history, and Back is enabled only while the
 * browser reports a page to go back to. Searches go through FindText, from the Next and Previous
 * buttons, Enter and Shift+Enter in the field, and the standard find keys. Typing restarts the
 * search at the start of the current match, so the match grows with each letter.
 */
#include "frmHelp.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>

namespace pulsedisc {

namespace {

constexpr int StartWidth = 760;
constexpr int StartHeight = 640;

}  // namespace

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Pulsedisc Generator Help"));
    resize(StartWidth, StartHeight);

    btnContents = new QPushButton(QStringLiteral("Contents"), this);
    btnBack = new QPushButton(QStringLiteral("Back"), this);
    btnBack->setEnabled(false);
    edFind = new QLineEdit(this);
    edFind->setPlaceholderText(QStringLiteral("Find (Ctrl+F)"));
    edFind->setClearButtonEnabled(true);
    btnFindPrevious = new QPushButton(QStringLiteral("Previous"), this);
    btnFindNext = new QPushButton(QStringLiteral("Next"), this);
    lblFindResult = new QLabel(this);
    Browser = new QTextBrowser(this);
    // Sections are links within the page; links to the web leave the program.
    Browser->setOpenExternalLinks(true);

    auto* Bar = new QHBoxLayout;
    Bar->addWidget(btnContents);
    Bar->addWidget(btnBack);
    Bar->addStretch();
    Bar->addWidget(edFind, 1);
    Bar->addWidget(btnFindPrevious);
    Bar->addWidget(btnFindNext);
    Bar->addWidget(lblFindResult);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Bar);
    Layout->addWidget(Browser, 1);

    connect(btnContents, &QPushButton::clicked, Browser, &QTextBrowser::home);
    connect(btnBack, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(Browser, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    connect(edFind, &QLineEdit::textChanged, this, &THelpWindow::edFindChange);
    connect(edFind, &QLineEdit::returnPressed, this, [this] { FindText(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { FindText(); });
    connect(btnFindPrevious, &QPushButton::clicked, this,
            [this] { FindText(QTextDocument::FindBackward); });

    // Each shortcut is owned by Where, and WidgetShortcut limits Shift+Enter to the moments when
    // the find field has the focus.
    auto Shortcut = [this](const QKeySequence& Keys, QWidget* Where, Qt::ShortcutContext Context,
                           auto Action) {
        auto* Key = new QShortcut(Keys, Where);
        Key->setContext(Context);
        connect(Key, &QShortcut::activated, this, Action);
    };
    Shortcut(QKeySequence::Find, this, Qt::WindowShortcut, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });
    Shortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), edFind, Qt::WidgetShortcut,
             [this] { FindText(QTextDocument::FindBackward); });
    Shortcut(QKeySequence::FindNext, this, Qt::WindowShortcut, [this] { FindText(); });
    Shortcut(QKeySequence::FindPrevious, this, Qt::WindowShortcut,
             [this] { FindText(QTextDocument::FindBackward); });
    // close only hides the window, because no delete-on-close attribute is set, so Open can show
    // it again.
    Shortcut(QKeySequence(Qt::Key_Escape), this, Qt::WindowShortcut, [this] { close(); });
}

void THelpWindow::Open(const QUrl& Manual) {
    // Fragments are left out of the comparison, so asking again for the open manual, at any
    // section, keeps the reader's place.
    if (Browser->source().adjusted(QUrl::RemoveFragment) != Manual.adjusted(QUrl::RemoveFragment))
        Browser->setSource(Manual);
    show();
    raise();
    activateWindow();
}

bool THelpWindow::FindText(QTextDocument::FindFlags Flags) {
    const QString Text = edFind->text();
    lblFindResult->clear();
    if (Text.isEmpty()) return false;
    // A hit selects the text, so the next call searches on from the end of the selection.
    if (Browser->find(Text, Flags)) return true;
    // Round past the end (or the start) once; the caret stays put when the text is nowhere.
    const QTextCursor Before = Browser->textCursor();
    QTextCursor From = Before;
    From.movePosition(Flags & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
    Browser->setTextCursor(From);
    if (Browser->find(Text, Flags)) return true;
    // Restoring Before puts the selection and view back where they were, not at the document's end
    // or start.
    Browser->setTextCursor(Before);
    lblFindResult->setText(QStringLiteral("Not found"));
    return false;
}

void THelpWindow::edFindChange() {
    // Typing on finds the longer text where the shorter one was found.
    QTextCursor Cursor = Browser->textCursor();
    // Collapsing the selection to its start lets "ab" match where "a" just matched; searching from
    // the selection's end would skip that place.
    Cursor.setPosition(Cursor.selectionStart());
    Browser->setTextCursor(Cursor);
    FindText();
}

}  // namespace pulsedisc
