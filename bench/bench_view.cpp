// The check window's view of a 28800-pixel wheel, 800 x 800 view pixels: a
// repaint must stay well within a frame (16.7 ms) at every zoom. Render is the
// pixel work of a paint; Repaint the whole paint of the widget (the picture,
// the grid and the marks) on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "BenchWheels.h"
#include "uDrawWheel.h"
#include "uValidation.h"
#include "uWheelView.h"

using namespace pulsedisc;

namespace {

constexpr int ViewSide = 800;

const TBitmap& Wheel() {
    static const TBitmap Image = [] {
        TWheelInputs Inputs = GrayInputs();
        Inputs.PixInText = LargestPixelsPerInch;
        return DrawFullSizeImage(ValidDesign(Inputs));
    }();
    return Image;
}

// Zoom 0 stands for the whole wheel. The view looks at the outer track.
void SetUp(TWheelView& View, double Zoom) {
    View.resize(ViewSide, ViewSide);
    View.SetImage(&Wheel());
    View.SetMarks({{QPointF(28000, 14400), true}, {QPointF(27990, 14420), false}});
    if (Zoom > 0) View.ShowAt(QPointF(28000, 14400), Zoom);
}

void BM_Render(benchmark::State& State, double Zoom) {
    TWheelView View;
    SetUp(View, Zoom);
    QImage Frame(ViewSide, ViewSide, QImage::Format_RGB32);
    for (auto _ : State) {
        View.Render(Frame);
        benchmark::DoNotOptimize(Frame.constBits());
    }
}

// The widget's whole paint event, painted into an image as Qt paints it into
// its backing store, the view moved by a pixel each time so that its picture
// is rendered anew.
void BM_Repaint(benchmark::State& State, double Zoom) {
    TWheelView View;
    SetUp(View, Zoom);
    QImage Target(ViewSide, ViewSide, QImage::Format_ARGB32_Premultiplied);
    double Step = 1.0;
    for (auto _ : State) {
        View.ShowAt(View.Centre() + QPointF(Step, 0), View.Zoom());
        Step = -Step;
        View.render(&Target);
        benchmark::DoNotOptimize(Target.constBits());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Render, Whole, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, Eighth, 1.0 / 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, Half, 0.5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, OneToOne, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, Deepest, TWheelView::MaxZoom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, Whole, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, Eighth, 1.0 / 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, OneToOne, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, Deepest, TWheelView::MaxZoom)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    Wheel();  // drawn once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
