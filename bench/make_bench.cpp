// The whole `tavolet-cli make`, writing included, as the user runs it: a child
// process per run, the 24-megapixel photo of the loading benchmark (quality
// 90) onto the example models, dithered, the card on tmpfs (/dev/shm, or the
// folder TAVOLET_BENCH_CARD names). Each run of make is paired with a run of
// `djpeg -outfile /dev/null` of the same photo just before it, so that both
// see the same machine; "ratio" is the median make time over the median djpeg
// time. Targets: nearest onto 1404 × 1872 and the 600 × 800 package at most
// 1.2 ×, smooth + accurate at most 1.0 ×, "peak_MB" (make's whole peak
// resident memory) at most 40 for all three. TAVOLET_BENCH_CLI may name
// another tavolet-cli to time (an older build, for comparison).

#include "bench/BenchPhoto.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/vfs.h>

namespace {

using namespace tavolet;

constexpr long kTmpfsMagic = 0x01021994;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// An empty card folder; `onTmpfs` tells whether it is on tmpfs.
std::filesystem::path CardFolder(bool& onTmpfs) {
    const char* chosen = std::getenv("TAVOLET_BENCH_CARD");
    const std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen) : "/dev/shm";
    const std::filesystem::path card = base / "tavolet-make-bench-card";
    std::filesystem::remove_all(card);
    std::filesystem::create_directories(card);
    struct statfs info {};
    onTmpfs = ::statfs(card.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
    return card;
}

void RunMake(benchmark::State& state, int modelIndex, std::vector<std::string> options) {
    bool onTmpfs = false;
    const std::filesystem::path card = CardFolder(onTmpfs);
    // The backups of the card's logo go to a folder of the benchmark's, never
    // the user's. From the second run on the card holds the logo the run
    // before wrote, as a user's card does, so the backup step finds it kept.
    const std::filesystem::path data = card.parent_path() / "tavolet-make-bench-data";
    std::filesystem::remove_all(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (!onTmpfs) state.SetLabel("card not on tmpfs");
    const char* other = std::getenv("TAVOLET_BENCH_CLI");
    std::vector<std::string> make = {other && *other ? other : TAVOLET_CLI_PATH,
                                     "make",
                                     "--catalogue",
                                     TAVOLET_SOURCE_DIR "/examples/devices.ini",
                                     "--model-index",
                                     std::to_string(modelIndex),
                                     "--card",
                                     card.string(),
                                     "--startup",
                                     bench::PhotoPath().string(),
                                     "--startup-dither"};
    make.insert(make.end(), options.begin(), options.end());
    std::vector<double> djpegTimes, makeTimes;
    long peakKilobytes = 0;
    for (auto _ : state) {
        const bench::ChildRun djpeg = bench::RunChild(bench::DjpegCommand());
        const bench::ChildRun made = bench::RunChild(make);
        if (!djpeg.ok || !made.ok) {
            state.SkipWithError((djpeg.ok ? made : djpeg).failure.c_str());
            break;
        }
        djpegTimes.push_back(djpeg.seconds);
        makeTimes.push_back(made.seconds);
        peakKilobytes = std::max(peakKilobytes, made.peakKilobytes);
        state.SetIterationTime(made.seconds);
    }
    const double djpegMedian = Median(djpegTimes);
    state.counters["djpeg_ms"] = djpegMedian * 1000;
    state.counters["make_ms"] = Median(makeTimes) * 1000;
    state.counters["ratio"] = djpegMedian > 0 ? Median(makeTimes) / djpegMedian : 0;
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    std::filesystem::remove_all(card);
    std::filesystem::remove_all(data);
}

void BM_MakeNearest(benchmark::State& state) { RunMake(state, 6, {}); }
void BM_MakePackage(benchmark::State& state) { RunMake(state, 2, {}); }
void BM_MakeSmoothAccurate(benchmark::State& state) {
    RunMake(state, 6, {"--startup-scale", "smooth", "--startup-tone", "accurate"});
}

BENCHMARK(BM_MakeNearest)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_MakePackage)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_MakeSmoothAccurate)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
