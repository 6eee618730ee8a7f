// Measuring the panel's grays from a photo of the test pattern. The whole
// `tavolet-cli calibrate` as the user runs it, a child process per run, on
// a phone's 12-megapixel JPEG of the 6-inch example model's pattern (target:
// under 1 s); and the measuring alone on made-up photos of every kind the
// tests take, each with "worst_Lstar", the largest error over every level
// of the depth against the curve the photo was made with.

#include "bench/BenchPhoto.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MeasuredGrays.h"
#include "imaging/GrayMeasure.h"
#include "imaging/TestPattern.h"
#include "support/PanelCurves.h"
#include "support/PatternPhoto.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tavolet;
using testsupport::kPanelCurves;

constexpr const char* kSixInch = "Example 6-inch 600x800, 16 grays:600:800:4:0:0:0:760:600:40";

// What a case photographs and how.
struct Case {
    const char* name;
    const char* line;
    int curve = 0;  // of kPanelCurves
    int width = 1600;
    int height = 1200;
    double fill = 0.8;
    double turn = 0;
    double keystone = 0;
    double gradient = 0;
    double vignette = 0;
    double glare = 0;
    std::array<double, 3> gains{1, 1, 1};
    double exposure = 1;
    double blur = 0.8;
    double noise = 1;
};

const Case kCases[] = {
    {"straight_on_bunched_dark", kSixInch, 0},
    {"straight_on_squeezed_light", kSixInch, 1},
    {"straight_on_s_shaped", kSixInch, 2},
    {"perspective", kSixInch, 1, 1600, 1200, 0.8, 0, 0.18},
    {"tilted_7_degrees", kSixInch, 2, 1600, 1200, 0.75, 7},
    {"turned_a_quarter", kSixInch, 0, 1600, 1200, 0.9, 90},
    {"upside_down_perspective", kSixInch, 1, 1600, 1200, 0.8, 180, 0.12},
    {"blurred", kSixInch, 2, 1600, 1200, 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 1, 2.0},
    {"noisy", kSixInch, 0, 1600, 1200, 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 1, 0.8, 6},
    {"uneven_light", kSixInch, 1, 1600, 1200, 0.8, 0, 0.05, 0.55, 0.4},
    {"glare", kSixInch, 2, 1600, 1200, 0.8, 0, 0, 0.2, 0, 0.08},
    {"warm_white_balance", kSixInch, 0, 1600, 1200, 0.8, 3, 0, 0, 0, 0, {0.7, 1.0, 1.25}},
    {"dim", kSixInch, 1, 1600, 1200, 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 0.35},
    {"small_in_the_photo", kSixInch, 2, 1600, 1200, 0.45, -4, 0.1},
    // The depths on an uneven panel: light falling off, glare, at an angle.
    {"uneven_2_bits", "Reader 2:600:800:2:1:262144:0:770:600:30", 0, 1600, 1200, 0.85, 4, 0.1, 0.45, 0.35, 0.05},
    {"uneven_3_bits", "Reader 3:768:1024:3:0:0:0:984:768:40", 2, 1600, 1200, 0.85, 4, 0.1, 0.45, 0.35, 0.05},
    {"uneven_4_bits", "Reader 4:1404:1872:4:0:0:0:1812:1404:60", 1, 1600, 1200, 0.85, 4, 0.1, 0.45, 0.35, 0.05},
    {"uneven_8_bits", "Reader 8:825:1200:8:0:0:0:0:0:0", 2, 1600, 1200, 0.85, 4, 0.1, 0.45, 0.35, 0.05},
    {"uneven_8_bits_bunched_dark", "Reader 8:825:1200:8:0:0:0:0:0:0", 0, 1600, 1200, 0.85, 4, 0.1, 0.45, 0.35, 0.05},
    // A phone's photo: 12 megapixels, at an angle, in uneven warm light.
    {"phone_12_megapixels", kSixInch, 1, 4000, 3000, 0.8, -6, 0.12, 0.35, 0.3, 0, {0.75, 1.0, 1.2}, 1, 2, 3},
};

testsupport::PanelPhoto SetupOf(const Case& c, const DeviceInfo& device) {
    testsupport::PanelPhoto photo;
    photo.width = c.width;
    photo.height = c.height;
    photo.corners =
        testsupport::ScreenInPhoto(device.width, device.height, c.width, c.height, c.fill, c.turn, c.keystone);
    photo.lightness = testsupport::CurveLevels(kPanelCurves[c.curve], device.bitsPerPixel);
    photo.gradient = c.gradient;
    photo.vignette = c.vignette;
    photo.glare = c.glare;
    photo.gains = c.gains;
    photo.exposure = c.exposure;
    photo.blur = c.blur;
    photo.noise = c.noise;
    return photo;
}

void BM_MeasureGrays(benchmark::State& state) {
    const Case& c = kCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const DeviceInfo device = *ModelOfCatalogueLine(c.line);
    const testsupport::PanelPhoto setup = SetupOf(c, device);
    const Bitmap photo = testsupport::PhotographPattern(DrawTestPattern(device)->picture, setup);
    GrayMeasurement measured;
    for (auto _ : state) {
        measured = MeasureGrays(photo, device);
        benchmark::DoNotOptimize(measured.points.data());
    }
    if (!measured.ok()) {
        state.SkipWithError("refused");
        return;
    }
    const std::vector<double> back = LevelLightnesses(measured.points, 1 << device.bitsPerPixel);
    double worst = 0;
    for (std::size_t level = 0; level < back.size(); ++level) {
        worst = std::max(worst, std::abs(back[level] - setup.lightness[level]));
    }
    state.counters["worst_Lstar"] = worst;
}
BENCHMARK(BM_MeasureGrays)
    ->ArgName("case")
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->Unit(benchmark::kMillisecond);

// The phone's photo as a JPEG in the temp folder, made on first use.
std::filesystem::path PhoneJpeg() {
    const Case& c = kCases[std::size(kCases) - 1];
    const auto path = std::filesystem::temp_directory_path() / "tavolet-bench-calibrate-4000x3000-q88-v1.jpg";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const DeviceInfo device = *ModelOfCatalogueLine(c.line);
        const Bitmap photo = testsupport::PhotographPattern(DrawTestPattern(device)->picture, SetupOf(c, device));
        const std::string partial = path.string() + ".part";
        if (!testsupport::WriteJpeg(partial, photo, 88).empty()) return {};
        std::filesystem::rename(partial, path);
    }
    return path;
}

void BM_CalibrateCommand(benchmark::State& state) {
    const std::filesystem::path photo = PhoneJpeg();
    const std::vector<std::string> command = {
        TAVOLET_CLI_PATH, "calibrate", photo.string(), "--catalogue", TAVOLET_SOURCE_DIR "/examples/devices.ini",
        "--model-index",  "1"};
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild(command);
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_MB"] = static_cast<double>(run.peakKilobytes) / 1024;
    }
}
BENCHMARK(BM_CalibrateCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
