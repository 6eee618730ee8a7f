// The text layer on the largest example screen (1404 × 1872): three lines
// drawn and laid onto a rendered framebuffer (target: at most 5 ms), and one
// keystroke in the text panel as the session handles it (shaping, drawing,
// the preview of the box over a dithered photo), which must leave room in
// the window's 16 ms repaint.

#include "bench/BenchScreens.h"
#include "imaging/Framebuffer.h"
#include "imaging/LogoJob.h"
#include "imaging/TextLayer.h"
#include "imaging/text/QtTextRasterizer.h"
#include "session/LogoSession.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace tavolet;

constexpr const char* kThreeLines = "Эта книга принадлежит\nИвану Петровичу Сидорову\nтел. +7 912 345-67-89";

QtTextRasterizer& Fonts() {
    static QtTextRasterizer fonts;
    return fonts;
}

TextRequest ThreeLines(int size, bool antialiased) {
    TextRequest request;
    request.utf8 = kThreeLines;
    request.family = kDefaultTextFamily;
    request.pixelSize = size;
    request.antialiased = antialiased;
    request.maxWidth = 1404;
    request.maxHeight = 1872;
    return request;
}

// Shaping, drawing and laying three lines onto the written frame.
void BM_DrawThreeLines(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const DeviceInfo device = bench::LargeScreen(bits);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0x5A);
    const TextRequest request = ThreeLines(size, bits != 1);
    for (auto _ : state) {
        const RasterizedText drawn = Fonts().Rasterize(request);
        const TextStamp stamp = MakeTextStamp(drawn.coverage, TextPadding(size), TextInk::black, TextPlate::white);
        StampText(stamp, {100, 1500}, device, frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_DrawThreeLines)
    ->ArgsProduct({{1, 4}, {24, 48, 64}})
    ->ArgNames({"bits", "px"})
    ->Unit(benchmark::kMillisecond);

// One keystroke: the session draws the layer again and composes its box
// over the dithered picture.
void BM_Keystroke(benchmark::State& state) {
    DeviceInfo device = bench::LargeScreen(4);
    device.kind = OutputKind::CardFiles;
    LogoSession session;
    session.SetTextRasterizer(&Fonts());
    session.ChooseModel(device);
    session.PutPicture(LogoSlot::startup, bench::GradientPhoto(1404, 1872));
    RenderSettings dithered;
    dithered.dither = true;
    session.SetSettings(LogoSlot::startup, dithered);
    TextSettings text;
    text.size = static_cast<int>(state.range(0));
    text.plate = TextPlate::white;
    const std::string typed = kThreeLines;
    std::size_t length = typed.size() / 2;
    for (auto _ : state) {
        // Typing on and taking back one character.
        length = length == typed.size() ? typed.size() / 2 : length + 1;
        while (length < typed.size() && (static_cast<unsigned char>(typed[length]) & 0xC0) == 0x80) ++length;
        text.text = typed.substr(0, length);
        session.SetText(LogoSlot::startup, text);
        benchmark::DoNotOptimize(session.Slot(LogoSlot::startup).textPreview.data());
    }
}
BENCHMARK(BM_Keystroke)->Arg(32)->Arg(64)->ArgName("px")->Unit(benchmark::kMillisecond);

}  // namespace
