// The card output hot paths on the largest example screen (1404 × 1872 at
// 4 bits per pixel, 1,314,144 bytes): LZSS of a dithered photo and of a
// mostly white logo, the decoder, and MD5 of a card logo buffer.
//
// With TAVOLET_BENCH_DUMP=<folder> the two framebuffers are also written to
// <folder>/dithered.fb and <folder>/white.fb, for comparing against other
// compressors on the same bytes.

#include "bench/BenchScreens.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "output/Lzss.h"
#include "output/Md5.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace tavolet;
using Bytes = std::vector<std::uint8_t>;

DeviceInfo PackageScreen() {
    DeviceInfo d = bench::LargeScreen(4);
    d.kind = OutputKind::FirmwarePackage;
    return d;
}

std::uint8_t ToByte(double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Smooth light falling across the frame, a few soft round shapes and film
// grain: what a photo looks like to the dithering.
Bitmap PhotoLike(int width, int height) {
    std::mt19937 grain(1);
    std::normal_distribution<double> noise(0.0, 6.0);
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            double v = 60 + 140.0 * x / width + 40 * std::sin(y * 0.004);
            const double dx = x - width * 0.35, dy = y - height * 0.4;
            v -= 90 * std::exp(-(dx * dx + dy * dy) / (2 * 220.0 * 220.0));
            const double ex = x - width * 0.7, ey = y - height * 0.75;
            v += 70 * std::exp(-(ex * ex + ey * ey) / (2 * 150.0 * 150.0));
            v += noise(grain);
            p[0] = p[1] = p[2] = ToByte(v);
        }
    }
    return b;
}

// A dark emblem with a ring and lettering-like bars in the middle of white.
Bitmap Emblem(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const double dx = x - width / 2.0, dy = y - height / 3.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            bool dark = (r > 120 && r < 150) || r < 40;
            if (y > height * 2 / 3 && y < height * 2 / 3 + 50) dark = dark || (x / 18) % 3 != 0;
            p[0] = p[1] = p[2] = dark ? 20 : 255;
        }
    }
    return b;
}

Bytes Framebuffer(const Bitmap& picture, Placement place, bool dither) {
    const DeviceInfo screen = PackageScreen();
    Bytes frame(static_cast<std::size_t>(*FramebufferSize(screen)), 0xFF);
    RenderSettings settings;
    settings.dither = dither;
    Bitmap preview;
    RenderLogo(settings, &picture, preview, place, screen, frame);
    return frame;
}

void DumpIfAsked(const Bytes& bytes, const char* name) {
    const char* folder = std::getenv("TAVOLET_BENCH_DUMP");
    if (folder == nullptr) return;
    const std::string path = std::string(folder) + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

const Bytes& DitheredPhoto() {
    static const Bytes frame = [] {
        Bytes f = Framebuffer(PhotoLike(1404, 1872), Placement{}, true);
        DumpIfAsked(f, "dithered.fb");
        return f;
    }();
    return frame;
}

const Bytes& MostlyWhiteLogo() {
    static const Bytes frame = [] {
        Bytes f = Framebuffer(Emblem(600, 500), Placement{402, 686}, false);
        DumpIfAsked(f, "white.fb");
        return f;
    }();
    return frame;
}

void EncodeBenchmark(benchmark::State& state, const Bytes& input) {
    Bytes output(static_cast<std::size_t>(LzssWorstCase(static_cast<std::int64_t>(input.size()))));
    std::int32_t length = 0;
    for (auto _ : state) {
        LzssEncode(input.data(), static_cast<std::int32_t>(input.size()), output.data(), length);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
    state.counters["stream_bytes"] = length;
}

void BM_LzssEncode_DitheredPhoto(benchmark::State& state) { EncodeBenchmark(state, DitheredPhoto()); }
void BM_LzssEncode_MostlyWhiteLogo(benchmark::State& state) { EncodeBenchmark(state, MostlyWhiteLogo()); }

void BM_LzssDecode_DitheredPhoto(benchmark::State& state) {
    const Bytes& input = DitheredPhoto();
    Bytes stream(static_cast<std::size_t>(LzssWorstCase(static_cast<std::int64_t>(input.size()))));
    std::int32_t length = 0;
    LzssEncode(input.data(), static_cast<std::int32_t>(input.size()), stream.data(), length);
    Bytes output(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LzssDecode(stream.data(), static_cast<std::size_t>(length), output.data(), output.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// Two framebuffers of the large screen, as logo.bin holds them.
void BM_Md5_LogoBuffer(benchmark::State& state) {
    std::mt19937 generator(5);
    Bytes buffer(2 * 1314144);
    for (auto& b : buffer) b = static_cast<std::uint8_t>(generator());
    for (auto _ : state) benchmark::DoNotOptimize(Md5Hex(buffer.data(), buffer.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

BENCHMARK(BM_LzssEncode_DitheredPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssEncode_MostlyWhiteLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssDecode_DitheredPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_LogoBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
