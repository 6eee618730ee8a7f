// The window's repaint on the largest example screen (1404 × 1872, 16 grays,
// dithered): a slider step (session render + canvas paint), a drag step
// (session move + canvas paint) and a zoom change, at several scales, and a
// slider step with each tone tool at its heaviest. Runs
// on the offscreen platform; each paint draws the visible part of the
// canvas, as a 634 × 678 view would show it, into an image.

#include "app/PreviewCanvas.h"
#include "bench/BenchScreens.h"
#include "imaging/text/QtTextRasterizer.h"
#include "session/LogoSession.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace tavolet;

DeviceInfo BigScreen() {
    DeviceInfo d = bench::LargeScreen(4);
    d.kind = OutputKind::CardFiles;
    d.messageTop = 1812;
    d.messageWidth = 1404;
    d.messageHeight = 60;
    return d;
}

// The scales by index: 0 fit (as on a 634 × 698 window), then steps.
ViewScale ScaleOf(std::int64_t index) {
    if (index == 0) return FitScale(1404, 1872, 624, 668);
    return ZoomSteps()[static_cast<std::size_t>(index - 1)];
}

struct Scene {
    LogoSession session;
    QWidget holder;
    PreviewCanvas* canvas;
    QImage target{634, 678, QImage::Format_RGB32};

    explicit Scene(ViewScale scale) {
        session.ChooseModel(BigScreen());
        session.PutPicture(LogoSlot::startup, bench::GradientPhoto(1404, 1872));
        session.SetSettings(LogoSlot::startup, RenderSettings{15, 15, true});
        canvas = new PreviewCanvas(&holder, session);
        canvas->setScale(scale);
        canvas->LayOutModel();
        canvas->PlaceImage(LogoSlot::startup);
        canvas->SlotImage(LogoSlot::startup)->show();
        // The middle of the screen in view, as after scrolling there.
        const QPoint middle = canvas->ToView({702, 936});
        canvas->move(-(middle.x() - target.width() / 2), -(middle.y() - target.height() / 2));
    }
    void Paint() {
        QPainter painter(&target);
        holder.render(&painter, QPoint(), QRegion(0, 0, target.width(), target.height()));
    }
};

void BM_SliderStep(benchmark::State& state) {
    Scene scene(ScaleOf(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 31;
        scene.session.SetSettings(LogoSlot::startup, RenderSettings{step, 15, true});
        scene.canvas->PreviewChanged(LogoSlot::startup);
        scene.Paint();
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}

// A slider step with a tone tool at its heaviest (bench::HeaviestToneTools):
// the tool's own slider moving by one step where it has one, else the
// brightness slider with the tool on. At the fitting scale.
void BM_ToneSliderStep(benchmark::State& state) {
    Scene scene(ScaleOf(0));
    const std::int64_t which = state.range(0);
    state.SetLabel(bench::kToneToolNames[which]);
    RenderSettings heavy{15, 15, true};
    heavy.toneTools = bench::HeaviestToneTools(which);
    bool other = false;
    for (auto _ : state) {
        other = !other;
        RenderSettings settings = heavy;
        if (which == 1) {
            settings.toneTools.gamma = other ? kMinGamma + 0.05 : kMinGamma;
        } else if (which == 2) {
            settings.toneTools.sharpen = other ? kMaxSharpen - 5 : kMaxSharpen;
        } else {
            settings.brightness = other ? 16 : 15;
        }
        scene.session.SetSettings(LogoSlot::startup, settings);
        scene.canvas->PreviewChanged(LogoSlot::startup);
        scene.Paint();
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}

void BM_DragStep(benchmark::State& state) {
    Scene scene(ScaleOf(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        scene.session.MoveTo(LogoSlot::startup, {0, step});
        scene.canvas->PlaceImage(LogoSlot::startup);
        scene.Paint();
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}

// From the scale of the argument to 1:1 and back, each change painted.
void BM_ZoomChange(benchmark::State& state) {
    const ViewScale scale = ScaleOf(state.range(0));
    Scene scene(scale);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        scene.canvas->setScale(there ? ViewScale{1, 1} : scale);
        scene.Paint();
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}

// A keystroke in the text panel: the session draws the text layer again
// (three lines over the dithered photo, in the middle of the screen) and the
// canvas paints it.
void BM_TextKeystroke(benchmark::State& state) {
    static QtTextRasterizer fonts;
    Scene scene(ScaleOf(state.range(0)));
    scene.session.SetTextRasterizer(&fonts);
    TextSettings text;
    text.plate = TextPlate::white;
    text.anchor = TextAnchor::middle;
    const std::string typed = "Эта книга принадлежит\nИвану Петровичу Сидорову\nтел. +7 912 345-67-89";
    std::size_t length = typed.size() / 2;
    scene.canvas->TextImage(LogoSlot::startup)->show();
    for (auto _ : state) {
        length = length == typed.size() ? typed.size() / 2 : length + 1;
        while (length < typed.size() && (static_cast<unsigned char>(typed[length]) & 0xC0) == 0x80) ++length;
        text.text = typed.substr(0, length);
        scene.session.SetText(LogoSlot::startup, text);
        scene.canvas->TextChanged(LogoSlot::startup);
        scene.Paint();
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}

// 0: fit; 1..11: 1/8, 1/4, 1/3, 1/2, 2/3, 1, 2, 3, 4, 6, 8.
#define SCALES ->DenseRange(0, 11)->ArgName("scale")->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SliderStep) SCALES;
BENCHMARK(BM_ToneSliderStep)->ArgName("tool")->DenseRange(0, bench::kToneToolCases - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep) SCALES;
BENCHMARK(BM_ZoomChange) SCALES;
BENCHMARK(BM_TextKeystroke) SCALES;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
