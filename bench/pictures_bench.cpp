// Very large pictures of the kinds that are not streamed as JPEG is, made
// into a logo for the largest example screen (1404 × 1872): an 18000 × 18000
// PNG (a page with a disc and bands, as small as such files are), a
// 12000 × 9000 WebP and a 24-megapixel HEIC (the photo of the loading
// benchmark, coded by libwebp and by libheif's x265). "peak_MB" is how much
// one load grows the peak resident memory, in a fresh child process; the
// target is 200 at most. The files are made once and kept in the temp
// folder; the WebP and the HEIC take some seconds to encode the first time.

#include "bench/BenchPhoto.h"
#include "bench/BenchScreens.h"
#include "bench/PeakMemory.h"
#include "imaging/loading/PictureLoader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libheif/heif.h>
#include <png.h>
#include <webp/encode.h>

namespace {

using namespace tavolet;

// The file `name` in the temp folder, written by `make` on first use.
std::filesystem::path Made(const std::string& name, const std::function<void(const std::filesystem::path&)>& make) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0) {
        const auto partial = std::filesystem::path(path.string() + ".part");
        make(partial);
        std::filesystem::rename(partial, path);
    }
    std::fprintf(stderr, "picture: %s (%ju bytes)\n", path.string().c_str(),
                 static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    return path;
}

constexpr int kPngSide = 18000;

// A white page with a dark disc and two gray bands, written row by row.
void WritePng(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kPngSide, kPngSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(kPngSide) * 3);
    const long long centre = kPngSide / 2;
    const long long radius = kPngSide * 2 / 5;
    for (int y = 0; y < kPngSide; ++y) {
        const bool band = (y / 1500) % 4 == 1;
        for (int x = 0; x < kPngSide; ++x) {
            const long long dx = x - centre;
            const long long dy = y - centre;
            const bool disc = dx * dx + dy * dy < radius * radius;
            const png_byte v = disc ? png_byte{40} : band ? png_byte{170} : png_byte{255};
            std::memset(row.data() + static_cast<std::size_t>(x) * 3, v, 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The loading benchmark's photo at `width` × `height`, as R,G,B rows.
std::vector<std::uint8_t> PhotoPixels(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        bench::PhotoRow(y, row, width, height);
        std::memcpy(rgb.data() + row.size() * static_cast<std::size_t>(y), row.data(), row.size());
    }
    return rgb;
}

void WriteWebp(const std::filesystem::path& path) {
    constexpr int kWidth = 12000;
    constexpr int kHeight = 9000;
    const std::vector<std::uint8_t> rgb = PhotoPixels(kWidth, kHeight);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeRGB(rgb.data(), kWidth, kHeight, kWidth * 3, 80, &encoded);
    if (size == 0) throw std::runtime_error("libwebp could not encode the photo");
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    const bool written = file && std::fwrite(encoded, 1, size, file) == size;
    if (file) std::fclose(file);
    WebPFree(encoded);
    if (!written) throw std::runtime_error("cannot write " + path.string());
}

void WriteHeic(const std::filesystem::path& path) {
    const int width = bench::kPhotoWidth;
    const int height = bench::kPhotoHeight;
    const std::vector<std::uint8_t> rgb = PhotoPixels(width, height);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 80);
    // 4:2:0, as phones write it.
    heif_encoder_set_parameter_string(encoder, "chroma", "420");
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        std::memcpy(plane + static_cast<std::ptrdiff_t>(y) * stride,
                    rgb.data() + static_cast<std::size_t>(y) * width * 3, static_cast<std::size_t>(width) * 3);
    }
    const heif_error encoded = heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    const heif_error written = heif_context_write_to_file(context, path.string().c_str());
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    if (encoded.code != heif_error_Ok || written.code != heif_error_Ok) {
        throw std::runtime_error("libheif could not write the photo");
    }
}

const std::filesystem::path& HugePng() {
    static const auto path = Made("tavolet-bench-page-18000x18000.png", WritePng);
    return path;
}
const std::filesystem::path& LargeWebp() {
    static const auto path = Made("tavolet-bench-photo-12000x9000-q80.webp", WriteWebp);
    return path;
}
const std::filesystem::path& PhoneHeic() {
    static const auto path = Made("tavolet-bench-photo-6000x4000-q80-420.heic", WriteHeic);
    return path;
}

// Range 0: the default fit; 1: smooth; 2: smooth and turned a quarter.
FitOptions OptionsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? FitOptions{} : FitOptions{ScaleMethod::smooth, FitMode::width};
}
int TurnsOf(const benchmark::State& state) { return state.range(0) == 2 ? 1 : 0; }

void Load(benchmark::State& state, const std::filesystem::path& path) {
    const DeviceInfo screen = bench::LargeScreen();
    const FitOptions options = OptionsOf(state);
    const int turns = TurnsOf(state);
    state.counters["peak_MB"] = bench::PeakGrowthMegabytes([&] { LoadFittedPicture(path, screen, options, turns); });
    for (auto _ : state) {
        const PictureResult result = LoadFittedPicture(path, screen, options, turns);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.bitmap.data());
    }
}

void BM_HugePng(benchmark::State& state) { Load(state, HugePng()); }
BENCHMARK(BM_HugePng)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeWebp(benchmark::State& state) { Load(state, LargeWebp()); }
BENCHMARK(BM_LargeWebp)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhoneHeic(benchmark::State& state) { Load(state, PhoneHeic()); }
BENCHMARK(BM_PhoneHeic)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
