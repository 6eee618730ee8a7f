// The imaging hot paths on the largest example screen (1404 × 1872): the
// preview pass that runs on every trackbar step, the same pass packing into a
// framebuffer, every dithering method, and fitting a 24-megapixel photo to the screen, plain and
// smooth.

#include "bench/BenchScreens.h"
#include "imaging/DitherMethods.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace tavolet;

using bench::LargeScreen;

// Renders the photo of the screen's size with `settings` for as long as the
// benchmark runs, packing into a framebuffer when `pack`.
void TimeRenders(benchmark::State& state, const RenderSettings& settings, const DeviceInfo& screen, bool pack = true) {
    const Bitmap source = bench::GradientPhoto(screen.width, screen.height);
    Bitmap preview;
    std::vector<std::uint8_t> framebuffer(pack ? static_cast<std::size_t>(*FramebufferSize(screen)) : 0, 0xFF);
    for (auto _ : state) {
        RenderLogo(settings, &source, preview, Placement{}, screen, framebuffer);
        benchmark::DoNotOptimize(preview.data());
        benchmark::DoNotOptimize(framebuffer.data());
    }
}

// Arguments: bits per pixel, dithering (0/1), framebuffer (0/1).
void BM_RenderLogo(benchmark::State& state) {
    const DeviceInfo screen = LargeScreen(static_cast<int>(state.range(0)));
    RenderSettings settings;
    settings.brightness = 17;
    settings.contrast = 19;
    settings.dither = state.range(1) != 0;
    TimeRenders(state, settings, screen, state.range(2) != 0);
    state.SetItemsProcessed(state.iterations() * screen.width * screen.height);
}
BENCHMARK(BM_RenderLogo)
    ->ArgNames({"bpp", "dither", "pack"})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({4, 0, 1})
    ->Args({4, 1, 1})
    ->Args({1, 1, 1})
    ->Args({2, 0, 1})
    ->Args({8, 0, 1})
    ->Unit(benchmark::kMillisecond);

// Every dithering method on the same screen, packing as a slider step does
// (the default, Floyd–Steinberg in the classic tone, is the yardstick).
// Arguments: method (its place in DitherMethods()), accurate tone (0/1),
// serpentine (0/1), the panel's measured grays (0/1: a panel whose dark
// levels are bunched, two of them a hair apart).
void BM_DitherMethod(benchmark::State& state) {
    DeviceInfo screen = LargeScreen(4);
    if (state.range(3) != 0) screen.grays = {0, 0.4, 0.5, 2, 4, 7, 11, 16, 22, 29, 37, 46, 56, 67, 83, 100};
    RenderSettings settings;
    settings.brightness = 17;
    settings.contrast = 19;
    settings.dither = true;
    const DitherMethodInfo& method = DitherMethods()[static_cast<std::size_t>(state.range(0))];
    settings.method = method.method;
    settings.tone = state.range(1) != 0 ? Tone::accurate : Tone::classic;
    settings.serpentine = state.range(2) != 0;
    state.SetLabel(method.name);
    TimeRenders(state, settings, screen);
}
BENCHMARK(BM_DitherMethod)
    ->ArgNames({"method", "accurate", "serpentine", "measured"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int method = 0; method < static_cast<int>(DitherMethods().size()); ++method) {
            for (const int accurate : {0, 1}) b->Args({method, accurate, 0, 0});
            b->Args({method, 1, 0, 1});
            if (DitherMethods()[static_cast<std::size_t>(method)].kind == DitherKind::errorDiffusion) {
                for (const int accurate : {0, 1}) b->Args({method, accurate, 1, 0});
            }
        }
    })
    ->Unit(benchmark::kMillisecond);

// Each tone tool at its heaviest, and all four, before the default dithered
// pass with packing, as a slider step renders them.
void BM_ToneTools(benchmark::State& state) {
    RenderSettings settings;
    settings.dither = true;
    settings.toneTools = bench::HeaviestToneTools(state.range(0));
    state.SetLabel(bench::kToneToolNames[state.range(0)]);
    TimeRenders(state, settings, LargeScreen(4));
}
BENCHMARK(BM_ToneTools)->ArgName("tool")->DenseRange(0, bench::kToneToolCases - 1)->Unit(benchmark::kMillisecond);

void BM_FitPicture(benchmark::State& state) {
    const DeviceInfo screen = LargeScreen(4);
    const Bitmap photo = bench::GradientPhoto(6000, 4000);
    for (auto _ : state) {
        Bitmap fitted = FitPicture(photo, screen);
        benchmark::DoNotOptimize(fitted.data());
    }
}
BENCHMARK(BM_FitPicture)->Unit(benchmark::kMillisecond);

// The smooth fit of the same photo, as the window re-fits it when the user
// turns on smooth scaling or changes the fit mode.
void BM_SmoothFitPicture(benchmark::State& state) {
    const DeviceInfo screen = LargeScreen(4);
    const Bitmap photo = bench::GradientPhoto(6000, 4000);
    const FitOptions options{ScaleMethod::smooth, static_cast<FitMode>(state.range(0))};
    for (auto _ : state) {
        Bitmap fitted = FitPicture(photo, screen, options);
        benchmark::DoNotOptimize(fitted.data());
    }
}
BENCHMARK(BM_SmoothFitPicture)
    ->ArgName("mode")
    ->Arg(static_cast<int>(FitMode::width))
    ->Arg(static_cast<int>(FitMode::fill))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
