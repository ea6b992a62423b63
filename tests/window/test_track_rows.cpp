// The track rows follow the wheel type and the track count.
#include <QLabel>
#include <QPushButton>

#include "TrackRowCases.h"
#include "uTrackPatterns.h"
#include "uUIHandler.h"
#include "uWindowTest.h"

using namespace pulsedisc;
using namespace pulsedisc::test;

// Each private slot gets a fresh window from init and closes it in cleanup. The helpers below
// count a widget only when isVisibleTo reports it visible relative to the window, so rows hidden
// by the type or count are left out even when the window itself is not on screen.
class TTrackRowsTest : public TWindowTest {
    Q_OBJECT
    QString Texts() const {  // the shown track boxes' texts, "256,128"
        // The texts of shown boxes joined with commas, so three empty boxes give ",," as in the
        // data table.
        QStringList List;
        for (int i = 1; i <= MaxTracks; ++i)
            if (W->TrackBox[i]->isVisibleTo(W.get())) List << W->TrackBox[i]->text();
        return List.join(',');
    }
    QString Disabled() const {  // shown No Code boxes that are disabled
        // Row numbers run together as digits: "34" means rows 3 and 4 show a No Code box that is
        // disabled.
        QString Rows;
        for (int i = 1; i <= MaxTracks; ++i)
            if (W->NoCodeBox[i]->isVisibleTo(W.get()) && !W->NoCodeBox[i]->isEnabled())
                Rows += QString::number(i);
        return Rows;
    }
    QString Labels() const {
        // Empty when neither label is shown; otherwise the shown texts are joined with '|', code
        // label first.
        QStringList List;
        if (W->lblCodeTrack->isVisibleTo(W.get())) List << W->lblCodeTrack->text();
        if (W->lblIndexTrack->isVisibleTo(W.get())) List << W->lblIndexTrack->text();
        return List.join('|');
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // Count is typed before the type is chosen; CountAfter is what the box then holds. Boxes and
    // NoCode list shown rows as digits. Width and ReadOnly hold for every shown track box.
    // FirstOptional and LastOptional are 0 when the type has no optional rows.
    void ConfiguresRowsForTypeAndCount_data() {
        QTest::addColumn<int>("Type");
        QTest::addColumn<QString>("Count");
        QTest::addColumn<QString>("CountAfter");
        QTest::addColumn<QString>("Boxes");
        QTest::addColumn<int>("Width");
        QTest::addColumn<bool>("ReadOnly");
        QTest::addColumn<QString>("Texts");
        QTest::addColumn<QString>("NoCode");
        QTest::addColumn<QString>("NoCodeDisabled");
        QTest::addColumn<QString>("Labels");
        QTest::addColumn<bool>("Direction");
        QTest::addColumn<int>("FirstOptional");
        QTest::addColumn<int>("LastOptional");
        // clang-format off
        QTest::newRow("unencoded 1") << 0 << "1" << "1" << "1" << 42 << false << "" << "1" << "1" << "" << false << 0 << 0;
        // Unencoded with 3 tracks: three empty editable boxes, No Code boxes on all three but only
        // row 1's disabled, and rows 2 to 3 optional.
        QTest::newRow("unencoded 3") << 0 << "3" << "3" << "123" << 42 << false << ",," << "123" << "1" << "" << false << 2 << 3;
        // Choosing index with a count of 1 raises the count to 2, yet only one track box shows,
        // under both labels.
        QTest::newRow("index 1") << 1 << "1" << "2" << "1" << 42 << false << "" << "" << "" << "Code Track|Index Track" << false << 0 << 0;
        QTest::newRow("index 4") << 1 << "4" << "4" << "1" << 42 << false << "" << "34" << "34" << "Code Track|Index Track" << false << 3 << 4;
        QTest::newRow("quadrature 2") << 2 << "2" << "2" << "1" << 42 << false << "" << "" << "" << "Code Track|  Code Track" << false << 0 << 0;
        QTest::newRow("quadrature 1") << 2 << "1" << "2" << "1" << 42 << false << "" << "" << "" << "Code Track|  Code Track" << false << 0 << 0;
        // Gray with 8 tracks fills eight read-only boxes with counts halving from 256 to 2 and
        // enables the direction group.
        QTest::newRow("gray 8") << 3 << "8" << "8" << "12345678" << 42 << true << "256,128,64,32,16,8,4,2" << "" << "" << "" << true << 0 << 0;
        QTest::newRow("gray 3") << 3 << "3" << "3" << "123" << 42 << true << "8,4,2" << "" << "" << "" << true << 0 << 0;
        // Binary with a count of 1 raises it to 2 and shows two read-only boxes, 4 and 2.
        QTest::newRow("binary 1") << 4 << "1" << "2" << "12" << 42 << true << "4,2" << "" << "" << "" << true << 0 << 0;
        QTest::newRow("custom 3") << 5 << "3" << "3" << "123" << 670 << false << ",," << "123" << "1" << "" << false << 2 << 3;
        // clang-format on
    }
    void ConfiguresRowsForTypeAndCount() {
        QFETCH(int, Type);
        QFETCH(QString, Count);
        W->edNumTracksBox->setText(Count);
        ChooseWheelType(Type);
        QCOMPARE(W->WheelTypeIndex(), Type);

        QTEST(W->edNumTracksBox->text(), "CountAfter");
        QTEST(ShownRows(W->TrackBox), "Boxes");
        QTEST(Texts(), "Texts");
        QTEST(ShownRows(W->NoCodeBox), "NoCode");
        QTEST(Disabled(), "NoCodeDisabled");
        QTEST(Labels(), "Labels");
        QTEST(W->rgpDirection->isEnabled(), "Direction");
        QTEST(W->UIHandler()->FirstOptionalRow, "FirstOptional");
        QTEST(W->UIHandler()->LastOptionalRow, "LastOptional");
        // Width and ReadOnly are fetched rather than checked with QTEST because they apply to each
        // shown box in the loop below.
        QFETCH(int, Width);
        QFETCH(bool, ReadOnly);
        for (int i = 1; i <= MaxTracks; ++i) {
            if (!W->TrackBox[i]->isVisibleTo(W.get())) continue;
            QCOMPARE(W->TrackBox[i]->width(), Width);
            QCOMPARE(W->TrackBox[i]->isReadOnly(), ReadOnly);
        }
        for (int i = 1; i <= MaxTracks; ++i)
            QVERIFY(!W->NoCodeBox[i]->isChecked());
        // The tooltip is checked only for custom and unencoded, the two types whose first box
        // takes typed input.
        const QString Hint = Type == wtCustom ? "Enter a track string.1 = filled, 0 = blank"
                                              : "Enter the desired number of cells";
        if (Type == wtCustom || Type == wtUnencoded) QCOMPARE(W->TrackBox[1]->toolTip(), Hint);
    }

    // Every row as the table of row rules has it, the type chosen by mouse and
    // the count typed, from the rows of another type and count.
    void RowsFollowTheSharedTable() {
        // Each case starts from 3 tracks and a type other than its own, unencoded for custom and
        // custom otherwise, so choosing the case's type is a real change. A negative Type means no
        // type at all.
        for (const TTrackRowCase& Case : TrackRowCases()) {
            W->edNumTracksBox->setText("3");
            ChooseWheelType(Case.Type == wtCustom ? wtUnencoded : wtCustom);
            if (Case.Type >= 0)
                ChooseWheelType(Case.Type);
            else
                W->SetWheelTypeIndex(-1);
            Retype(W->edNumTracksBox, QString::number(Case.Count));
            const QString Name = QString::fromLatin1(Case.Name);
            // QVERIFY2 inside the lambda returns only from the lambda, so a failed check marks the
            // test failed yet the remaining checks and cases still run, each message prefixed by
            // the case name.
            auto Check = [&](bool Ok, const char* What) {
                QVERIFY2(Ok, qPrintable(Name + ": " + What));
            };
            // A nonzero Rows is the count the box must show after retyping; zero means the typed
            // count stays.
            Check(W->edNumTracksBox->text() == QString::number(Case.Rows ? Case.Rows : Case.Count),
                  "count after");
            const std::vector<std::string> Fixed = FixedTexts(Case);
            for (int k = 1; k <= MaxTracks; ++k) {
                // In Entries '.' means no box, 's' a 670-wide box and 'f' a read-only one; in
                // NoCodes '.' means no box and 'o' an enabled one, any other character a disabled
                // one.
                const char Entry = RowChar(Case.Entries, k), NoCode = RowChar(Case.NoCodes, k);
                QLineEdit* Box = W->TrackBox[k];
                QCheckBox* Tick = W->NoCodeBox[k];
                Check(Box->isVisibleTo(W.get()) == (Entry != '.'), "track box shown");
                Check(Tick->isVisibleTo(W.get()) == (NoCode != '.'), "No Code box shown");
                Check(!Tick->isChecked(), "No Code box unticked");
                if (NoCode != '.') Check(Tick->isEnabled() == (NoCode == 'o'), "No Code enabled");
                if (Entry == '.') continue;
                Check(Box->width() == (Entry == 's' ? 670 : 42), "box width");
                Check(Box->isReadOnly() == (Entry == 'f'), "box read-only");
                // Fixed is indexed by row number, not from zero.
                Check(Box->text() == QString::fromStdString(Fixed[size_t(k)]), "box text");
            }
            Check(W->UIHandler()->FirstOptionalRow == Case.FirstOptional, "first optional row");
            Check(W->UIHandler()->LastOptionalRow == Case.LastOptional, "last optional row");
            const QString Second = QString::fromLatin1(Case.SecondLabel);
            // An empty SecondLabel means no labels shown; otherwise the first label is always
            // "Code Track".
            Check(Labels() == (Second.isEmpty() ? QString() : "Code Track|" + Second), "labels");
            Check(W->rgpDirection->isEnabled() == Case.Direction, "direction");
        }
    }

    // Custom widens row 1 to 670; switching to index must bring it back to 42 while keeping it
    // shown.
    void CustomToIndexNarrowsTheFirstBox() {
        W->edNumTracksBox->setText("3");
        ChooseWheelType(wtCustom);
        QCOMPARE(W->TrackBox[1]->width(), 670);
        ChooseWheelType(wtIndex);
        QCOMPARE(W->TrackBox[1]->width(), 42);
        QVERIFY(W->TrackBox[1]->isVisibleTo(W.get()));
    }

    // Ticking clears the text and locks the row; unticking unlocks it but the typed "12" does not
    // come back.
    void NoCodeTickEmptiesAndLocksTheRow() {
        W->edNumTracksBox->setText("3");
        QTest::keyClicks(W->TrackBox[2], "12");
        Click(W->NoCodeBox[2]);
        QVERIFY(W->NoCodeBox[2]->isChecked());
        QCOMPARE(W->TrackBox[2]->text(), QString());
        QVERIFY(W->TrackBox[2]->isReadOnly());
        Click(W->NoCodeBox[2]);
        QVERIFY(!W->TrackBox[2]->isReadOnly());
        QCOMPARE(W->TrackBox[2]->text(), QString());
        // Row 1 cannot be blank.
        QVERIFY(!W->NoCodeBox[1]->isEnabled());
    }

    // All MaxTrackCells characters must survive setText, so the box's length limit admits the
    // longest pattern.
    void TrackBoxHoldsTheLongestPattern() {
        ChooseWheelType(wtCustom);
        const QString Long(MaxTrackCells, '1');
        W->TrackBox[1]->setText(Long);
        QCOMPARE(W->TrackBox[1]->text().size(), Long.size());
    }

    // Retyping the count rebuilds the rows: typed text and ticks are dropped and row 3 is editable
    // again.
    void ChangesDiscardTypedEntriesAndTicks() {
        W->edNumTracksBox->setText("3");
        QTest::keyClicks(W->TrackBox[1], "50");
        Click(W->NoCodeBox[3]);
        Retype(W->edNumTracksBox, "4");
        QCOMPARE(W->TrackBox[1]->text(), QString());
        QVERIFY(!W->NoCodeBox[3]->isChecked());
        QVERIFY(!W->TrackBox[3]->isReadOnly());
    }

    // An empty count changes nothing, while 0 and 9 hide every box and label. Ending each pass on
    // unencoded makes the next pass's choice of index a real change.
    void UnreadableCountLeavesRowsAndOutOfRangeHidesThem() {
        W->edNumTracksBox->setText("3");
        QTest::keyClicks(W->TrackBox[1], "50");
        W->edNumTracksBox->setText("");
        QCOMPARE(ShownRows(W->TrackBox), QString("123"));
        QCOMPARE(W->TrackBox[1]->text(), QString("50"));
        for (const char* Count : {"0", "9"}) {
            W->edNumTracksBox->setText("3");
            ChooseWheelType(wtIndex);
            W->edNumTracksBox->setText(Count);
            QCOMPARE(ShownRows(W->TrackBox), QString());
            QCOMPARE(ShownRows(W->NoCodeBox), QString());
            QCOMPARE(Labels(), QString());
            ChooseWheelType(wtUnencoded);
        }
    }

    // SetupTrackBoxes is called directly after the type is cleared, and with no type it hides
    // every row and disables the direction group.
    void NoTypeChosenHidesRows() {
        W->edNumTracksBox->setText("3");
        W->SetWheelTypeIndex(-1);
        QCOMPARE(W->WheelTypeIndex(), -1);
        W->UIHandler()->SetupTrackBoxes();
        QCOMPARE(ShownRows(W->TrackBox), QString());
        QVERIFY(!W->rgpDirection->isEnabled());
    }

    // Tab runs through the three track boxes and then only the No Code boxes of rows 2 and 3; row
    // 1's box is not in the chain.
    void TabGoesFromPreviewThroughTrackBoxesToNoCodeBoxes() {
        W->edNumTracksBox->setText("3");
        W->btnValidate->setFocus();
        QCOMPARE(QApplication::focusWidget(), W->btnValidate);
        const QList<QWidget*> Expected = {W->TrackBox[1], W->TrackBox[2], W->TrackBox[3],
                                          W->NoCodeBox[2], W->NoCodeBox[3]};
        for (QWidget* Next : Expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Next);
        }
    }

    // Direction button 1 is clicked first, so tabbing into each radio group must land on its
    // checked button, not its first.
    void TabEntersRadioGroupsAtTheChosenItem() {
        W->edNumTracksBox->setText("2");
        ChooseWheelType(wtGray);
        QTest::mouseClick(W->rgpDirection->Button(1), Qt::LeftButton);
        W->edPixInBox->setFocus();
        const QList<QWidget*> Expected = {W->rgpDirection->Button(1),
                                          W->cbxNegImage,
                                          W->btnValidate,
                                          W->TrackBox[1],
                                          W->TrackBox[2],
                                          W->rgpWheelType->Button(wtGray),
                                          W->edNumTracksBox};
        for (QWidget* Next : Expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Next);
        }
        // The size estimate is no tab stop.
        QVERIFY(!(W->edBMPSizeBox->focusPolicy() & Qt::TabFocus));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the included moc file supplies
// the metaobject for this class, which is declared in a .cpp file.
QTEST_MAIN(TTrackRowsTest)
#include "test_track_rows.moc"
