#pragma once

// The photo the loading and make benchmarks share: 6000 × 4000, quality 90,
// photo-like, made once with libjpeg's compressor, row by row, and kept in
// the temp folder for later runs. Also: a child process timed, as djpeg and
// tavolet-cli run in them.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace tavolet::bench {

inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;

inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + salt) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth value noise in 0..255 at one scale.
inline int ValueNoise(int x, int y, int cell, std::uint32_t salt) {
    const int cx = x / cell;
    const int cy = y / cell;
    const int fx = (x % cell) * 256 / cell;
    const int fy = (y % cell) * 256 / cell;
    auto at = [&](int i, int j) {
        return static_cast<int>(Hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), salt) & 255);
    };
    const int top = at(cx, cy) * (256 - fx) + at(cx + 1, cy) * fx;
    const int bottom = at(cx, cy + 1) * (256 - fx) + at(cx + 1, cy + 1) * fx;
    return (top * (256 - fy) + bottom * fy) >> 16;
}

// Sky-like gradient, clouds and hills of value noise at several scales,
// a few hard-edged shapes, and sensor grain. The shapes and gradients are
// laid out on the 6000 × 4000 frame and scaled to `width` × `height`; noise
// and grain stay at pixel scale.
inline void PhotoRow(int y, std::vector<JSAMPLE>& row, int width = kPhotoWidth, int height = kPhotoHeight) {
    const int fy = static_cast<int>(static_cast<std::int64_t>(y) * kPhotoHeight / height);
    for (int x = 0; x < width; ++x) {
        const int fx = static_cast<int>(static_cast<std::int64_t>(x) * kPhotoWidth / width);
        const int texture = (ValueNoise(x, y, 400, 1) * 4 + ValueNoise(x, y, 90, 2) * 2 + ValueNoise(x, y, 17, 3)) / 7;
        int r = 60 + fy * 120 / kPhotoHeight + (texture - 128) / 2;
        int g = 90 + fx * 80 / kPhotoWidth + (texture - 128) * 2 / 3;
        int b = 200 - fy * 140 / kPhotoHeight + (texture - 128) / 3;
        const int dx = fx - 2000;
        const int dy = fy - 1800;
        if (dx * dx + dy * dy < 900 * 900) r = 210 + texture / 8, g = 120 + texture / 6, b = 40;
        if (fx > 3800 && fx < 5200 && fy > 2500 && fy < 3600) r = g = b = 30 + texture / 3;
        if (fy > 3000 + ValueNoise(fx, 0, 300, 4) * 2) r = 50 + texture / 3, g = 110 + texture / 3, b = 45;
        const int grain =
            static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 9) % 21) - 10;
        JSAMPLE* p = row.data() + static_cast<std::size_t>(x) * 3;
        p[0] = static_cast<JSAMPLE>(std::clamp(r + grain, 0, 255));
        p[1] = static_cast<JSAMPLE>(std::clamp(g + grain, 0, 255));
        p[2] = static_cast<JSAMPLE>(std::clamp(b + grain, 0, 255));
    }
}

inline void WritePhoto(const std::filesystem::path& path, int width, int height) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    while (c.next_scanline < c.image_height) {
        PhotoRow(static_cast<int>(c.next_scanline), row, width, height);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

// The photo at `width` × `height` in the temp folder, made on first use.
inline std::filesystem::path PhotoOfSize(int width, int height) {
    const auto p = std::filesystem::temp_directory_path() /
                   ("tavolet-bench-photo-" + std::to_string(width) + "x" + std::to_string(height) + "-q90-v2.jpg");
    std::error_code error;
    if (!std::filesystem::exists(p, error) || std::filesystem::file_size(p, error) == 0) {
        const auto partial = p.string() + ".part";
        WritePhoto(partial, width, height);
        std::filesystem::rename(partial, p);
    }
    std::fprintf(stderr, "photo: %s (%ju bytes)\n", p.string().c_str(),
                 static_cast<std::uintmax_t>(std::filesystem::file_size(p)));
    return p;
}

inline const std::filesystem::path& PhotoPath() {
    static const std::filesystem::path path = PhotoOfSize(kPhotoWidth, kPhotoHeight);
    return path;
}

// One run of a child process: its wall time and peak resident memory.
struct ChildRun {
    bool ok = false;
    std::string failure;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs `words` (looked up on PATH) with its output thrown away; ok when it
// exits with status 0.
inline ChildRun RunChild(std::vector<std::string> words) {
    ChildRun run;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.failure = words[0] + " cannot be started";
        return run;
    }
    int status = 0;
    rusage usage{};
    const bool waited = ::wait4(child, &status, 0, &usage) == child;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.failure = words[0] + " failed";
    return run;
}

// `djpeg -outfile /dev/null` of the photo (package libjpeg-turbo-progs).
inline std::vector<std::string> DjpegCommand() { return {"djpeg", "-outfile", "/dev/null", PhotoPath().string()}; }

}  // namespace tavolet::bench
