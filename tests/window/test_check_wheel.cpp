// The Check Wheel command through the real window: the image drawn when it is
// not current, the report shown with its findings listed, and a click on a
// finding taking the view there.
#include <QAction>
#include <fstream>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTextBrowser>

#include "frmWheelCheck.h"
#include "GreyPngFile.h"
#include "ScanMaker.h"
#include "ScratchFolder.h"
#include "uDrawWheel.h"
#include "uMonoImage.h"
#include "uWheelView.h"
#include "uWindowTest.h"

using namespace pulsedisc;

class TCheckWheelTest : public TWindowTest {
    Q_OBJECT

    // Runs the check from the menu; Inspect gets the window while it is shown.
    void CheckWheel(const std::function<void(TWheelCheck&)>& Inspect) {
        bool Shown = false;
        Fake.OnDialog = [&](QDialog& Dialog) {
            auto* Window = qobject_cast<TWheelCheck*>(&Dialog);
            QVERIFY(Window);
            QVERIFY(QTest::qWaitForWindowExposed(Window));
            Shown = true;
            Inspect(*Window);
        };
        W->mnuCheckWheel->trigger();
        QVERIFY(Shown);
    }
    static QStringList Findings(const TWheelCheck& Window) {
        QStringList Items;
        for (int i = 0; i < Window.lstFindings->count(); ++i)
            Items << Window.lstFindings->item(i)->text();
        return Items;
    }

private slots:
    void init() {
        OpenWindow();
        // A small wheel: 200 x 200 pixels, 16 cells.
        W->edPixInBox->setText("100");
        Retype(W->TrackBox[1], "16");
    }
    void cleanup() { CloseWindow(); }

    void CheckDrawsTheImageAndShowsTheReport() {
        QVERIFY(!W->WheelBitmap);
        CheckWheel([&](TWheelCheck& Window) {
            QCOMPARE(Window.windowTitle(), QString("Wheel Check"));
            QCOMPARE(Window.lblVerdict->text(), QString("The wheel reads as designed."));
            const QString Tracks = Window.txtTracks->toPlainText();
            QVERIFY2(Tracks.contains("Track 1: reads as designed"), qPrintable(Tracks));
            QVERIFY(Tracks.contains("narrowest clear"));
            QCOMPARE(Findings(Window), QStringList{"None: every track reads as designed."});
            // The view shows the whole wheel.
            QCOMPARE(Window.imgWheel->Zoom(), Window.imgWheel->WholeZoom());
            QCOMPARE(Window.imgWheel->Centre(), QPointF(100, 100));
        });
        QCOMPARE(Fake.DialogTitles, QStringList{"Wheel Check"});
        QVERIFY(W->WheelBitmapCurrent);
        QCOMPARE(W->WheelBitmap->Width(), 200);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void FindingsAreListedAndAClickTakesTheViewThere() {
        CheckWheel([](TWheelCheck&) {});
        // Spoil the kept image, which is current and so not drawn again: clear
        // cell 3 of the track (45 to 67.5 degrees) gets a black blot.
        const double Middle = 56.25 * M_PI / 180, R = 60;
        const int X = 100 + int(std::lround(R * std::cos(Middle)));
        const int Y = 100 - int(std::lround(R * std::sin(Middle)));
        for (int y = Y - 2; y <= Y + 2; ++y)
            for (int x = X - 2; x <= X + 2; ++x)
                W->WheelBitmap->SetPixel(x, y, clBlack);

        CheckWheel([&](TWheelCheck& Window) {
            QVERIFY(Window.lblVerdict->text().startsWith("The wheel does not read as designed"));
            const QStringList Items = Findings(Window);
            QVERIFY2(!Items.isEmpty() && Items[0].startsWith("Track 1 at 56.") &&
                         Items[0].contains("cell 3 (") && Items[0].contains("reads partly filled"),
                     qPrintable(Items.join('\n')));

            QListWidget* List = Window.lstFindings;
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                              List->visualItemRect(List->item(0)).center());
            TWheelView* View = Window.imgWheel;
            QCOMPARE(View->SelectedMark(), 0);
            QVERIFY(View->Zoom() >= 4 * View->WholeZoom());
            const QPointF Target = Window.FindingPoint(Window.Report().Findings[0]);
            QVERIFY(std::abs(Target.x() - (X + 0.5)) < 2 && std::abs(Target.y() - (Y + 0.5)) < 2);
            QVERIFY(std::abs(View->Centre().x() - Target.x()) < 0.01);
            QVERIFY(std::abs(View->Centre().y() - Target.y()) < 0.01);
            // The blot fills the middle of the view (black, or the grid's dark grey).
            QImage Frame(View->size(), QImage::Format_RGB32);
            View->Render(Frame);
            QVERIFY(qGray(Frame.pixel(Frame.width() / 2, Frame.height() / 2)) < 100);

            // Whole Wheel goes back.
            Click(Window.btnWhole);
            QCOMPARE(View->Zoom(), View->WholeZoom());
        });
    }

    void PrinterResolutionChecksAgain() {
        CheckWheel([&](TWheelCheck& Window) {
            QCOMPARE(Window.Report().Warnings(), 0);
            // Runs of about 20 pixels (5 mm at 100 pixels per inch) are under
            // two dots of a 10-dpi printer.
            Window.edPrinterDpi->setValue(10);
            QCOMPARE(Window.Report().PrinterDpi, 10);
            QVERIFY(Window.Report().Warnings() > 0);
            QVERIFY(Findings(Window)[0].startsWith("Warning: Track 1 at"));
            QVERIFY(Findings(Window)[0].contains("under two dots of a 10 dpi printer"));
        });
    }

    // Enter in the resolution box checks again and leaves the window open; the
    // next check starts at the resolution set last.
    void EnterTakesThePrinterResolutionAndItIsKept() {
        CheckWheel([&](TWheelCheck& Window) {
            Window.edPrinterDpi->setFocus();
            Window.edPrinterDpi->selectAll();
            QTest::keyClicks(Window.edPrinterDpi, "10");
            QTest::keyClick(Window.edPrinterDpi, Qt::Key_Return);
            QVERIFY(Window.isVisible());
            QCOMPARE(Window.Report().PrinterDpi, 10);
            QVERIFY(Window.Report().Warnings() > 0);
        });
        CheckWheel([&](TWheelCheck& Window) {
            QCOMPARE(Window.edPrinterDpi->value(), 10);
            QVERIFY(Window.Report().Warnings() > 0);
        });
    }

    void ShortcutWorksFromAnEntryBox() {
        W->edODBox->setFocus();
        Fake.OnDialog = [](QDialog&) {};
        QTest::keyClick(W->edODBox, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(Fake.DialogTitles, QStringList{"Wheel Check"});
        QCOMPARE(W->edODBox->text(), QString("2.0"));
    }

    // The window's own wheel of 1024 cells at 1200 ppi: drawn in the artwork
    // style it does not read as designed; in the exact style, chosen in
    // Artwork Options, the image drawn is the exact one, it reads as designed
    // and the report names the style. An offset that closes cells is refused
    // before anything is drawn.
    void TheChosenStyleIsDrawnCheckedAndNamed() {
        W->edPixInBox->setText("1200");
        Retype(W->TrackBox[1], "1024");
        CheckWheel([](TWheelCheck& Window) {
            QVERIFY(Window.lblVerdict->text().startsWith("The wheel does not read as designed"));
            QVERIFY(Window.txtTracks->toPlainText().startsWith("Style: artwork"));
        });
        const TArtworkOptions Exact{TExportStyle::Exact, -2, 0};
        Fake.ArtworkAnswer = Exact;
        W->mnuArtworkOptions->trigger();
        QVERIFY(!W->WheelBitmapCurrent);
        CheckWheel([](TWheelCheck& Window) {
            QVERIFY(Window.lblVerdict->text().startsWith("The wheel reads as designed"));
            QVERIFY(
                Window.txtTracks->toPlainText().startsWith("Style: exact, edge offset -2.0 µm"));
        });
        const TBitmap Expected = DrawFullSizeImage(W->WheelDesign, Exact);
        QVERIFY(W->WheelBitmap->Width() == Expected.Width());
        int Differ = 0;
        for (int y = 0; y < Expected.Height(); ++y)
            for (int x = 0; x < Expected.Width(); ++x)
                Differ += W->WheelBitmap->Pixel(x, y) != Expected.Pixel(x, y);
        QCOMPARE(Differ, 0);
        QCOMPARE(W->ThumbPicture(), MonoImage(DrawPreviewImage(W->WheelDesign, Exact)));

        Fake.ArtworkAnswer = TArtworkOptions{TExportStyle::Exact, 30, 0};
        W->mnuArtworkOptions->trigger();
        Fake.DialogTitles.clear();
        W->mnuCheckWheel->trigger();
        QCOMPARE(Fake.Errors, QStringList{"The preview could not be drawn: An edge offset of "
                                          "30.0 µm closes the clear cells of track 1 at its "
                                          "inner edge: it allows at most 19.4 µm."});
        QVERIFY(Fake.DialogTitles.isEmpty());
    }

    // Check a Scan... asks for a file and shows its check in place of the
    // image's: the scan's registration, the verdict, the findings, the scan
    // as laid onto the image. A file that cannot be read says why and leaves
    // the report as it was; a cancelled dialog does nothing.
    void CheckAScanShowsItsReport() {
        const pulsedisc::testing::TScratchFolder Folder;
        const QString Good = QString::fromStdString((Folder / "scan.png").string());
        const QString Blotted = QString::fromStdString((Folder / "blotted.png").string());
        const QString Text = QString::fromStdString((Folder / "notes.png").string());
        std::ofstream((Folder / "notes.png").string()) << "not a scan\n";
        CheckWheel([&](TWheelCheck& Window) {
            TBitmap Drawing = DrawFullSizeImage(W->WheelDesign);
            const TScanMaking Making{.Scale = 1.6, .Turn = 1.5, .Blur = 1};
            // 160 dpi: 6299 pixels a metre.
            pulsedisc::testing::WriteGreyPng(Good.toStdString(), MakeScan(Drawing, Making, clBlack), 6299);
            // Clear cell 3 (45 to 67.5 degrees) blotted black.
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x)
                    Drawing.SetPixel(100 + int(std::lround(60 * std::cos(56.25 * M_PI / 180))) + x,
                                     100 - int(std::lround(60 * std::sin(56.25 * M_PI / 180))) + y,
                                     clBlack);
            pulsedisc::testing::WriteGreyPng(Blotted.toStdString(), MakeScan(Drawing, Making, clBlack), 6299);

            Fake.OpenAnswer = Good;
            Click(Window.btnCheckScan);
            QVERIFY(Fake.LastOpenFilter.contains("*.png"));
            QCOMPARE(Window.windowTitle(), QString("Wheel Check: scan.png"));
            QCOMPARE(Window.lblVerdict->text(), QString("The wheel reads as designed."));
            const QString Tracks = Window.txtTracks->toPlainText();
            QVERIFY2(Tracks.startsWith("Scan: the wheel's centre at ("), qPrintable(Tracks));
            QVERIFY2(Tracks.contains("Scale: 160.0 dpi (158.76 µm a pixel), from the file's resolution"),
                     qPrintable(Tracks));
            // The 16 cells of a 200-pixel wheel place the turn to a third of a pixel.
            QVERIFY2(Tracks.contains("Turned: +"), qPrintable(Tracks));
            QVERIFY(std::abs(Window.Report().Scan->Rotation - 1.5) < 0.5);
            QCOMPARE(Window.imgWheel->Zoom(), Window.imgWheel->WholeZoom());
            // The printer's resolution reads the scan again, as a scan.
            Window.edPrinterDpi->setValue(10);
            QVERIFY(Window.Report().Scan.has_value());
            QVERIFY(Window.Report().ReadsAsDesigned());

            Fake.OpenAnswer = Blotted;
            Click(Window.btnCheckScan);
            QVERIFY(Window.lblVerdict->text().startsWith("The wheel does not read as designed"));
            QVERIFY2(Findings(Window)[0].startsWith("Track 1 at 5"), qPrintable(Findings(Window).join('\n')));

            Fake.OpenAnswer = Text;
            Click(Window.btnCheckScan);
            QCOMPARE(Fake.Errors, QStringList{"Cannot read " + Text + ": not a BMP or PNG image"});
            QCOMPARE(Window.windowTitle(), QString("Wheel Check: blotted.png"));
            Fake.OpenAnswer.reset();
            Click(Window.btnCheckScan);
            QCOMPARE(Fake.OpenDialogs, 4);
            QCOMPARE(Fake.Errors.size(), 1);
        });
    }

    void InvalidEntriesShowNoReport() {
        W->TrackBox[1]->clear();
        W->mnuCheckWheel->trigger();
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        QVERIFY(Fake.DialogTitles.isEmpty());
        QVERIFY(!W->WheelBitmap);
    }
};

QTEST_MAIN(TCheckWheelTest)
#include "test_check_wheel.moc"
