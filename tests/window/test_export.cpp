// Export... through the real window, its dialogs answered by the fake: the
// format of the name's ending written, the options asked for vector files
// only, and a cancel, a refusal or a failure writing nothing.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QValidator>

#include "frmArtworkOptions.h"
#include "frmExportOptions.h"
#include "PythonPngReader.h"
#include "uExport.h"
#include "uRadioGroup.h"
#include "uWindowTest.h"

using namespace pulsedisc;

Q_DECLARE_METATYPE(TExportFormat)

namespace {

// The contents with a PDF's creation time (cairo writes the time of writing)
// blanked, so that two writings of one page compare equal.
QByteArray Timeless(QByteArray Contents) {
    static const QRegularExpression Created(R"(/CreationDate \(D:[0-9]+Z?\))");
    const QRegularExpressionMatch Match = Created.match(QString::fromLatin1(Contents));
    if (Match.hasMatch())
        Contents.replace(Match.capturedStart(), Match.capturedLength(), "/CreationDate ()");
    return Contents;
}

// read_png.py's line for a PNG and the BMP of the same wheel.
QString ReadWithPython(const QString& Png, const QString& Bmp) {
    return QString::fromStdString(
        testing::ReadPngsWithPython({testing::LocalPath(Png), testing::LocalPath(Bmp)}));
}

}  // namespace

class TExportTest : public TWindowTest {
    Q_OBJECT
    void Export(const std::optional<QString>& Answer) {
        Fake.SaveAnswer = Answer;
        W->mnuExport->trigger();
    }

private slots:
    void init() {
        OpenWindow();
        TypeSmallWheel();
    }
    void cleanup() { CloseWindow(); }

    void PngHasTheSavedBmpsPixels() {
        Fake.SaveAnswer = PathOf("wheel.bmp");
        W->mnuSaveWheel->trigger();
        // Ctrl+E from an entry box.
        Fake.SaveAnswer = PathOf("wheel.png");
        QTest::keyClick(W->TrackBox[1], Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Fake.Errors, QStringList());
        QCOMPARE(Fake.LastFilter, TMain::ExportFilter);
        QCOMPARE(Fake.LastSuffix, QString("png"));
        QVERIFY(Fake.ExportFormats.isEmpty());  // an image has no options
        QCOMPARE(ReadWithPython(PathOf("wheel.png"), PathOf("wheel.bmp")),
                 QString("200x200 depth=1 colour=0 interlace=0 phys=3937,3937,1 pixels=same\n"));
        // Said in a line of the window, with nothing to dismiss.
        QCOMPARE(W->lblSaved->text(), QString("Saved wheel.png, 200 x 200, 100 ppi"));
        QVERIFY(Fake.Messages.isEmpty());
        // A BMP by Export is Save Pulsedisc As's file.
        Export(PathOf("again.BMP"));
        QCOMPARE(testing::ReadFile(PathOf("again.BMP")), testing::ReadFile(PathOf("wheel.bmp")));
        // The dialog offers the name chosen last time.
        QCOMPARE(Fake.OfferedNames.last(), PathOf("wheel.png"));
    }

    void VectorFilesAskForTheirOptions_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<TExportFormat>("Format");
        QTest::addColumn<QByteArray>("Starts");
        QTest::newRow("SVG") << "wheel.svg" << TExportFormat::Svg << QByteArray("<?xml");
        QTest::newRow("PDF") << "wheel.pdf" << TExportFormat::Pdf << QByteArray("%PDF-");
        QTest::newRow("DXF") << "wheel.DXF" << TExportFormat::Dxf << QByteArray("0");
    }
    void VectorFilesAskForTheirOptions() {
        QFETCH(QString, Name);
        QFETCH(TExportFormat, Format);
        QFETCH(QByteArray, Starts);
        Fake.ExportAnswer = TExportChoice{TExportStyle::Exact, TPdfPage::Letter};
        Export(PathOf(Name));
        QCOMPARE(Fake.Errors, QStringList());
        QCOMPARE(Fake.ExportFormats, QList<TExportFormat>{Format});
        QCOMPARE(W->ExportChoice, (TExportChoice{TExportStyle::Exact, TPdfPage::Letter}));
        QVERIFY(testing::ReadFile(PathOf(Name)).trimmed().startsWith(Starts));
        // The file is the core's export of the same design in the style and on
        // the page chosen.
        const QString Core = PathOf("core" + Name);
        const TExport Expected{Core.toStdString(), Format,
                               TArtworkOptions{TExportStyle::Exact, 0, 0}, TPdfPage::Letter};
        std::optional<TBitmap> NoImage;
        TFileBatch Files;
        AddExports(Files, std::span(&Expected, 1), W->WheelDesign, NoImage);
        Files.Commit();
        QCOMPARE(Timeless(testing::ReadFile(PathOf(Name))), Timeless(testing::ReadFile(Core)));
        // The next dialog offers the page chosen, and the style of the
        // window's artwork options.
        Fake.ExportAnswer.reset();
        Export(PathOf("other" + Name));
        QCOMPARE(Fake.OfferedExportChoices.last(),
                 (TExportChoice{TExportStyle::Artwork, TPdfPage::Letter}));
        QVERIFY(!QFile::exists(PathOf("other" + Name)));

        // With the exact style, an edge offset and a kerf chosen for the
        // window, the dialog starts from them and the file takes them all.
        const TArtworkOptions Chosen{TExportStyle::Exact, 5, 100};
        Fake.ArtworkAnswer = Chosen;
        W->mnuArtworkOptions->trigger();
        Fake.ExportAnswer = TExportChoice{TExportStyle::Exact, TPdfPage::Letter};
        Export(PathOf("offset" + Name));
        QCOMPARE(Fake.OfferedExportChoices.last(),
                 (TExportChoice{TExportStyle::Exact, TPdfPage::Letter}));
        const TExport WithOffset{Core.toStdString(), Format, Chosen, TPdfPage::Letter};
        TFileBatch Again;
        AddExports(Again, std::span(&WithOffset, 1), W->WheelDesign, NoImage);
        Again.Commit();
        QCOMPARE(Timeless(testing::ReadFile(PathOf("offset" + Name))),
                 Timeless(testing::ReadFile(Core)));
        QVERIFY(Timeless(testing::ReadFile(PathOf(Name))) != Timeless(testing::ReadFile(Core)));
    }

    void CancelsRefusalsAndFailuresWriteNothing() {
        QFile Old(PathOf("old.png"));
        QVERIFY(Old.open(QIODevice::WriteOnly));
        Old.write("old");
        Old.close();

        Export(std::nullopt);  // the save dialog cancelled
        Fake.ConfirmAnswer = TConfirmResult::No;
        Export(PathOf("old.png"));
        QCOMPARE(Fake.Questions,
                 QStringList{"old.png already exists.  Do you wish to overwrite it?"});
        QCOMPARE(testing::ReadFile(PathOf("old.png")), QByteArray("old"));
        QVERIFY(Fake.Errors.isEmpty());

        // A name of no format is refused before the question about replacing it.
        QFile Gif(PathOf("wheel.gif"));
        QVERIFY(Gif.open(QIODevice::WriteOnly));
        Gif.close();
        const qsizetype Asked = Fake.Questions.size();
        Export(PathOf("wheel.gif"));
        QCOMPARE(Fake.Questions.size(), Asked);
        QVERIFY(QFile::remove(PathOf("wheel.gif")));
        Export(PathOf("missing/wheel.png"));
        QCOMPARE(Fake.Errors,
                 (QStringList{"The file could not be exported: cannot tell the format of " +
                                  PathOf("wheel.gif") +
                                  ": the name must end in .bmp, .png, .svg, .pdf or .dxf",
                              "The file could not be exported: Cannot write " +
                                  PathOf("missing/wheel.png") + ": No such file or directory"}));
        QCOMPARE(QDir(Scratch->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"old.png"});

        // Invalid entries stop it before the dialog.
        W->TrackBox[1]->clear();
        const int Dialogs = Fake.SaveDialogs;
        Export(PathOf("wheel.png"));
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        QCOMPARE(Fake.SaveDialogs, Dialogs);
        QVERIFY(!QFile::exists(PathOf("wheel.png")));
    }

    void OptionsDialogShowsThePageForAPdfOnly() {
        const TExportChoice Previous{TExportStyle::Exact, TPdfPage::A4};
        TExportOptions Svg(TExportFormat::Svg, Previous);
        Svg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Svg));
        QVERIFY(!Svg.rgpPage);
        QCOMPARE(Svg.rgpStyle->ItemIndex(), int(TExportStyle::Exact));
        QTest::mouseClick(Svg.rgpStyle->Button(0), Qt::LeftButton);
        QCOMPARE(Svg.Choice(), (TExportChoice{TExportStyle::Artwork, TPdfPage::A4}));

        TExportOptions Pdf(TExportFormat::Pdf, Previous);
        Pdf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pdf));
        QCOMPARE(Pdf.rgpPage->ItemIndex(), int(TPdfPage::A4));
        QCOMPARE(Pdf.rgpPage->Count(), 3);
        QTest::mouseClick(Pdf.rgpPage->Button(2), Qt::LeftButton);
        QCOMPARE(Pdf.Choice(), (TExportChoice{TExportStyle::Exact, TPdfPage::Letter}));
    }

    // Artwork Options: the offsets are the exact style's, shown and taken with
    // it only; every item shown whole.
    void ArtworkOptionsDialogTakesOffsetsWithTheExactStyle() {
        const TArtworkOptions Exact{TExportStyle::Exact, -12.5, 150};
        TArtworkOptionsDialog Dialog(Exact, W.get());
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        QCOMPARE(Dialog.rgpStyle->ItemIndex(), int(TExportStyle::Exact));
        QVERIFY(Dialog.edEdgeOffset->isEnabled() && Dialog.edKerf->isEnabled());
        QVERIFY(Dialog.Options() == Exact);
        QCOMPARE(Dialog.edEdgeOffset->text(), QString("-12.5 µm"));
        QTest::mouseClick(Dialog.rgpStyle->Button(0), Qt::LeftButton);
        QVERIFY(!Dialog.edEdgeOffset->isEnabled() && !Dialog.edKerf->isEnabled());
        QVERIFY(Dialog.Options() == TArtworkOptions());
        QTest::mouseClick(Dialog.rgpStyle->Button(1), Qt::LeftButton);
        QVERIFY(Dialog.Options() == Exact);
        for (int i = 0; i < Dialog.rgpStyle->Count(); ++i) {
            const QRadioButton* Item = Dialog.rgpStyle->Button(i);
            QVERIFY2(Item->width() >= Item->sizeHint().width(), qPrintable(Item->text()));
        }
    }

    // An exported file with a feature under the minimum chosen is written, and
    // a message names the track and its width; a finer workshop hears nothing.
    void MinimumFeatureWarnsOnceTheFileIsWritten() {
        TArtworkOptions Coarse{TExportStyle::Exact};
        Coarse.MinFeatureMm = 5.0;
        Fake.ArtworkAnswer = Coarse;
        W->mnuArtworkOptions->trigger();
        Fake.ExportAnswer = TExportChoice{TExportStyle::Exact, TPdfPage::Fit};
        Export(PathOf("wheel.svg"));
        QVERIFY(QFile::exists(PathOf("wheel.svg")));
        QCOMPARE(Fake.Messages,
                 QStringList{"The file is written, but the workshop may not make every feature."});
        QVERIFY2(Fake.Details.last().startsWith("Track 1's cells are ") &&
                     Fake.Details.last().endsWith("under the minimum feature of 5.0 mm."),
                 qPrintable(Fake.Details.last()));
        QCOMPARE(Fake.Errors, QStringList());
        // Another style for this file keeps the minimum; a finer one is quiet.
        Fake.ExportAnswer = TExportChoice{TExportStyle::Artwork, TPdfPage::Fit};
        Export(PathOf("art.pdf"));
        QCOMPARE(Fake.Messages.size(), 2);
        Coarse.MinFeatureMm = 0.2;
        Fake.ArtworkAnswer = Coarse;
        W->mnuArtworkOptions->trigger();
        Fake.ExportAnswer = TExportChoice{TExportStyle::Exact, TPdfPage::Fit};
        Export(PathOf("fine.dxf"));
        QVERIFY(QFile::exists(PathOf("fine.dxf")));
        QCOMPARE(Fake.Messages.size(), 2);
    }

    // The mirror and the label in Artwork Options, with either style; the
    // label takes printable ASCII only.
    void ArtworkOptionsDialogTakesMirrorAndLabel() {
        TArtworkOptions Film;
        Film.Mirror = true;
        Film.Label = "Disc 1";
        TArtworkOptionsDialog Dialog(Film, W.get());
        QVERIFY(Dialog.cbxMirror->isChecked());
        QVERIFY(Dialog.Options() == Film);
        Dialog.edLabel->clear();
        QTest::keyClicks(Dialog.edLabel, QString("A<B>"));
        QString Accented = QString::fromUtf8("A\u00e9");
        int At = 0;
        QCOMPARE(Dialog.edLabel->validator()->validate(Accented, At), QValidator::Invalid);
        Dialog.cbxMirror->setChecked(false);
        QCOMPARE(Dialog.Options().Label, std::string("A<B>"));
        QVERIFY(!Dialog.Options().Mirror);
    }

    // The slotted disc is the exact style's, its material the slotted disc's;
    // all of it comes back as set, and the artwork style drops it.
    void ArtworkOptionsDialogTakesTheSlottedDisc() {
        TArtworkOptions Slotted{TExportStyle::Exact, 0, 150};
        Slotted.Slotted = true;
        Slotted.RimMm = 3;
        Slotted.HubRingMm = 1.5;
        Slotted.BridgeMm = 0.8;
        Slotted.MinFeatureMm = 0.1;
        TArtworkOptionsDialog Dialog(Slotted, W.get());
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        QVERIFY(Dialog.cbSlotted->isChecked() && Dialog.edRim->isEnabled());
        QVERIFY(Dialog.Options() == Slotted);
        Dialog.cbSlotted->setChecked(false);
        QVERIFY(!Dialog.edRim->isEnabled() && !Dialog.edBridge->isEnabled());
        TArtworkOptions Unslotted{TExportStyle::Exact, 0, 150};
        Unslotted.MinFeatureMm = 0.1;
        QVERIFY(Dialog.Options() == Unslotted);
        Dialog.cbSlotted->setChecked(true);
        QTest::mouseClick(Dialog.rgpStyle->Button(0), Qt::LeftButton);
        QVERIFY(!Dialog.cbSlotted->isEnabled() && !Dialog.edRim->isEnabled());
        QVERIFY(!Dialog.Options().Slotted);
    }

    // In the window's font every description is shown whole, none cut off.
    void OptionsDialogShowsEveryItemWhole() {
        TExportOptions Pdf(TExportFormat::Pdf, {}, W.get());
        Pdf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pdf));
        for (const TRadioGroup* Group : {Pdf.rgpStyle, Pdf.rgpPage})
            for (int i = 0; i < Group->Count(); ++i) {
                const QRadioButton* Item = Group->Button(i);
                QVERIFY2(Item->width() >= Item->sizeHint().width(), qPrintable(Item->text()));
            }
    }
};

QTEST_MAIN(TExportTest)
#include "test_export.moc"
