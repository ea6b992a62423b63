// The real dialogs: how the confirmation box reports Yes, No, Escape and a
// close, and what the save dialog is set up with.
#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "uDialogs.h"

using namespace pulsedisc;

// Registers TConfirmResult with Qt's meta-type system so it can be a QTest data column and be
// compared by QTEST.
Q_DECLARE_METATYPE(TConfirmResult)

class TDialogsTest : public QObject {
    Q_OBJECT
    // Runs Action on the next modal dialog as soon as it is shown.
    void WhenShown(std::function<void(QWidget*)> Action) {
        // Confirm and the other dialog calls do not return until their dialog is left, so the
        // answer has to come from a timer that fires inside the dialog's own event loop; it is
        // parented to the test object.
        auto* Poll = new QTimer(this);
        connect(Poll, &QTimer::timeout, this, [Poll, Action] {
            QWidget* Dialog = QApplication::activeModalWidget();
            // Until a visible modal dialog exists, each tick does nothing and the timer keeps
            // polling.
            if (!Dialog || !Dialog->isVisible()) return;
            // Stopped before Action runs, so the action is applied to one dialog once, and the
            // timer is deleted so it does not fire in later tests.
            Poll->stop();
            Poll->deleteLater();
            Action(Dialog);
        });
        // Started before the dialog call; it polls every 10 ms.
        Poll->start(10);
    }

private slots:
    // The message box test expects "Pulsedisc" as its title, the name set here.
    void initTestCase() { QApplication::setApplicationName("Pulsedisc"); }

    // Each row names one way of leaving the box and the result Confirm must report: Escape counts
    // as No, while closing the window gives Closed.
    void ConfirmTellsHowTheBoxWasLeft_data() {
        QTest::addColumn<QString>("How");
        QTest::addColumn<TConfirmResult>("Result");
        QTest::newRow("Yes button") << "yes" << TConfirmResult::Yes;
        QTest::newRow("Enter: Yes is the default") << "enter" << TConfirmResult::Yes;
        QTest::newRow("No button") << "no" << TConfirmResult::No;
        QTest::newRow("Escape") << "escape" << TConfirmResult::No;
        QTest::newRow("closed") << "close" << TConfirmResult::Closed;
    }
    void ConfirmTellsHowTheBoxWasLeft() {
        QFETCH(QString, How);
        QString Title;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        // The captured locals are still alive when this runs, because Confirm has not returned
        // yet.
        WhenShown([&](QWidget* Dialog) {
            auto* Box = qobject_cast<QMessageBox*>(Dialog);
            Title = Box->windowTitle();
            Icon = Box->icon();
            if (How == "yes") Box->button(QMessageBox::Yes)->click();
            if (How == "no") Box->button(QMessageBox::No)->click();
            if (How == "enter") QTest::keyClick(Box, Qt::Key_Return);
            if (How == "escape") QTest::keyClick(Box, Qt::Key_Escape);
            if (How == "close") Box->close();
        });
        // The row's Result column is compared with what Confirm returns once the timer has left
        // the box.
        QTEST(Dialogs().Confirm(nullptr, "wheel.bmp already exists."), "Result");
        QCOMPARE(Title, QString("Confirm"));
        QCOMPARE(Icon, QMessageBox::Question);
    }

    void MessageBoxShowsTheTextUnderTheProgramName() {
        QString Title, Text;
        int Buttons = 0;
        WhenShown([&](QWidget* Dialog) {
            auto* Box = qobject_cast<QMessageBox*>(Dialog);
            Title = Box->windowTitle();
            Text = Box->text();
            // Only the OK button should be offered.
            Buttons = int(Box->buttons().size());
            Box->button(QMessageBox::Ok)->click();
        });
        Dialogs().ShowMessage(nullptr, "OD must be greater than ID");
        QCOMPARE(Title, QString("Pulsedisc"));
        QCOMPARE(Text, QString("OD must be greater than ID"));
        QCOMPARE(Buttons, 1);
    }

    // The file already exists, so a dialog that asked about overwriting would ask a second
    // question on top of the caller's.
    void SaveDialogLeavesTheOverwriteQuestionToTheCaller() {
        QTemporaryDir Dir;
        QFile Existing(Dir.filePath("wheel.bmp"));
        QVERIFY(Existing.open(QIODevice::WriteOnly));
        Existing.close();
        bool NoOverwriteQuestion = false;
        QString Suffix;
        QStringList Filters;
        WhenShown([&](QWidget* Dialog) {
            auto* Files = qobject_cast<QFileDialog*>(Dialog);
            NoOverwriteQuestion = Files->testOption(QFileDialog::DontConfirmOverwrite);
            Suffix = Files->defaultSuffix();
            Filters = Files->nameFilters();
            // The name is chosen without an ending; the result is expected to gain .bmp from the
            // default suffix.
            Files->selectFile(Dir.filePath("wheel"));
            QMetaObject::invokeMethod(Files, "accept");
        });
        const std::optional<QString> Chosen = Dialogs().GetSaveFileName(
            nullptr, "Bitmap Files (*.bmp)", "bmp", Dir.filePath("old.bmp"));
        QVERIFY(NoOverwriteQuestion);
        QCOMPARE(Suffix, QString("bmp"));
        QCOMPARE(Filters, QStringList{"Bitmap Files (*.bmp)"});
        QVERIFY(Chosen.has_value());
        QCOMPARE(*Chosen, Dir.filePath("wheel.bmp"));

        // Rejecting stands for Cancel, which must give an empty optional.
        WhenShown([](QWidget* Dialog) { qobject_cast<QFileDialog*>(Dialog)->reject(); });
        QVERIFY(!Dialogs().GetSaveFileName(nullptr, "Bitmap Files (*.bmp)", "bmp", {}));
    }
};

QTEST_MAIN(TDialogsTest)
#include "test_dialogs.moc"
