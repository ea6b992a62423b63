// Single-Track Gray Code... through the real window: the dialog's count makes
// track 1 of a custom wheel the code, typed as the user would type it, and the
// wheel drawn from it reads as its sensors should; the dialog shows what a
// count gives.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "frmStgc.h"
#include "uDrawWheel.h"
#include "uStgcCodes.h"
#include "uWheelCheck.h"
#include "uWindowTest.h"

using namespace pulsedisc;

class TStgcWindowTest : public TWindowTest {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void DialogMakesTheWheel() {
        ChooseWheelType(wtGray);
        Retype(W->edNumTracksBox, "4");
        W->edPixInBox->setText("600");
        int Offered = 0;
        for (const int k : {5, 7}) {
            const TStgcCode& Code = *StgcCodeFor(k);
            Fake.StgcAnswer = k;
            W->mnuStgc->trigger();
            QCOMPARE(Fake.OfferedSensors.last(), Offered);
            Offered = k;
            QCOMPARE(W->WheelTypeIndex(), int(wtCustom));
            QCOMPARE(W->edNumTracksBox->text(), QString("1"));  // the Gray wheel's four went
            QCOMPARE(W->TrackBox[1]->text().toStdString(), std::string(Code.Cells));
            Click(W->btnValidate);
            QVERIFY2(Fake.Messages.isEmpty(), qPrintable(Fake.Messages.join("; ")));
            QCOMPARE(W->WheelDesign.Sensors, k);
            QCOMPARE(W->WheelDesign.CellCounts[1], Code.Positions());
            const TCheckReport Report =
                CheckWheel(DrawFullSizeImage(W->WheelDesign), W->WheelDesign);
            QVERIFY(Report.ReadsAsDesigned());
            QCOMPARE(Report.Code.PositionsRead, Code.Positions());
        }
        // A custom wheel keeps its other tracks; cancelling changes nothing.
        Retype(W->edNumTracksBox, "2");
        Retype(W->TrackBox[2], "1100");
        Fake.StgcAnswer = 5;
        W->mnuStgc->trigger();
        QCOMPARE(W->TrackBox[2]->text(), QString("1100"));
        Fake.StgcAnswer.reset();
        W->mnuStgc->trigger();
        QCOMPARE(W->Sensors, 5);
        // A pattern typed over the code is refused while the sensors stand.
        Retype(W->TrackBox[1], "1100");
        Click(W->btnValidate);
        QCOMPARE(Fake.Messages.size(), 1);
        QVERIFY2(Fake.Details[0].startsWith("Track 1 has 4 cells; the 5 sensors sit on"),
                 qPrintable(Fake.Details[0]));
        // None takes them away; so does another wheel type.
        Fake.StgcAnswer = 0;
        W->mnuStgc->trigger();
        QCOMPARE(W->Sensors, 0);
        QCOMPARE(W->TrackBox[1]->text(), QString("1100"));
        Fake.StgcAnswer = 5;
        W->mnuStgc->trigger();
        ChooseWheelType(wtIndex);
        QCOMPARE(W->Sensors, 0);
    }

    // The command is one step of the design history: Undo takes back the
    // code, the sensors and the change of type at once, Redo brings them back.
    void DialogIsOneUndoableStep() {
        Retype(W->TrackBox[1], "24");
        W->EndEditStep();
        const TWheelInputs Before = W->TypedEntries();
        Fake.StgcAnswer = 7;
        W->mnuStgc->trigger();
        const TWheelInputs After = W->TypedEntries();
        QCOMPARE(After.Sensors, 7);
        W->mnuUndo->trigger();
        QVERIFY(W->TypedEntries() == Before);
        QCOMPARE(W->Sensors, 0);
        QCOMPARE(W->TrackBox[1]->text(), QString("24"));
        W->mnuRedo->trigger();
        QVERIFY(W->TypedEntries() == After);
        QCOMPARE(W->Sensors, 7);
    }

    void TheCommandIsInTheEditMenu() {
        QVERIFY(W->Edit1->actions().contains(W->mnuStgc));
        QCOMPARE(W->mnuStgc->text(), QString("&Single-Track Gray Code..."));
    }

    void DialogShowsPositionsAndResolution() {
        TStgcDialog Dialog(5);
        QCOMPARE(Dialog.Sensors(), 5);
        QCOMPARE(Dialog.lblResolution->text(), QString("30 positions, 12.00° each"));
        Dialog.cbxSensors->setCurrentIndex(Dialog.cbxSensors->findData(7));
        QCOMPARE(Dialog.Sensors(), 7);
        QCOMPARE(Dialog.lblResolution->text(), QString("126 positions, 2.86° each"));
        Dialog.cbxSensors->setCurrentIndex(0);
        QCOMPARE(Dialog.Sensors(), 0);
    }
};

QTEST_MAIN(TStgcWindowTest)
#include "test_stgc_window.moc"
