// PrintBitmap: the whole bitmap, the right way up, pixel for pixel, and at one
// bit per pixel in a PDF.
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "uPrintBitmap.h"

using namespace pulsedisc;

namespace {

// Asymmetric, with a black top row and left column, so a flipped or mirrored
// copy shows; 37 wide, so the last byte of every row is only partly used.
TBitmap Fixture() {
    TBitmap Bitmap(37, 23);
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            Bitmap.SetPixel(x, y,
                            (x == 0 || y == 0 || (x * 7 + y * 3) % 5 == 0) ? clBlack : clWhite);
    return Bitmap;
}

QRgb Expected(const TBitmap& Bitmap, int x, int y) {
    return Bitmap.Pixel(x, y) == clBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

// The layout of a print at the bitmap's own size: the print image is then the
// bitmap itself, made the way every print makes it.
TPrintLayout SameSize(const TBitmap& Bitmap) {
    TPrintLayout Layout;
    Layout.W = Bitmap.Width();
    Layout.H = Bitmap.Height();
    return Layout;
}

}  // namespace

class TestPrintBitmap : public QObject {
    Q_OBJECT

private slots:
    void CopiesEveryPixelIntoTheRectangleOnly_data() {
        QTest::addColumn<int>("Scale");
        QTest::newRow("one pixel per pixel") << 1;
        QTest::newRow("enlarged 3 to 1") << 3;
    }
    void CopiesEveryPixelIntoTheRectangleOnly() {
        QFETCH(int, Scale);
        const TBitmap Bitmap = Fixture();
        const QRgb Grey = qRgb(128, 128, 128);
        QImage Page(200, 100, QImage::Format_RGB32);
        Page.fill(Grey);
        const QRect Rect(11, 7, Bitmap.Width() * Scale, Bitmap.Height() * Scale);
        {
            QPainter Painter(&Page);
            // A caller's smoothing must not blur the copy.
            Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            PrintBitmap(Painter, Rect, PrintImage(Bitmap, SameSize(Bitmap)));
            QVERIFY(Painter.testRenderHint(QPainter::SmoothPixmapTransform));
        }
        for (int y = 0; y < Page.height(); ++y)
            for (int x = 0; x < Page.width(); ++x) {
                const QRgb Want = Rect.contains(x, y) ? Expected(Bitmap, (x - Rect.left()) / Scale,
                                                                 (y - Rect.top()) / Scale)
                                                      : Grey;
                if (Page.pixel(x, y) != Want)
                    QFAIL(qPrintable(QString("pixel (%1, %2) is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(Page.pixel(x, y), 0, 16)
                                         .arg(Want, 0, 16)));
            }
    }

    // The PDF engine is what a printer receives on Linux: the image must stay
    // one bit per pixel, uninterpolated, at the writer's resolution.
    void ReachesAPdfAsOneBitPerPixel() {
        const QString PdfImages = QStandardPaths::findExecutable("pdfimages");
        if (PdfImages.isEmpty()) QSKIP("pdfimages (poppler-utils) is not installed");
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        const TBitmap Bitmap = Fixture();
        {
            QPdfWriter Writer(Dir.filePath("page.pdf"));
            Writer.setResolution(600);
            QPainter Painter(&Writer);
            Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            PrintBitmap(Painter, QRect(300, 600, Bitmap.Width(), Bitmap.Height()),
                        PrintImage(Bitmap, SameSize(Bitmap)));
        }
        QProcess List;
        List.start(PdfImages, {"-list", Dir.filePath("page.pdf")});
        QVERIFY(List.waitForFinished());
        const QStringList Lines =
            QString(List.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 3);  // two heading lines, one image
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        const QStringList F = Lines[2].simplified().split(' ');
        QCOMPARE(F[2], QString("image"));
        QCOMPARE(F[3].toInt(), Bitmap.Width());
        QCOMPARE(F[4].toInt(), Bitmap.Height());
        QCOMPARE(F[7].toInt(), 1);
        QCOMPARE(F[9], QString("no"));
        QCOMPARE(F[12].toInt(), 600);
        QCOMPARE(F[13].toInt(), 600);

        QProcess Extract;
        Extract.start(PdfImages, {"-png", Dir.filePath("page.pdf"), Dir.filePath("img")});
        QVERIFY(Extract.waitForFinished());
        const QImage Image(Dir.filePath("img-000.png"));
        QCOMPARE(Image.size(), QSize(Bitmap.Width(), Bitmap.Height()));
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                QCOMPARE(Image.pixel(x, y), Expected(Bitmap, x, y));
    }
};

QTEST_MAIN(TestPrintBitmap)
#include "test_print_bitmap.moc"
