#include "uWheelView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// A copy of the bit counting for processors with POPCNT beside the plain one,
// chosen when the program starts (x86-64 has no POPCNT in its base set).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PULSEDISC_POPCOUNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define PULSEDISC_POPCOUNT_CLONES
#endif

namespace pulsedisc {

namespace {

// Outside the image.
constexpr int BackgroundGrey = 160;
// An opaque grey of Level 0 to 255 as a Format_RGB32 pixel.
constexpr QRgb Grey(uint32_t Level) {
    return 0xFF000000u | Level * 0x010101u;
}

// Zoomed out, the white share of a view pixel is counted along this many of
// the image rows under it at most: enough for an even grey, few enough for a
// paint well within a frame.
constexpr int MaxRowsCounted = 3;
// From this many view pixels an image pixel on, the pixels are shown apart by
// a grid of lighter and darker greys.
constexpr double GridZoom = 8.0;
constexpr uint32_t GridOnWhite = 200;
constexpr uint32_t GridOnBlack = 64;
// A notch of the mouse wheel (120 eighths of a degree) zooms by 2^(1/4).
constexpr double WheelEighthsPerDoubling = 480.0;
constexpr int MarkRadius = 9;

// The white pixels of one row of a 1-bit image (the leftmost pixel in the top
// bit) before any pixel x of a span, counted a 64-bit word at a time. Always
// inlined, so that it is compiled for the processor its caller is compiled for.
class TWhiteCounter {
public:
    // Pixels From to To of Row, which has Stride bytes.
    [[gnu::always_inline]] void Load(const uint8_t* Row, size_t Stride, int From, int To) {
        FFirstWord = From >> 6;
        const int Last = (To + 63) >> 6;
        FWords.resize(size_t(Last - FFirstWord) + 1);
        FBefore.resize(FWords.size() + 1);
        FBefore[0] = 0;
        for (size_t i = 0; i < FWords.size(); ++i) {
            const size_t Byte = size_t(FFirstWord + int(i)) * 8;
            uint64_t Word = 0;
            if (Byte + 8 <= Stride) {
                std::memcpy(&Word, Row + Byte, 8);
                if constexpr (std::endian::native == std::endian::little)
                    Word = __builtin_bswap64(Word);
            } else {
                for (size_t j = 0; j < 8 && Byte + j < Stride; ++j)
                    Word |= uint64_t(Row[Byte + j]) << (56 - 8 * j);
            }
            FWords[i] = Word;
            FBefore[i + 1] = FBefore[i] + std::popcount(Word);
        }
    }
    // White pixels from the span's first word up to pixel x.
    [[gnu::always_inline]] int Before(int x) const {
        const size_t i = size_t((x >> 6) - FFirstWord);
        const int Bits = x & 63;
        return FBefore[i] + (Bits ? std::popcount(FWords[i] >> (64 - Bits)) : 0);
    }

private:
    int FFirstWord = 0;
    std::vector<uint64_t> FWords;
    std::vector<int> FBefore;
};

// Zoomed out, each device pixel of Frame shows the white share of the image
// pixels under it; device pixel c, r covers image pixels from (Left + c / Z,
// Top + r / Z). Counting bits is most of the work: where the processor counts
// them in one instruction (POPCNT), a copy compiled for it is used.
PULSEDISC_POPCOUNT_CLONES
void RenderShares(const TBitmap& Image, QImage& Frame, double Left, double Top, double Z) {
    const int W = Frame.width(), H = Frame.height();
    const int IW = Image.Width(), IH = Image.Height();
    std::vector<int> From(static_cast<size_t>(W)), To(static_cast<size_t>(W));
    std::vector<float> PerPixel(static_cast<size_t>(W), 0.0f);
    for (int c = 0; c < W; ++c) {
        From[size_t(c)] = std::clamp(int(std::floor(Left + c / Z)), 0, IW);
        To[size_t(c)] = std::clamp(int(std::floor(Left + (c + 1) / Z)), 0, IW);
        if (To[size_t(c)] > From[size_t(c)])
            PerPixel[size_t(c)] = 1.0f / float(To[size_t(c)] - From[size_t(c)]);
    }
    std::vector<int> White(static_cast<size_t>(W)), Edge(static_cast<size_t>(W) + 1);
    TWhiteCounter Counter;
    for (int r = 0; r < H; ++r) {
        const int Y0 = std::clamp(int(std::floor(Top + r / Z)), 0, IH);
        const int Y1 = std::clamp(int(std::floor(Top + (r + 1) / Z)), 0, IH);
        if (Y1 <= Y0) continue;
        const int Rows = std::min(Y1 - Y0, MaxRowsCounted);
        std::fill(White.begin(), White.end(), 0);
        for (int k = 0; k < Rows; ++k) {
            // Rows spread evenly over the band, each in the middle of its share.
            Counter.Load(Image.Row(Y0 + (2 * k + 1) * (Y1 - Y0) / (2 * Rows)), Image.Stride(),
                         From[0], To[size_t(W - 1)]);
            for (int c = 0; c < W; ++c)
                Edge[size_t(c)] = Counter.Before(From[size_t(c)]);
            Edge[size_t(W)] = Counter.Before(To[size_t(W - 1)]);
            // Neighbouring columns share their edge: To[c] is From[c + 1].
            for (int c = 0; c < W; ++c)
                White[size_t(c)] += Edge[size_t(c) + 1] - Edge[size_t(c)];
        }
        // Multiplied by reciprocals: a division a pixel would cost more than the counting.
        const float RowScale = 255.0f / float(Rows);
        auto* Line = reinterpret_cast<QRgb*>(Frame.scanLine(r));
        for (int c = 0; c < W; ++c)
            if (To[size_t(c)] > From[size_t(c)])
                Line[c] =
                    Grey(uint32_t(float(White[size_t(c)]) * RowScale * PerPixel[size_t(c)] + 0.5f));
    }
}

}  // namespace

TWheelView::TWheelView(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWheelView::SetImage(const TBitmap* Image) {
    FImage = Image;
    FFrameKey = {};  // drawn anew, even from the same memory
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
    Frame.fill(Grey(BackgroundGrey));
    if (!FImage || FImage->IsEmpty() || W < 1 || H < 1) return;
    const int IW = FImage->Width(), IH = FImage->Height();
    const double Z = FZoom * Frame.devicePixelRatio();  // device pixels per image pixel
    const double Left = FCentre.x() - W / 2.0 / Z, Top = FCentre.y() - H / 2.0 / Z;

    if (Z >= 1.0) {
        // Each device pixel shows the image pixel under its middle. With the
        // grid, the first device row and column of each image pixel are shaded.
        const bool Grid = FZoom >= GridZoom;
        std::vector<int> Column(static_cast<size_t>(W), -1);
        std::vector<uint8_t> GridColumn(static_cast<size_t>(W), 0);
        for (int c = 0; c < W; ++c) {
            const int x = int(std::floor(Left + (c + 0.5) / Z));
            if (x >= 0 && x < IW) Column[size_t(c)] = x;
            GridColumn[size_t(c)] = Grid && x != int(std::floor(Left + (c - 0.5) / Z));
        }
        for (int r = 0; r < H; ++r) {
            const int y = int(std::floor(Top + (r + 0.5) / Z));
            if (y < 0 || y >= IH) continue;
            const bool GridRow = Grid && y != int(std::floor(Top + (r - 0.5) / Z));
            const uint8_t* Row = FImage->Row(y);
            auto* Line = reinterpret_cast<QRgb*>(Frame.scanLine(r));
            for (int c = 0; c < W; ++c) {
                const int x = Column[size_t(c)];
                if (x < 0) continue;
                const bool White = (Row[x >> 3] >> (7 - (x & 7))) & 1;
                if (GridRow || GridColumn[size_t(c)])
                    Line[c] = White ? Grey(GridOnWhite) : Grey(GridOnBlack);
                else
                    Line[c] = White ? Grey(255) : Grey(0);
            }
        }
        return;
    }

    RenderShares(*FImage, Frame, Left, Top, Z);
}

void TWheelView::paintEvent(QPaintEvent*) {
    const double Dpr = devicePixelRatioF();
    const QSize Device(int(std::ceil(width() * Dpr)), int(std::ceil(height() * Dpr)));
    // RGB32, as the window's own pixels: drawn without a conversion.
    if (FFrame.size() != Device) FFrame = QImage(Device, QImage::Format_RGB32);
    // The picture is rendered again only when the view has moved: a repaint for
    // the marks or an uncovered window reuses it.
    const TFrameKey Key{FImage, FZoom, FCentre, Dpr};
    if (!(Key == FFrameKey) || FFrame.devicePixelRatio() != Dpr) {
        FFrame.setDevicePixelRatio(Dpr);
        Render(FFrame);
        FFrameKey = Key;
    }
    QPainter Painter(this);
    Painter.drawImage(0, 0, FFrame);
    DrawMarks(Painter);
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
