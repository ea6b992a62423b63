// The design history through the real window: whatever wiped or replaced the
// entries (a new track count, an opened design, typing) is taken back whole by
// Undo (Alt+Backspace) and done again by Redo (Ctrl+Y, Ctrl+Shift+Z).
#include <QFile>
#include <QTemporaryDir>

#include "uDesignFile.h"
#include "uUIHandler.h"
#include "uWindowTest.h"

using namespace pulsedisc;

namespace {

// A custom string of Length cells, different for each Seed.
QString Pattern(int Length, int Seed) {
    QString Text;
    for (int i = 0; i < Length; ++i)
        Text += ((i * 7 + Seed) % 3 == 0) ? QLatin1Char('1') : QLatin1Char('0');
    return Text;
}

}  // namespace

class TDesignHistoryTest : public TWindowTest {
    Q_OBJECT
    TWheelInputs Entries() const { return W->TypedEntries(); }
    // The keys go to whatever has the focus, as the user's would.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Mods) {
        QWidget* Focus = QApplication::focusWidget();
        QTest::keyClick(Focus ? Focus : W.get(), Key, Mods);
    }
    void Undo() { Press(Qt::Key_Backspace, Qt::AltModifier); }
    void Redo() { Press(Qt::Key_Y, Qt::ControlModifier); }
    void RedoShiftZ() { Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void UndoGivesBackStringsWipedByANewTrackCount() {
        ChooseWheelType(wtCustom);
        Retype(W->edNumTracksBox, "3");
        const QString Strings[] = {Pattern(600, 0), Pattern(404, 1), Pattern(301, 2)};
        for (int k = 1; k <= 3; ++k) {
            // Tabbing in selects the whole box, as it does for the user.
            W->TrackBox[k]->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(W->TrackBox[k], Strings[k - 1]);
        }
        const TWheelInputs Typed = Entries();
        Retype(W->edNumTracksBox, "8");
        QCOMPARE(W->TrackBox[1]->text(), QString());

        W->WheelBitmapCurrent = true;
        Undo();
        QVERIFY(Entries() == Typed);
        for (int k = 1; k <= 3; ++k) QCOMPARE(W->TrackBox[k]->text(), Strings[k - 1]);
        QCOMPARE(ShownRows(W->TrackBox), QString("123"));
        QVERIFY(!W->WheelBitmapCurrent);

        Redo();
        QCOMPARE(W->edNumTracksBox->text(), QString("8"));
        QCOMPARE(W->TrackBox[1]->text(), QString());
        Undo();
        RedoShiftZ();
        QCOMPARE(W->edNumTracksBox->text(), QString("8"));
        // Ctrl+Z is still Exit.
        QVERIFY(W->isVisible());
    }

    void OpenDesignIsOneStep() {
        QTemporaryDir Files;
        TWheelInputs Design;
        Design.WheelTypeIndex = wtGray;
        Design.NumTracksText = "4";
        Design.ODText = "3.25";
        Design.DirectionIndex = drIncrCCW;
        const QString Path = Files.filePath("gray.pdesign");
        WriteDesignFile(Design, std::filesystem::path(QFile::encodeName(Path).toStdString()));

        Retype(W->edODBox, "2.5");
        W->edIDBox->setFocus();  // the typed edit ends
        const TWheelInputs Before = Entries();
        Fake.OpenAnswer = Path;
        W->mnuOpenDesign->trigger();
        const TWheelInputs Opened = Entries();
        QCOMPARE(Opened.ODText, std::string("3.25"));

        Undo();
        QVERIFY(Entries() == Before);
        Redo();
        QVERIFY(Entries() == Opened);
        // A new edit after an undo leaves nothing to redo.
        Undo();
        Retype(W->edPixInBox, "600");
        Redo();
        QCOMPARE(W->edPixInBox->text(), QString("600"));
        QCOMPARE(W->edODBox->text(), QString("2.5"));
    }

    void TypedEditsAreOneStepForEachBox() {
        const TWheelInputs Start = Entries();
        Retype(W->edODBox, "3.5");
        Retype(W->edIDBox, "1.25");
        Retype(W->edPixInBox, "2400");
        // The focus is still in the last box: its edit is a step all the same.
        Undo();
        QCOMPARE(W->edPixInBox->text(), QString("1200"));
        QCOMPARE(W->edIDBox->text(), QString("1.25"));
        Undo();
        QCOMPARE(W->edIDBox->text(), QString("0.5"));
        QCOMPARE(W->edODBox->text(), QString("3.5"));
        Undo();
        QVERIFY(Entries() == Start);
        Undo();  // nothing further back: nothing changes
        QVERIFY(Entries() == Start);
        Redo();
        Redo();
        Redo();
        QCOMPARE(W->edPixInBox->text(), QString("2400"));
        QCOMPARE(W->edIDBox->text(), QString("1.25"));
    }

    void AHundredStepsAreKept() {
        const TWheelInputs Start = Entries();
        TWheelInputs Step = Start;
        for (int i = 1; i <= 120; ++i) {
            Step.PixInText = std::to_string(100 + i);
            W->ApplyEntries(Step);
        }
        for (int i = 0; i < 120; ++i) W->mnuUndo->trigger();
        QVERIFY(Entries() == Start);
    }
};

QTEST_MAIN(TDesignHistoryTest)
#include "test_design_history.moc"
