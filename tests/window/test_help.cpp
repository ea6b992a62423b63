// The help window: F1 and Help > Help show the manual in the program, its links
// reach their sections, and its find field finds text; the manual is found
// beside an installed program.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

#include "frmHelp.h"
#include "uManual.h"
#include "uWindowTest.h"

using namespace pulsedisc;

// Each test slot gets a fresh main window, because QtTest runs init before every slot and cleanup
// after it.
class THelpTest : public TWindowTest {
    Q_OBJECT

    QTextBrowser* Browser() const { return W->HelpWindow->Browser; }

    // Where the text of the link to Href stands in the browser's viewport.
    QPoint LinkPosition(const QString& Href) const {
        // Walks every block and every fragment in it, and returns at the first fragment whose
        // character format carries an anchor equal to Href.
        for (QTextBlock Block = Browser()->document()->begin(); Block.isValid();
             Block = Block.next())
            for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment) {
                if (Fragment.fragment().charFormat().anchorHref() != Href) continue;
                QTextCursor Cursor(Browser()->document());
                // One character past the fragment's start keeps the cursor inside the link's text,
                // so its rectangle lies on the link and not at the edge it shares with the text
                // before it.
                Cursor.setPosition(Fragment.fragment().position() + 1);
                return Browser()->cursorRect(Cursor).center();
            }
        // When no link matches, (-1, -1) lies outside every viewport rectangle, so the visibility
        // check in the link test fails instead of a click landing somewhere else.
        return {-1, -1};
    }

    void OpenHelp() {
        W->edODBox->setFocus();
        QTest::keyClick(W->edODBox, Qt::Key_F1);
        QVERIFY(W->HelpWindow);
        // Waiting for exposure lets later clicks and cursor geometry work on a window that has
        // been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(W->HelpWindow));
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void F1ShowsTheManual() {
        OpenHelp();
        QCOMPARE(Fake.Errors, QStringList());
        QVERIFY(W->HelpWindow->isVisible());
        // Only the end of the path is checked, because the absolute prefix depends on where the
        // tree stands.
        QVERIFY(Browser()->source().toLocalFile().endsWith("/doc/manual/index.html"));
        QCOMPARE(Browser()->documentTitle(), QString("Pulsedisc Generator Manual"));
        const QString Text = Browser()->toPlainText();
        for (const char* Heading : {"Wheel types and when to use each", "Printing at true size",
                                    "Design files", "The command line"})
            QVERIFY2(Text.contains(Heading), Heading);

        // The menu item brings the same window back, where the reader left it.
        Browser()->verticalScrollBar()->setValue(200);
        W->HelpWindow->close();
        W->mnuHelp->trigger();
        QVERIFY(W->HelpWindow->isVisible());
        // A single THelpWindow child after close and reopen shows the menu reuses the window
        // rather than building a second one, which is why the scroll position survives.
        QCOMPARE(W->findChildren<THelpWindow*>().size(), 1);
        QCOMPARE(Browser()->verticalScrollBar()->value(), 200);
    }

    void ALinkReachesItsSectionAndBackReturns() {
        OpenHelp();
        // Starting at the top means that any positive value after the click proves the link
        // scrolled the view.
        QCOMPARE(Browser()->verticalScrollBar()->value(), 0);
        const QPoint Link = LinkPosition("#printing");
        // The link must stand in the visible part of the viewport, or the simulated click would
        // miss it.
        QVERIFY(Browser()->viewport()->rect().contains(Link));
        QTest::mouseClick(Browser()->viewport(), Qt::LeftButton, {}, Link);
        QCOMPARE(Browser()->source().fragment(), QString("printing"));
        QVERIFY(Browser()->verticalScrollBar()->value() > 0);
        // The section's heading now stands at the top of the view.
        const QTextCursor Top = Browser()->cursorForPosition(QPoint(10, 10));
        // The block under a point near the viewport's top-left corner is the first text line on
        // view.
        QVERIFY2(Top.block().text().contains("Printing at true size"),
                 qPrintable(Top.block().text()));

        QVERIFY(W->HelpWindow->btnBack->isEnabled());
        W->HelpWindow->btnBack->click();
        // Back returns to the page without a fragment and to its top.
        QCOMPARE(Browser()->source().fragment(), QString());
        QCOMPARE(Browser()->verticalScrollBar()->value(), 0);
    }

    void FindFindsTextAndSaysWhenItCannot() {
        OpenHelp();
        QTest::keyClick(Browser(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), W->HelpWindow->edFind);
        // The text is typed in capitals and the selection is compared in lower case, so the search
        // ignores case; a match is selected while typing, without Return.
        QTest::keyClicks(W->HelpWindow->edFind, "QUADRATURE");
        const int First = Browser()->textCursor().selectionStart();
        QCOMPARE(Browser()->textCursor().selectedText().toLower(), QString("quadrature"));
        QTest::keyClick(W->HelpWindow->edFind, Qt::Key_Return);
        const int Second = Browser()->textCursor().selectionStart();
        // Return moves to a later match, and Shift+Return then goes back to the first one.
        QVERIFY(Second > First);
        QTest::keyClick(W->HelpWindow->edFind, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(Browser()->textCursor().selectionStart(), First);
        // The result label stays empty while a match exists.
        QCOMPARE(W->HelpWindow->lblFindResult->text(), QString());

        W->HelpWindow->edFind->setText("no such word xyzzy");
        QCOMPARE(W->HelpWindow->lblFindResult->text(), QString("Not found"));
    }

    void TheManualIsFoundBesideAnInstalledProgram() {
        // The temporary prefix mimics an install tree, with bin beside share/doc/pulsedisc/manual,
        // and it is deleted when the test ends.
        QTemporaryDir Prefix;
        QVERIFY(QDir(Prefix.path()).mkpath("bin"));
        QVERIFY(QDir(Prefix.path()).mkpath("share/doc/pulsedisc/manual"));
        const QString Installed = Prefix.filePath("share/doc/pulsedisc/manual/index.html");
        // Opening for writing creates an empty index.html, which is enough for the lookup; the
        // file closes as the temporary QFile is destroyed.
        QVERIFY(QFile(Installed).open(QIODevice::WriteOnly));
        QCOMPARE(FindManual(Prefix.filePath("bin")), Installed);
        // Without it, a build tree uses the sources' copy.
        QVERIFY(QFile::remove(Installed));
        QVERIFY(FindManual(Prefix.filePath("bin")).endsWith("/doc/manual/index.html"));
        // The fallback must be a different file from the removed installed copy.
        QVERIFY(FindManual(Prefix.filePath("bin")) != Installed);
    }
};

QTEST_MAIN(THelpTest)
#include "test_help.moc"
