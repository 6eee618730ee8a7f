// Opening a photo: a 6000 × 4000 JPEG (quality 90, photo-like) loaded and
// fitted onto the largest example screen (1404 × 1872), against the full
// decode followed by FitPicture. The photo is made once with libjpeg's
// compressor, row by row, and kept in the temp folder for later runs.
//
// Compare with `djpeg -outfile /dev/null <the file>`; the file's path is
// printed at set-up, and BM_Djpeg runs it side by side with the smooth load
// (targets: smooth load + fit at most 0.8 × djpeg's time, peak at most 32 MB;
// nearest as fast as before). The smooth load decodes in two bands on two
// cores; BM_SmoothOneBand shows the same work on one, and "cpu_ms" the
// processor time of all threads per load.

#include "bench/BenchPhoto.h"
#include "bench/BenchScreens.h"
#include "bench/PeakMemory.h"
#include "imaging/Fit.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/SmoothJpeg.h"
#include "session/LogoSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tavolet;

using bench::kPhotoHeight;
using bench::kPhotoWidth;
using bench::LargeScreen;
using bench::PhotoPath;

void BM_LoadFittedPicture(benchmark::State& state) {
    const auto& path = PhotoPath();
    const DeviceInfo screen = LargeScreen();
    for (auto _ : state) {
        PictureResult result = LoadFittedPicture(path, screen);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.bitmap.data());
    }
}
BENCHMARK(BM_LoadFittedPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain way, for comparison: the whole picture, then the fit.
void BM_LoadPictureFileThenFit(benchmark::State& state) {
    const auto& path = PhotoPath();
    const DeviceInfo screen = LargeScreen();
    for (auto _ : state) {
        PictureResult result = LoadPictureFile(path);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        Bitmap fitted = FitPicture(result.bitmap, screen);
        benchmark::DoNotOptimize(fitted.data());
    }
}
BENCHMARK(BM_LoadPictureFileThenFit)->Unit(benchmark::kMillisecond)->UseRealTime();

// A portrait phone photo: the same picture stored sideways with EXIF
// orientation 6, so the fitted load turns it while it streams.
const std::filesystem::path& TurnedPhotoPath() {
    static const std::filesystem::path path = [] {
        const auto p = std::filesystem::temp_directory_path() / "tavolet-bench-photo-6000x4000-q90-v2-exif6.jpg";
        std::ifstream in(PhotoPath(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // APP1 "Exif\0\0", big-endian TIFF header, one entry: orientation 6.
        const std::vector<char> app1 = {'\xFF', '\xE1', 0, 34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                                        0,      1,      1, 0x12, 0,   3,   0,   0,   0, 1, 0,   6,   0, 0,  0, 0, 0, 0};
        bytes.insert(bytes.begin() + 2, app1.begin(), app1.end());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

// Fitted load of the turned photo; "peak_MB" is how much the peak memory
// grows during one load, against "decoded_MB", the size of the decoded photo.
void BM_LoadFittedTurnedPhoto(benchmark::State& state) {
    const auto& path = TurnedPhotoPath();
    const DeviceInfo screen = LargeScreen();
    state.counters["peak_MB"] = bench::PeakGrowthMegabytes([&] { LoadFittedPicture(path, screen); });
    state.counters["whole_peak_MB"] = bench::PeakGrowthMegabytes([&] { LoadPictureFile(path); });
    state.counters["decoded_MB"] = kPhotoWidth * kPhotoHeight * 3 / 1048576.0;
    for (auto _ : state) {
        PictureResult result = LoadFittedPicture(path, screen);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.bitmap.data());
    }
}
BENCHMARK(BM_LoadFittedTurnedPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a 12000 × 9000 photo in the window: the editor's session fits it
// from the file through the same loader as the command line (range 0:
// nearest, 1: smooth) and renders the preview, which is all the window
// waits for before it paints. Targets: within 1 s, "peak_MB" (the growth of
// the peak memory during one opening) at most 200.
void BM_OpenHugePhoto(benchmark::State& state) {
    static const std::filesystem::path path = bench::PhotoOfSize(12000, 9000);
    const DeviceInfo screen = LargeScreen();
    const bool smooth = state.range(0) != 0;
    auto open = [&] {
        LogoSession session;
        session.ChooseModel(screen);
        if (smooth) session.SetFit(LogoSlot::startup, {ScaleMethod::smooth, FitMode::width});
        return session.PutPicture(LogoSlot::startup, std::make_shared<const PictureFileSource>(path));
    };
    state.counters["peak_MB"] = bench::PeakGrowthMegabytes([&] { open(); });
    for (auto _ : state) {
        if (const std::optional<std::string> failure = open()) {
            state.SkipWithError(failure->c_str());
            break;
        }
    }
}
BENCHMARK(BM_OpenHugePhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The smooth fit: libjpeg decodes at a reduced DCT scale and the rows are
// averaged in linear light as they come.
void BM_LoadFittedSmooth(benchmark::State& state) {
    const auto& path = PhotoPath();
    const DeviceInfo screen = LargeScreen();
    const FitOptions smooth{ScaleMethod::smooth, FitMode::width};
    state.counters["peak_MB"] = bench::PeakGrowthMegabytes([&] { LoadFittedPicture(path, screen, smooth); });
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
        PictureResult result = LoadFittedPicture(path, screen, smooth);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.bitmap.data());
    }
    state.counters["cpu_ms"] = benchmark::Counter(1000.0 * static_cast<double>(std::clock() - cpuBefore) /
                                                  CLOCKS_PER_SEC / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadFittedSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same smooth decode in one band, on one core (no colour profile in the
// photo, so this is the whole load).
void BM_SmoothOneBand(benchmark::State& state) {
    const auto& path = PhotoPath();
    const DeviceInfo screen = LargeScreen();
    for (auto _ : state) {
        std::string reason;
        const loading::FileHandle file = loading::OpenPictureFile(path, reason);
        loading::JpegReader jpeg(file.get());
        if (reason.empty()) reason = jpeg.readHeader();
        Bitmap fitted;
        if (reason.empty()) {
            const FitGeometry geometry = FitGeometryFor(jpeg.width(), jpeg.height(), screen, FitMode::width);
            reason = loading::DecodeSmoothJpeg(jpeg, {}, {}, geometry, 1, fitted);
        }
        if (!reason.empty()) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(fitted.data());
    }
}
BENCHMARK(BM_SmoothOneBand)->Unit(benchmark::kMillisecond)->UseRealTime();

// `djpeg -outfile /dev/null` on the same photo, a process per iteration;
// "peak_MB" is djpeg's whole peak resident memory.
void BM_Djpeg(benchmark::State& state) {
    long peakKilobytes = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild(bench::DjpegCommand());
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            break;
        }
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
}
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
