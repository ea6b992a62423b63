// The preview, the full-size image and its flags, and the Save command.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include "uWindowTest.h"

using namespace pulsedisc;

Q_DECLARE_METATYPE(TConfirmResult)

class TSaveWheelTest : public TWindowTest {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> Dir;

    QString PathOf(const QString& Name) const { return Dir->filePath(Name); }
    static QByteArray Contents(const QString& Path) {
        QFile File(Path);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    void SaveAs(const std::optional<QString>& Answer) {
        Fake.SaveAnswer = Answer;
        W->mnuSaveWheel->trigger();
    }
    // Pixel (x, y) of a saved 1-bit square file, 1 for white: rows are stored
    // bottom row first, the leftmost pixel in the top bit.
    static int Bit(const QByteArray& File, int Side, int x, int y) {
        const int RowLength = (Side + 31) / 32 * 4;
        return (uint8_t(File[62 + RowLength * (Side - 1 - y) + x / 8]) >> (7 - x % 8)) & 1;
    }
    static int TopLeftBit(const QByteArray& File, int Side) { return Bit(File, Side, 0, 0); }
    // The pixels of (x, y)'s colour in an unbroken line through it, along
    // (DX, DY) and back: the width of a stroke measured across it.
    static int Across(const QByteArray& File, int Side, int x, int y, int DX, int DY) {
        int Count = 1;
        for (const int Sign : {1, -1})
            for (int i = 1;
                 Bit(File, Side, x + Sign * i * DX, y + Sign * i * DY) == Bit(File, Side, x, y);
                 ++i)
                ++Count;
        return Count;
    }

private slots:
    void init() {
        Dir = std::make_unique<QTemporaryDir>();
        OpenWindow();
        // A small wheel: 200 x 200 pixels.
        W->edPixInBox->setText("100");
        Retype(W->TrackBox[1], "16");
    }
    void cleanup() {
        CloseWindow();
        Dir.reset();
    }

    void StartsWithNoImage() {
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
        QVERIFY(!W->WheelBitmap);
    }

    void SaveWritesTheFullSizeImage() {
        SaveAs(PathOf("wheel.bmp"));
        QVERIFY(Fake.Errors.isEmpty());
        QCOMPARE(Fake.LastFilter, QString("Bitmap Files (*.bmp)"));
        QCOMPARE(Fake.LastSuffix, QString("bmp"));
        const QByteArray File = Contents(PathOf("wheel.bmp"));
        QCOMPARE(File.size(), 62 + 28 * 200);
        QVERIFY(File.startsWith("BM"));
        QCOMPARE(TopLeftBit(File, 200), 1);  // white background
        // The hub's cross-hair, black on the white inside of the hub (radius
        // 24 around (100, 100)): both bars drawn with the full-size pen of 3 pixels.
        QCOMPARE(Bit(File, 200, 100, 88), 0);
        QCOMPARE(Across(File, 200, 100, 88, 1, 0), 3);
        QCOMPARE(Bit(File, 200, 112, 100), 0);
        QCOMPARE(Across(File, 200, 112, 100, 0, 1), 3);
        QVERIFY(W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
        QCOMPARE(W->WheelBitmap->Width(), 200);

        // The dialog offers the name chosen last time.
        SaveAs(std::nullopt);
        QCOMPARE(Fake.OfferedNames, (QStringList{QString(), PathOf("wheel.bmp")}));
    }

    void NegativeFileIsTheExactInverseDrawnWithTheSamePen() {
        SaveAs(PathOf("positive.bmp"));
        Click(W->cbxNegImage);
        SaveAs(PathOf("negative.bmp"));
        const QByteArray Positive = Contents(PathOf("positive.bmp"));
        const QByteArray Negative = Contents(PathOf("negative.bmp"));
        QCOMPARE(Negative.size(), Positive.size());
        QCOMPARE(Negative.left(62), Positive.left(62));
        const int RowLength = 28;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const int Byte = 62 + y * RowLength + x / 8;
                const int Mask = 0x80 >> (x % 8);
                QVERIFY((Positive[Byte] & Mask) != (Negative[Byte] & Mask));
            }
    }

    void NegativePreviewKeepsItsWhiteStrokes() {
        Click(W->cbxNegImage);
        Click(W->btnValidate);
        // The hub's cross, white on black, is wide enough to survive the reduction.
        QCOMPARE(W->imgThumb->pixmap().toImage().pixel(72, 72), qRgb(255, 255, 255));
        QCOMPARE(W->imgThumb->pixmap().toImage().pixel(1, 1), qRgb(0, 0, 0));
    }

    void EverySaveRendersAnewButACancelledOneKeepsTheImage() {
        SaveAs(PathOf("1.bmp"));
        // Spoil the kept image: a save that renders again repairs it.
        W->WheelBitmap->SetPixel(0, 0, clBlack);
        SaveAs(PathOf("2.bmp"));
        QCOMPARE(TopLeftBit(Contents(PathOf("2.bmp")), 200), 1);

        SaveAs(std::nullopt);
        QVERIFY(W->WheelBitmapCurrent);
        W->WheelBitmap->SetPixel(0, 0, clBlack);
        SaveAs(PathOf("3.bmp"));
        QCOMPARE(TopLeftBit(Contents(PathOf("3.bmp")), 200), 0);
        QCOMPARE(Fake.SaveDialogs, 4);
    }

    void SizeChangeReleasesTheImage() {
        SaveAs(PathOf("1.bmp"));
        QVERIFY(W->WheelBitmapAllocated());
        W->edODBox->setText("2.5");
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmap);
        W->edODBox->setText("2.0");
        QVERIFY(!W->WheelBitmap);
        SaveAs(PathOf("2.bmp"));
        QVERIFY(W->WheelBitmapAllocated());
        QCOMPARE(Contents(PathOf("2.bmp")), Contents(PathOf("1.bmp")));
        // An unreadable size only marks the image out of date.
        SaveAs(std::nullopt);
        W->edPixInBox->setText("");
        QVERIFY(W->WheelBitmapAllocated());
        QVERIFY(!W->WheelBitmapCurrent);
    }

    void InvalidInputsStopTheSave() {
        W->TrackBox[1]->clear();
        SaveAs(PathOf("wheel.bmp"));
        QCOMPARE(Fake.Messages, QStringList{"Missing or invalid track data"});
        QCOMPARE(Fake.SaveDialogs, 0);
        QVERIFY(!W->WheelBitmapAllocated());
        QVERIFY(!QFile::exists(PathOf("wheel.bmp")));
    }

    void ExistingFileIsReplacedUnlessTheAnswerIsNo_data() {
        QTest::addColumn<TConfirmResult>("Answer");
        QTest::addColumn<bool>("Replaced");
        QTest::newRow("yes") << TConfirmResult::Yes << true;
        QTest::newRow("no or escape") << TConfirmResult::No << false;
        QTest::newRow("box closed") << TConfirmResult::Closed << true;
    }
    void ExistingFileIsReplacedUnlessTheAnswerIsNo() {
        QFETCH(TConfirmResult, Answer);
        QFETCH(bool, Replaced);
        {
            QFile Old(PathOf("wheel.bmp"));
            QVERIFY(Old.open(QIODevice::WriteOnly));
            Old.write("old");
        }
        Fake.ConfirmAnswer = Answer;
        SaveAs(PathOf("wheel.bmp"));
        QCOMPARE(Fake.Questions,
                 QStringList{"wheel.bmp already exists.  Do you wish to overwrite it?"});
        QCOMPARE(Contents(PathOf("wheel.bmp")).startsWith("BM"), Replaced);
        QCOMPARE(W->WheelBitmapCurrent, !Replaced);
    }

    void FailedWriteIsReportedAndKeepsTheImageCurrent() {
        // A folder path through a plain file cannot be written, not even by root.
        QFile Plain(PathOf("plain"));
        QVERIFY(Plain.open(QIODevice::WriteOnly));
        Plain.close();
        SaveAs(PathOf("plain/wheel.bmp"));
        QCOMPARE(Fake.Errors.size(), 1);
        QVERIFY(W->WheelBitmapCurrent);
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // An existing entry that cannot be replaced stays as it was.
        QVERIFY(QDir(Dir->path()).mkpath("taken.bmp/inside"));
        SaveAs(PathOf("taken.bmp"));
        QCOMPARE(Fake.Errors.size(), 2);
        QVERIFY(QFileInfo(PathOf("taken.bmp/inside")).isDir());
        QVERIFY(W->WheelBitmapCurrent);
        QVERIFY(W->isEnabled());
    }
};

QTEST_MAIN(TSaveWheelTest)
#include "test_save_wheel.moc"
