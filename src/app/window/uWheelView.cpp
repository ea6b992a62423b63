#include "uWheelView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pulsedisc {

namespace {

// Outside the image.
constexpr int BackgroundGrey = 160;
// Zoomed out, the white share of a view pixel is counted along this many of
// the image rows under it at most: enough for an even grey, few enough for
// a paint well within a frame.
constexpr int MaxRowsCounted = 6;
// From this many view pixels an image pixel on, the pixels are shown apart.
constexpr double GridZoom = 8.0;
// A notch of the mouse wheel (120 eighths of a degree) zooms by 2^(1/4).
constexpr double WheelEighthsPerDoubling = 480.0;
constexpr int MarkRadius = 9;

// White pixels among pixels From to To - 1 of a row of Stride bytes, 1 bit a
// pixel, the leftmost in the top bit: up to 64 at a time.
int CountWhite(const uint8_t* Row, size_t Stride, int From, int To) {
    int Count = 0;
    while (From < To) {
        const size_t Byte = size_t(From) >> 3;
        const int Skip = From & 7;
        uint64_t Word = 0;
        if (Byte + 8 <= Stride) {
            std::memcpy(&Word, Row + Byte, 8);
            if constexpr (std::endian::native == std::endian::little)
                Word = __builtin_bswap64(Word);
        } else {
            for (size_t i = 0; i < 8 && Byte + i < Stride; ++i)
                Word |= uint64_t(Row[Byte + i]) << (56 - 8 * i);
        }
        const int Take = std::min(To - From, 64 - Skip);
        Count += std::popcount((Word << Skip) >> (64 - Take));
        From += Take;
    }
    return Count;
}

}  // namespace

TWheelView::TWheelView(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWheelView::SetImage(const TBitmap* Image) {
    FImage = Image;
    ShowWhole();
}

void TWheelView::SetMarks(std::vector<TViewMark> Marks) {
    FMarks = std::move(Marks);
    FSelected = -1;
    update();
}

void TWheelView::SetSelectedMark(int Index) {
    FSelected = Index;
    update();
}

double TWheelView::WholeZoom() const {
    if (!FImage || FImage->IsEmpty() || width() < 1 || height() < 1) return 1.0;
    return std::min(width(), height()) / double(std::max(FImage->Width(), FImage->Height()));
}

void TWheelView::SetView(QPointF Centre, double Zoom) {
    const double Least = std::min(WholeZoom(), MaxZoom);
    FZoom = std::clamp(Zoom, Least, MaxZoom);
    // The centre stays on the image, so that the wheel cannot be lost.
    const double W = FImage ? FImage->Width() : 0, H = FImage ? FImage->Height() : 0;
    FCentre = QPointF(std::clamp(Centre.x(), 0.0, W), std::clamp(Centre.y(), 0.0, H));
    emit ViewChanged();
    update();
}

void TWheelView::ShowWhole() {
    FWhole = true;
    const double W = FImage ? FImage->Width() : 0, H = FImage ? FImage->Height() : 0;
    SetView(QPointF(W / 2, H / 2), WholeZoom());
}

void TWheelView::ShowAt(QPointF Point, double Zoom) {
    FWhole = false;
    SetView(Point, Zoom);
}

void TWheelView::ZoomBy(double Factor, QPointF At) {
    const QPointF Held = ImagePoint(At);
    const double Least = std::min(WholeZoom(), MaxZoom);
    const double Zoom = std::clamp(FZoom * Factor, Least, MaxZoom);
    // The image point under At stays under it.
    const QPointF Offset = At - QPointF(width() / 2.0, height() / 2.0);
    FWhole = false;
    SetView(Held - Offset / Zoom, Zoom);
}

QPointF TWheelView::ImagePoint(QPointF ViewPoint) const {
    return FCentre + (ViewPoint - QPointF(width() / 2.0, height() / 2.0)) / FZoom;
}

QPointF TWheelView::ViewPoint(QPointF ImagePoint) const {
    return (ImagePoint - FCentre) * FZoom + QPointF(width() / 2.0, height() / 2.0);
}

void TWheelView::Render(QImage& Frame) const {
    const int W = Frame.width(), H = Frame.height();
    Frame.fill(uint(BackgroundGrey));
    if (!FImage || FImage->IsEmpty() || W < 1 || H < 1) return;
    const int IW = FImage->Width(), IH = FImage->Height();
    const double Z = FZoom * Frame.devicePixelRatio();  // device pixels per image pixel
    const double Left = FCentre.x() - W / 2.0 / Z, Top = FCentre.y() - H / 2.0 / Z;

    if (Z >= 1.0) {
        // Each device pixel shows the image pixel under its middle.
        std::vector<int> Column(static_cast<size_t>(W), -1);
        for (int c = 0; c < W; ++c) {
            const int x = int(std::floor(Left + (c + 0.5) / Z));
            if (x >= 0 && x < IW) Column[size_t(c)] = x;
        }
        for (int r = 0; r < H; ++r) {
            const int y = int(std::floor(Top + (r + 0.5) / Z));
            if (y < 0 || y >= IH) continue;
            const uint8_t* Row = FImage->Row(y);
            uchar* Line = Frame.scanLine(r);
            for (int c = 0; c < W; ++c) {
                const int x = Column[size_t(c)];
                if (x >= 0) Line[c] = (Row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            }
        }
        return;
    }

    // Each device pixel shows the white share of the image pixels under it.
    std::vector<int> From(static_cast<size_t>(W)), To(static_cast<size_t>(W));
    for (int c = 0; c < W; ++c) {
        From[size_t(c)] = std::clamp(int(std::floor(Left + c / Z)), 0, IW);
        To[size_t(c)] = std::clamp(int(std::floor(Left + (c + 1) / Z)), 0, IW);
    }
    std::vector<int> White(static_cast<size_t>(W));
    for (int r = 0; r < H; ++r) {
        const int Y0 = std::clamp(int(std::floor(Top + r / Z)), 0, IH);
        const int Y1 = std::clamp(int(std::floor(Top + (r + 1) / Z)), 0, IH);
        if (Y1 <= Y0) continue;
        const int Rows = std::min(Y1 - Y0, MaxRowsCounted);
        std::fill(White.begin(), White.end(), 0);
        for (int k = 0; k < Rows; ++k) {
            // Rows spread evenly over the band, each in the middle of its share.
            const uint8_t* Row = FImage->Row(Y0 + (2 * k + 1) * (Y1 - Y0) / (2 * Rows));
            for (int c = 0; c < W; ++c)
                if (To[size_t(c)] > From[size_t(c)])
                    White[size_t(c)] +=
                        CountWhite(Row, FImage->Stride(), From[size_t(c)], To[size_t(c)]);
        }
        uchar* Line = Frame.scanLine(r);
        for (int c = 0; c < W; ++c) {
            const int Pixels = (To[size_t(c)] - From[size_t(c)]) * Rows;
            if (Pixels > 0) Line[c] = uchar((255 * White[size_t(c)] + Pixels / 2) / Pixels);
        }
    }
}

void TWheelView::paintEvent(QPaintEvent*) {
    const double Dpr = devicePixelRatioF();
    const QSize Device(int(std::ceil(width() * Dpr)), int(std::ceil(height() * Dpr)));
    if (FFrame.size() != Device) FFrame = QImage(Device, QImage::Format_Grayscale8);
    FFrame.setDevicePixelRatio(Dpr);
    Render(FFrame);
    QPainter Painter(this);
    Painter.drawImage(0, 0, FFrame);
    if (FZoom >= GridZoom) DrawGrid(Painter);
    DrawMarks(Painter);
}

void TWheelView::DrawGrid(QPainter& Painter) const {
    if (!FImage) return;
    Painter.setPen(QColor(128, 128, 128, 96));
    const QPointF TopLeft = ImagePoint(QPointF(0, 0));
    const QPointF BottomRight = ImagePoint(QPointF(width(), height()));
    const int X0 = std::max(0, int(std::ceil(TopLeft.x())));
    const int X1 = std::min(FImage->Width(), int(std::floor(BottomRight.x())));
    const int Y0 = std::max(0, int(std::ceil(TopLeft.y())));
    const int Y1 = std::min(FImage->Height(), int(std::floor(BottomRight.y())));
    const double Top = ViewPoint(QPointF(0, Y0 - 1)).y(),
                 Bottom = ViewPoint(QPointF(0, Y1 + 1)).y();
    const double Left = ViewPoint(QPointF(X0 - 1, 0)).x(),
                 Right = ViewPoint(QPointF(X1 + 1, 0)).x();
    for (int x = X0; x <= X1; ++x) {
        const double At = ViewPoint(QPointF(x, 0)).x();
        Painter.drawLine(QPointF(At, std::max(Top, 0.0)),
                         QPointF(At, std::min(Bottom, double(height()))));
    }
    for (int y = Y0; y <= Y1; ++y) {
        const double At = ViewPoint(QPointF(0, y)).y();
        Painter.drawLine(QPointF(std::max(Left, 0.0), At),
                         QPointF(std::min(Right, double(width())), At));
    }
}

void TWheelView::DrawMarks(QPainter& Painter) const {
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setBrush(Qt::NoBrush);
    const QRectF Visible =
        QRectF(rect()).adjusted(-2 * MarkRadius, -2 * MarkRadius, 2 * MarkRadius, 2 * MarkRadius);
    for (size_t i = 0; i < FMarks.size(); ++i) {
        const QPointF At = ViewPoint(FMarks[i].Point);
        if (!Visible.contains(At)) continue;
        const QColor Colour = FMarks[i].Fault ? QColor(220, 0, 0) : QColor(240, 140, 0);
        const bool Selected = int(i) == FSelected;
        Painter.setPen(QPen(Colour, Selected ? 3 : 2));
        Painter.drawEllipse(At, MarkRadius, MarkRadius);
        if (Selected) {
            Painter.drawEllipse(At, 2 * MarkRadius, 2 * MarkRadius);
            Painter.drawLine(At - QPointF(3 * MarkRadius, 0), At - QPointF(MarkRadius, 0));
            Painter.drawLine(At + QPointF(MarkRadius, 0), At + QPointF(3 * MarkRadius, 0));
            Painter.drawLine(At - QPointF(0, 3 * MarkRadius), At - QPointF(0, MarkRadius));
            Painter.drawLine(At + QPointF(0, MarkRadius), At + QPointF(0, 3 * MarkRadius));
        }
    }
}

void TWheelView::resizeEvent(QResizeEvent*) {
    if (FWhole)
        ShowWhole();
    else
        SetView(FCentre, FZoom);
}

void TWheelView::wheelEvent(QWheelEvent* Event) {
    const double Eighths = Event->angleDelta().y();
    if (Eighths != 0) ZoomBy(std::pow(2.0, Eighths / WheelEighthsPerDoubling), Event->position());
    Event->accept();
}

void TWheelView::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
    FDragging = true;
    FDragFrom = Event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TWheelView::mouseMoveEvent(QMouseEvent* Event) {
    if (!FDragging) return QWidget::mouseMoveEvent(Event);
    const QPointF Moved = Event->position() - FDragFrom;
    FDragFrom = Event->position();
    FWhole = false;
    SetView(FCentre - Moved / FZoom, FZoom);
}

void TWheelView::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(Event);
    FDragging = false;
    setCursor(Qt::OpenHandCursor);
}

void TWheelView::keyPressEvent(QKeyEvent* Event) {
    const QPointF Middle(width() / 2.0, height() / 2.0);
    const double Step = std::min(width(), height()) / 8.0 / FZoom;  // image pixels
    switch (Event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomBy(2.0, Middle);
            break;
        case Qt::Key_Minus:
            ZoomBy(0.5, Middle);
            break;
        case Qt::Key_0:
            ShowWhole();
            break;
        case Qt::Key_1:
            ShowAt(FCentre, 1.0);
            break;
        case Qt::Key_Left:
            ShowAt(FCentre - QPointF(Step, 0), FZoom);
            break;
        case Qt::Key_Right:
            ShowAt(FCentre + QPointF(Step, 0), FZoom);
            break;
        case Qt::Key_Up:
            ShowAt(FCentre - QPointF(0, Step), FZoom);
            break;
        case Qt::Key_Down:
            ShowAt(FCentre + QPointF(0, Step), FZoom);
            break;
        default:
            QWidget::keyPressEvent(Event);
    }
}

}  // namespace pulsedisc
