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

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace tavolet;
using testsupport::kPanelCurves;

constexpr const char* kSixInch = "Example 6-inch 600x800, 16 grays:600:800:4:0:0:0:760:600:40";

// What a case photographs, with which curve, and how.
struct Case {
    std::string name;
    const char* line;
    int curve = 0;  // of kPanelCurves
    testsupport::PhotoShot shot;
};

// The tests' shots of the 6-inch pattern (straight on with every curve,
// each other one with one curve in turn), every depth on an uneven panel,
// and a phone's photo.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    const auto& shots = testsupport::kPhotoShots;
    for (std::size_t s = 0; s < std::size(shots); ++s) {
        for (std::size_t c = 0; c < std::size(kPanelCurves); ++c) {
            if (s > 0 && c != s % std::size(kPanelCurves)) continue;
            cases.push_back(
                {std::string(shots[s].what) + ", " + kPanelCurves[c].name, kSixInch, static_cast<int>(c), shots[s]});
        }
    }
    const struct {
        const char* line;
        int curve;
    } depths[] = {
        {"Reader 2:600:800:2:1:262144:0:770:600:30", 0}, {"Reader 3:768:1024:3:0:0:0:984:768:40", 2},
        {"Reader 4:1404:1872:4:0:0:0:1812:1404:60", 1},  {"Reader 8:825:1200:8:0:0:0:0:0:0", 2},
        {"Reader 8:825:1200:8:0:0:0:0:0:0", 0},
    };
    for (const auto& d : depths) {
        const DeviceInfo device = *ModelOfCatalogueLine(d.line);
        cases.push_back({std::string(testsupport::kUnevenPanel.what) + ", " + std::to_string(device.bitsPerPixel) +
                             " bits, " + kPanelCurves[d.curve].name,
                         d.line, d.curve, testsupport::kUnevenPanel});
    }
    cases.push_back({std::string(testsupport::kPhoneShot.what) + ", " + kPanelCurves[1].name, kSixInch, 1,
                     testsupport::kPhoneShot});
    return cases;
}

const std::vector<Case>& AllCases() {
    static const std::vector<Case> cases = Cases();
    return cases;
}

testsupport::PanelPhoto SetupOf(const Case& c, const DeviceInfo& device) {
    return testsupport::PhotoOf(device.width, device.height,
                                testsupport::CurveLevels(kPanelCurves[c.curve], device.bitsPerPixel), c.shot);
}

void BM_MeasureGrays(benchmark::State& state) {
    const Case& c = AllCases()[static_cast<std::size_t>(state.range(0))];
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
    ->DenseRange(0, static_cast<int>(AllCases().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// The phone's photo as a JPEG in the temp folder, made on first use.
std::filesystem::path PhoneJpeg() {
    const Case& c = AllCases().back();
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
