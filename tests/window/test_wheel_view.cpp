// The check window's view of the full-size image: what it shows at every zoom,
// and how the mouse zooms and moves it.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "uWheelView.h"

using namespace pulsedisc;

class TWheelViewTest : public QObject {
    Q_OBJECT

    static QImage Frame(const TWheelView& View) {
        QImage Image(View.size(), QImage::Format_RGB32);
        View.Render(Image);
        return Image;
    }
    static int Grey(const QImage& Image, int x, int y) { return qGray(Image.pixel(x, y)); }

private slots:
    void ZoomedInEachImagePixelIsABlock() {
        // 8 x 8 squares of black and white.
        TBitmap Image(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                Image.SetPixel(x, y, TColor(((x / 8) + (y / 8)) % 2));
        TWheelView View;
        View.resize(200, 160);
        View.SetImage(&Image);
        View.ShowAt(QPointF(20.5, 30.5), 5.0);
        const QImage Shown = Frame(View);
        for (int y = 0; y < Shown.height(); y += 3)
            for (int x = 0; x < Shown.width(); x += 3) {
                const QPointF P = View.ImagePoint(QPointF(x + 0.5, y + 0.5));
                const int Expected = P.x() < 0 || P.y() < 0 || P.x() >= 64 || P.y() >= 64 ? 160
                                     : Image.Pixel(int(P.x()), int(P.y())) == clWhite     ? 255
                                                                                          : 0;
                QCOMPARE(Grey(Shown, x, y), Expected);
            }
        // Pixel (20, 30) fills the middle 5 x 5 block.
        QCOMPARE(View.ImagePoint(QPointF(100, 80)), QPointF(20.5, 30.5));
        QCOMPARE(Grey(Shown, 98, 78), 255);  // (20, 30) lies in square (2, 3): white
        QCOMPARE(Grey(Shown, 102, 82), 255);
        QCOMPARE(Grey(Shown, 120, 80), 0);  // (24, 30) lies in square (3, 3): black
    }

    void ZoomedOutEachViewPixelShowsItsWhiteShare() {
        // 4096 pixels: the left half black, the right half white but for
        // every fourth column; the view is 256 pixels, 16 image pixels apiece.
        TBitmap Image(4096, 4096);
        for (int y = 0; y < 4096; ++y)
            for (int x = 2048; x < 4096; ++x)
                Image.SetPixel(x, y, x % 4 == 0 ? clBlack : clWhite);
        TWheelView View;
        View.resize(256, 256);
        View.SetImage(&Image);
        QCOMPARE(View.Zoom(), 1.0 / 16);
        const QImage Shown = Frame(View);
        for (int y = 0; y < 256; y += 17) {
            QCOMPARE(Grey(Shown, 5, y), 0);
            QCOMPARE(Grey(Shown, 127, y), 0);
            QCOMPARE(Grey(Shown, 128, y), 191);  // 3 of 4 white
            QCOMPARE(Grey(Shown, 250, y), 191);
        }
    }

    void MouseZoomsAboutThePointerAndDragMoves() {
        TBitmap Image(1000, 1000);
        TWheelView View;
        View.resize(400, 400);
        View.SetImage(&Image);
        View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&View));
        QCOMPARE(View.Zoom(), 0.4);

        // Two notches up at (100, 300): the image point there stays there.
        const QPointF At(100, 300);
        const QPointF Held = View.ImagePoint(At);
        QWheelEvent Wheel(At, View.mapToGlobal(At), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View, &Wheel);
        QVERIFY(std::abs(View.Zoom() - 0.4 * std::sqrt(2.0)) < 1e-9);
        QVERIFY((View.ImagePoint(At) - Held).manhattanLength() < 1e-6);

        // A drag of 50 view pixels to the right moves the image with it.
        const QPointF Before = View.Centre();
        auto Mouse = [&](QEvent::Type Type, QPointF P, Qt::MouseButtons Buttons) {
            QMouseEvent Event(Type, P, View.mapToGlobal(P), Qt::LeftButton, Buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(&View, &Event);
        };
        Mouse(QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton);
        Mouse(QEvent::MouseMove, QPointF(230, 200), Qt::LeftButton);
        Mouse(QEvent::MouseMove, QPointF(250, 200), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPointF(250, 200), Qt::NoButton);
        QVERIFY((View.Centre() - (Before - QPointF(50 / View.Zoom(), 0))).manhattanLength() < 1e-6);

        // The zoom stays between the whole wheel and 32 view pixels an image pixel.
        View.ZoomBy(1000, At);
        QCOMPARE(View.Zoom(), TWheelView::MaxZoom);
        View.ZoomBy(0.0001, At);
        QCOMPARE(View.Zoom(), View.WholeZoom());
        QTest::keyClick(&View, Qt::Key_1);
        QCOMPARE(View.Zoom(), 1.0);
        QTest::keyClick(&View, Qt::Key_0);
        QCOMPARE(View.Centre(), QPointF(500, 500));
    }
};

QTEST_MAIN(TWheelViewTest)
#include "test_wheel_view.moc"
