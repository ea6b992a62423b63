// TWheelView: a large view of the full-size wheel that zooms smoothly from the
// whole wheel down to single pixels and pans by dragging, with marks on it.
//
// The view draws from the 1-bit TBitmap itself and never holds a copy of it at
// 8 or 32 bits a pixel: each paint renders only the visible part into a grey
// picture the size of the view. Zoomed out, a view pixel shows the share of
// white among the image pixels under it (counted along up to three of their rows,
// a whole byte of pixels at a time); zoomed in, each image pixel becomes a block
// of view pixels, and from 8 view pixels an image pixel on, a faint grid shows
// the pixels apart. The grey picture is held at 32 bits a pixel, as the
// window's own pixels are, so that drawing it needs no conversion.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

// A place marked on the wheel, in image coordinates (pixel centres at .5).
struct TViewMark {
    QPointF Point;
    bool Fault = true;  // a fault in red, a warning in orange
};

class TWheelView : public QWidget {
    Q_OBJECT
public:
    explicit TWheelView(QWidget* Parent = nullptr);

    // The image shown, not owned: it must outlive the view or be replaced. The
    // view then shows the whole of it.
    void SetImage(const TBitmap* Image);
    void SetMarks(std::vector<TViewMark> Marks);
    void SetSelectedMark(int Index);  // -1: none
    int SelectedMark() const { return FSelected; }

    // View pixels per image pixel, and the image point at the view's centre.
    double Zoom() const { return FZoom; }
    QPointF Centre() const { return FCentre; }
    // The zoom that shows the whole wheel, and the deepest one.
    double WholeZoom() const;
    static constexpr double MaxZoom = 32.0;

    void ShowWhole();
    // Centres Point and sets the zoom (kept between WholeZoom and MaxZoom).
    void ShowAt(QPointF Point, double Zoom);
    // Zooms by Factor keeping the image point under the view point At in place.
    void ZoomBy(double Factor, QPointF At);

    QPointF ImagePoint(QPointF ViewPoint) const;
    QPointF ViewPoint(QPointF ImagePoint) const;

    // The visible part of the image as the view shows it, into Frame, a
    // Format_RGB32 image (its size in device pixels and its device pixel ratio
    // are the view's). What every paint draws first; public for tests and the
    // benchmark.
    void Render(QImage& Frame) const;

signals:
    void ViewChanged();  // the zoom or the position changed

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void SetView(QPointF Centre, double Zoom);
    void DrawMarks(QPainter& Painter) const;

    const TBitmap* FImage = nullptr;
    std::vector<TViewMark> FMarks;
    int FSelected = -1;
    double FZoom = 1.0;
    QPointF FCentre;
    bool FWhole = true;  // follows the view's size until zoomed or panned
    QPointF FDragFrom;
    bool FDragging = false;
    // The picture of the last paint, and the view it shows.
    struct TFrameKey {
        const TBitmap* Image = nullptr;
        double Zoom = 0.0;
        QPointF Centre;
        double Dpr = 0.0;
        bool operator==(const TFrameKey&) const = default;
    };
    QImage FFrame;
    TFrameKey FFrameKey;
};

}  // namespace pulsedisc
