// Picture quality of the fit and the tone, measured: for a zone plate, a
// photo-like picture and a text chart, what the reader shows (after the blur
// of the viewing distance) against a linear-light Lanczos-3 reference of the
// same size with the same blur, as PSNR and SSIM. Also ImageMagick's usual
// pipeline onto the same gray levels, for comparison.
//
// Then the dithering methods, each against the same pictures and a ramp at
// 1, 2 and 4 bits, side by side with ImageMagick (Floyd–Steinberg,
// Riemersma, o8x8), GraphicsMagick and @thi.ng/pixel-dither (installed from
// the npm registry into the build folder on the first run): PSNR of the light
// after a blur of sigma 1.5, the ramp's tone error, the photo's package size
// at 2 bits and the render time at 1404 × 1872.
//
// Not a test: it prints tables and says whether the targets hold. Needs
// ImageMagick's convert, GraphicsMagick's gm, and Node with npm (without
// npm the JavaScript anchor is left out, with a message).
//
//   quality [--keep DIR]   (DIR keeps the anchors' inputs and outputs)

#include "imaging/DitherMethods.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "imaging/loading/PictureLoader.h"
#include "output/OutputPlan.h"
#include "support/PictureQuality.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavolet;
using namespace tavolet::quality;
namespace fs = std::filesystem;

DeviceInfo Screen(int width, int height, int bpp) {
    DeviceInfo d;
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bpp;
    return d;
}

void WritePpm(const fs::path& path, const Bitmap& b) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << b.width() << ' ' << b.height() << "\n255\n";
    for (int y = 0; y < b.height(); ++y) {
        const std::uint8_t* p = b.row(y);
        for (int x = 0; x < b.width(); ++x, p += 3) {
            const char rgb[3] = {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
            out.write(rgb, 3);
        }
    }
}

void WritePalette(const fs::path& path, int bpp) {
    std::ofstream out(path, std::ios::binary);
    const int levels = 1 << bpp;
    out << "P5\n" << levels << " 1\n255\n";
    for (int level = 0; level < levels; ++level) out.put(static_cast<char>(PreviewGray(level, bpp)));
}

// A binary PGM as ImageMagick writes it.
bool ReadPgm(const fs::path& path, Plane& plane) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> plane.width >> plane.height >> maxValue;
    in.get();
    if (!in || magic != "P5" || maxValue != 255) return false;
    std::vector<char> bytes(static_cast<std::size_t>(plane.width) * plane.height);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    plane.values.clear();
    for (const char c : bytes) plane.values.push_back(static_cast<unsigned char>(c));
    return true;
}

struct Score {
    double psnr = 0;
    double ssim = 0;
};

Score Compare(const Plane& reference, const Plane& shownGray) {
    const Plane seen = Viewed(shownGray);
    return Score{Psnr(reference, seen), Ssim(reference, seen)};
}

Score Ours(const Bitmap& picture, const DeviceInfo& screen, ScaleMethod scale, Tone tone, bool dither,
           const Plane& reference) {
    const Bitmap fitted = FitPicture(picture, screen, FitOptions{scale, FitMode::width});
    RenderSettings settings;
    settings.dither = dither;
    settings.tone = tone;
    Bitmap preview;
    RenderLogo(settings, &fitted, preview, Placement{}, screen);
    return Compare(reference, GrayOf(preview));
}

std::string MagickCommand(const fs::path& in, const fs::path& palette, const fs::path& out, FitSize size, bool dither) {
    return "convert " + in.string() + " -resize " + std::to_string(size.width) + "x" + std::to_string(size.height) +
           "! -colorspace Gray " + (dither ? "-dither FloydSteinberg" : "+dither") + " -remap " + palette.string() +
           " " + out.string();
}

struct Row {
    std::string picture;
    std::string screen;
    std::string method;
    Score plain;
    Score dithered;
};

// ---- dithering methods -----------------------------------------------------------

// The gray the render pass sees, (b + 6g + 3r) / 10 truncated, as a picture
// of that gray: ours and the anchors dither the same values.
Bitmap GrayPicture(const Bitmap& picture) {
    Bitmap gray(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* in = picture.row(y);
        std::uint8_t* out = gray.row(y);
        for (int x = 0; x < picture.width(); ++x, in += 3, out += 3) {
            std::fill(out, out + 3, static_cast<std::uint8_t>(PixelGray(in[0], in[1], in[2])));
        }
    }
    return gray;
}

Plane FirstChannel(const Bitmap& picture) {
    Plane plane{picture.width(), picture.height(), {}};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) plane.values.push_back(picture.row(y)[3 * x]);
    }
    return plane;
}

Bitmap FromPlane(const Plane& plane) {
    Bitmap b(plane.width, plane.height);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            std::fill(b.row(y) + 3 * x, b.row(y) + 3 * x + 3, static_cast<std::uint8_t>(std::lround(plane.at(x, y))));
        }
    }
    return b;
}

void WriteGrayPgm(const fs::path& path, const Bitmap& gray) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << gray.width() << ' ' << gray.height() << "\n255\n";
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) out.put(static_cast<char>(gray.row(y)[3 * x]));
    }
}

// 0..255 from left to right, each value four columns wide.
Bitmap Ramp() {
    Bitmap b(1024, 256);
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) std::fill(b.row(y) + 3 * x, b.row(y) + 3 * x + 3, x / 4);
    }
    return b;
}

// (b): the largest difference, in sRGB steps, between the light of a 16 × 16
// block of the dithered ramp and that of the ramp's block. Also the mean
// difference, and the largest over the blocks where one dot more or less
// moves the block's light by at most one step: in the darkest blocks at one
// bit a single dot is worth up to 13 steps, which no method can split.
struct ToneScores {
    double largest = 0;
    double mean = 0;
    double largestResolved = 0;
};

ToneScores ToneError(const Plane& ramp, const Plane& shown, int bpp) {
    ToneScores scores;
    int blocks = 0;
    for (int by = 0; by + 16 <= ramp.height; by += 16) {
        for (int bx = 0; bx + 16 <= ramp.width; bx += 16) {
            double wanted = 0;
            double got = 0;
            for (int y = by; y < by + 16; ++y) {
                for (int x = bx; x < bx + 16; ++x) {
                    wanted += DecodeSrgb(ramp.at(x, y));
                    got += DecodeSrgb(shown.at(x, y));
                }
            }
            wanted /= 256;
            got /= 256;
            const double error = std::abs(EncodeSrgb(got) - EncodeSrgb(wanted));
            // The light of one dot of the next level up, over the block.
            int below = 0;
            while (below + 1 < (1 << bpp) && DecodeSrgb(PreviewGray(below + 1, bpp)) <= wanted) ++below;
            const int above = std::min(below + 1, (1 << bpp) - 1);
            const double dot = (DecodeSrgb(PreviewGray(above, bpp)) - DecodeSrgb(PreviewGray(below, bpp))) / 256;
            const bool resolved = EncodeSrgb(std::min(1.0, wanted + dot)) - EncodeSrgb(wanted) <= 1.0;
            scores.largest = std::max(scores.largest, error);
            if (resolved) scores.largestResolved = std::max(scores.largestResolved, error);
            scores.mean += error;
            ++blocks;
        }
    }
    scores.mean /= blocks;
    return scores;
}

struct DitherPicture {
    std::string name;
    Bitmap gray;  // what every method dithers
    Plane seen;   // its light after the blur, the reference of (a)
    bool ramp = false;
};

// One method's (or anchor's) scores at one depth, per picture.
struct DitherRow {
    std::string method;
    std::string kernel;                         // our method of the same kernel, for the anchors
    std::map<int, std::vector<double>> scores;  // depth -> (a) per picture, then (b)
};

std::optional<Plane> RunAnchor(const std::string& command, const fs::path& out) {
    Plane shown;
    if (std::system(command.c_str()) != 0 || !ReadPgm(out, shown)) {
        std::fprintf(stderr, "anchor failed: %s\n", command.c_str());
        return std::nullopt;
    }
    return shown;
}

// @thi.ng/pixel-dither, installed once into the build folder beside our script.
std::optional<fs::path> ThingFolder() {
    const fs::path folder = fs::path(TAVOLET_BINARY_DIR) / "quality-node";
    fs::create_directories(folder);
    if (!fs::exists(folder / "node_modules" / "@thi.ng" / "pixel-dither")) {
        const std::string install = "npm install --prefix " + folder.string() +
                                    " --no-audit --no-fund --silent @thi.ng/pixel-dither @thi.ng/pixel";
        std::printf("npm: %s\n", install.c_str());
        if (std::system(install.c_str()) != 0) return std::nullopt;
    }
    fs::copy_file(fs::path(TAVOLET_SOURCE_DIR) / "bench" / "thing_dither.mjs", folder / "thing_dither.mjs",
                  fs::copy_options::overwrite_existing);
    return folder;
}

std::uint64_t PackageSize(const Bitmap& shownOrSource, const RenderSettings& settings) {
    DeviceInfo device = Screen(shownOrSource.width(), shownOrSource.height(), 2);
    device.kind = OutputKind::FirmwarePackage;
    device.maxPackageSize = 64 << 20;
    const LogoJob job{settings, &shownOrSource, Placement{}};
    return PlanLogo(device, std::span<const LogoJob>(&job, 1)).packageSize;
}

double MedianRenderMs(const RenderSettings& settings, const Bitmap& source, const DeviceInfo& screen) {
    Bitmap preview;
    std::vector<std::uint8_t> framebuffer(static_cast<std::size_t>(*FramebufferSize(screen)), 0xFF);
    RenderLogo(settings, &source, preview, Placement{}, screen, framebuffer);
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        RenderLogo(settings, &source, preview, Placement{}, screen, framebuffer);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

RenderSettings DitherSettings(DitherMethod method, Tone tone) {
    RenderSettings settings;
    settings.dither = true;
    settings.method = method;
    settings.tone = tone;
    return settings;
}

std::string OurName(DitherMethod method, Tone tone) {
    return std::string(DitherMethodName(method)) + (tone == Tone::accurate ? "" : " (classic)");
}

// Prints the tables and adds the targets; false when an anchor could not run.
bool CompareDithering(const fs::path& work, std::vector<std::string>& targets, bool& met) {
    auto target = [&](bool ok, const std::string& what) {
        targets.push_back((ok ? "met:     " : "NOT met: ") + what);
        met = met && ok;
    };
    std::vector<DitherPicture> pictures;
    using Make = Bitmap (*)(int, int);
    for (const auto& [name, make] :
         {std::pair<const char*, Make>{"zone plate", ZonePlate}, {"photo", PhotoLike}, {"text chart", TextChart}}) {
        // Made at twice the size and fitted smoothly, so that edges have grays.
        const Bitmap gray = GrayPicture(
            FitPicture(make(1200, 1600), Screen(600, 800, 8), FitOptions{ScaleMethod::smooth, FitMode::width}));
        pictures.push_back({name, gray, BlurredLight(FirstChannel(gray), 1.5), false});
    }
    pictures.push_back({"ramp", Ramp(), {}, true});
    const int depths[] = {1, 2, 4};

    std::vector<DitherRow> rows;
    std::vector<std::pair<DitherMethod, Tone>> ours;
    for (const DitherMethodInfo& info : DitherMethods()) ours.emplace_back(info.method, Tone::accurate);
    ours.emplace_back(DitherMethod::floydSteinberg, Tone::classic);
    for (const auto& [method, tone] : ours) rows.push_back({OurName(method, tone), DitherMethodName(method), {}});
    std::map<std::string, std::size_t> anchorRow;
    auto anchor = [&](const std::string& name, const std::string& kernel) -> DitherRow& {
        auto [at, added] = anchorRow.emplace(name, rows.size());
        if (added) rows.push_back({name, kernel, {}});
        return rows[at->second];
    };
    const std::optional<fs::path> thing = ThingFolder();
    if (!thing) std::fprintf(stderr, "npm install of @thi.ng/pixel-dither failed: that anchor is left out\n");

    // Adds (a), or (b) with the mean and resolved tone errors, to `scores`.
    int depth = 1;
    auto score = [&depth](const DitherPicture& picture, const Plane& shown, std::vector<double>& scores) {
        if (!picture.ramp) {
            scores.push_back(Psnr(picture.seen, BlurredLight(shown, 1.5)));
            return;
        }
        const ToneScores tone = ToneError(FirstChannel(picture.gray), shown, depth);
        scores.insert(scores.end(), {tone.largest, tone.mean, tone.largestResolved});
    };
    for (const int bpp : depths) {
        depth = bpp;
        const fs::path palette = work / ("palette-" + std::to_string(bpp) + ".pgm");
        WritePalette(palette, bpp);
        const std::string levels = std::to_string(1 << bpp);
        for (const DitherPicture& picture : pictures) {
            const DeviceInfo screen = Screen(picture.gray.width(), picture.gray.height(), bpp);
            for (std::size_t i = 0; i < ours.size(); ++i) {
                Bitmap preview;
                RenderLogo(DitherSettings(ours[i].first, ours[i].second), &picture.gray, preview, {}, screen);
                score(picture, FirstChannel(preview), rows[i].scores[bpp]);
            }
            const std::string stem = picture.name.substr(0, picture.name.find(' ')) + "-" + std::to_string(bpp);
            const fs::path in = work / (stem + ".pgm");
            WriteGrayPgm(in, picture.gray);
            const auto out = [&](const std::string& what) { return work / (stem + "-" + what + ".pgm"); };
            const std::vector<std::tuple<std::string, std::string, std::string>> commands = {
                {"ImageMagick Floyd-Steinberg", "floyd-steinberg",
                 "convert " + in.string() + " -dither FloydSteinberg -remap " + palette.string() + " " +
                     out("im-fs").string()},
                {"ImageMagick Riemersma", "",
                 "convert " + in.string() + " -dither Riemersma -remap " + palette.string() + " " +
                     out("im-riemersma").string()},
                {"ImageMagick o8x8", "bayer-8",
                 "convert " + in.string() + " -ordered-dither o8x8," + levels + " " + out("im-o8x8").string()},
                {"GraphicsMagick Floyd-Steinberg", "floyd-steinberg",
                 "gm convert " + in.string() + " -dither -map " + palette.string() + " " + out("gm-fs").string()},
            };
            for (const auto& [name, kernel, command] : commands) {
                const std::string file = command.substr(command.rfind(' ') + 1);
                if (const std::optional<Plane> shown = RunAnchor(command, file)) {
                    score(picture, *shown, anchor(name, kernel).scores[bpp]);
                } else {
                    return false;
                }
            }
            if (thing) {
                const std::string prefix = (work / (stem + "-thing-")).string();
                const std::string command = "cd " + thing->string() + " && node thing_dither.mjs " + in.string() + " " +
                                            prefix + " " + levels + " > /dev/null";
                if (std::system(command.c_str()) != 0) {
                    std::fprintf(stderr, "anchor failed: %s\n", command.c_str());
                    return false;
                }
                std::vector<std::string> kernels = {"bayer-8"};
                if (bpp == 1)
                    kernels.insert(kernels.end(),
                                   {"floyd-steinberg", "atkinson", "jarvis", "stucki", "burkes", "sierra-2"});
                for (const std::string& kernel : kernels) {
                    Plane shown;
                    if (!ReadPgm(prefix + kernel + ".pgm", shown)) return false;
                    score(picture, shown, anchor("@thi.ng/pixel-dither " + kernel, kernel).scores[bpp]);
                }
            }
        }
    }

    // (a) and (b) per depth.
    for (const int bpp : depths) {
        std::printf(
            "\nDithering at %d bit%s, 600x800 pictures and a 1024x256 ramp, the gray the render pass sees:\n"
            "(a) PSNR in dB of the light after a Gaussian blur of sigma 1.5 against the picture's own; "
            "(b) the ramp's tone error in sRGB steps (16x16 blocks)\n",
            bpp, bpp == 1 ? "" : "s");
        std::printf("| method |");
        for (const DitherPicture& picture : pictures) {
            std::printf(picture.ramp ? " (b) ramp, largest | ramp, mean | ramp, largest where a dot is <= 1 step |"
                                     : " (a) %s |",
                        picture.name.c_str());
        }
        std::printf("\n|---|");
        for (std::size_t i = 0; i < pictures.size() + 2; ++i) std::printf("---|");
        std::printf("\n");
        for (const DitherRow& row : rows) {
            const auto found = row.scores.find(bpp);
            if (found == row.scores.end()) continue;
            std::printf("| %s |", row.method.c_str());
            for (const double v : found->second) std::printf(" %.2f |", v);
            std::printf("\n");
        }
    }

    // Targets on (a) and (b): ours (accurate) against the best anchor of the same kernel.
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].second != Tone::accurate) continue;
        const std::string kernel = DitherMethodName(ours[i].first);
        for (const int bpp : depths) {
            const std::vector<double>& mine = rows[i].scores[bpp];
            for (std::size_t p = 0; p < pictures.size(); ++p) {
                std::optional<double> best;
                std::string bestName;
                for (const DitherRow& row : rows) {
                    if (row.kernel != kernel || row.method == rows[i].method || !row.scores.contains(bpp)) continue;
                    if (&row - rows.data() < static_cast<std::ptrdiff_t>(ours.size())) continue;  // ours
                    const double v = row.scores.at(bpp)[p];
                    if (!best || (pictures[p].ramp ? v < *best : v > *best)) {
                        best = v;
                        bestName = row.method;
                    }
                }
                if (!best) continue;
                const bool ok = pictures[p].ramp ? mine[p] <= *best + 1e-9 : mine[p] >= *best - 1e-9;
                char text[200];
                std::snprintf(text, sizeof text, "%s %s at %d bit: %.2f vs %.2f (%s)", kernel.c_str(),
                              pictures[p].ramp ? "tone error" : ("PSNR " + pictures[p].name).c_str(), bpp, mine[p],
                              *best, bestName.c_str());
                target(ok, text);
            }
        }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].second != Tone::accurate) continue;
        for (const int bpp : {1, 2}) {
            const double tone = rows[i].scores[bpp][pictures.size() - 1];
            const double resolved = rows[i].scores[bpp][pictures.size() + 1];
            char text[200];
            std::snprintf(text, sizeof text,
                          "tone error <= 2 sRGB steps, %s at %d bit: %.2f (%.2f where a dot is <= 1 step)",
                          DitherMethodName(ours[i].first), bpp, tone, resolved);
            target(tone <= 2, text);
        }
    }

    // (c) The photo's package at 2 bits, and (d) the render time at 1404 x 1872.
    const DitherPicture& photo = pictures[1];
    const DeviceInfo large = Screen(1404, 1872, 4);
    const Bitmap largePhoto = GrayPicture(PhotoLike(1404, 1872));
    RenderSettings plain;
    plain.tone = Tone::accurate;
    std::printf(
        "\n(c) ZOVIDERE.PAK of the 600x800 photo at 2 bits; (d) render time of the 1404x1872 photo at 4 bits "
        "with packing, median of 9, ms\n| method | package bytes | vs floyd-steinberg | render ms | vs default |\n"
        "|---|---|---|---|---|\n");
    const double defaultMs =
        MedianRenderMs(DitherSettings(DitherMethod::floydSteinberg, Tone::classic), largePhoto, large);
    std::uint64_t fsSize = 0;
    std::map<std::string, std::uint64_t> sizes;
    for (const auto& [method, tone] : ours) {
        const RenderSettings settings = DitherSettings(method, tone);
        const std::uint64_t size = PackageSize(photo.gray, settings);
        if (method == DitherMethod::floydSteinberg && tone == Tone::accurate) fsSize = size;
        sizes[OurName(method, tone)] = size;
        const double ms = MedianRenderMs(settings, largePhoto, large);
        std::printf("| %s | %llu | %s | %.1f | %.2f x |\n", OurName(method, tone).c_str(),
                    static_cast<unsigned long long>(size),
                    fsSize > 0 ? (std::to_string(static_cast<int>(
                                      std::lround(100.0 * static_cast<double>(size) / static_cast<double>(fsSize)))) +
                                  " %")
                                     .c_str()
                               : "",
                    ms, ms / defaultMs);
        const bool ordered = InfoOf(method).kind == DitherKind::ordered;
        char text[200];
        std::snprintf(text, sizeof text, "render time %s: %.1f ms <= %s default Floyd-Steinberg's %.1f ms",
                      OurName(method, tone).c_str(), ms, ordered ? "" : "2 x", defaultMs);
        target(ms <= (ordered ? 1.0 : 2.0) * defaultMs, text);
        std::snprintf(text, sizeof text, "slider step within 16 ms at 1404x1872, %s: %.1f ms",
                      OurName(method, tone).c_str(), ms);
        target(ms <= 16.0, text);
    }
    for (const char* name : {"bayer-8", "blue-noise"}) {
        const double ratio = static_cast<double>(sizes[name]) / static_cast<double>(fsSize);
        char text[160];
        std::snprintf(text, sizeof text,
                      "%s package at 2 bits >= 30 %% smaller than floyd-steinberg's: %.0f %% smaller", name,
                      100 * (1 - ratio));
        target(ratio <= 0.7, text);
    }
    std::printf("| (anchors, dithered by themselves, then packed as they are) | | | | |\n");
    for (const auto& [file, name] : {std::pair{"photo-2-im-fs.pgm", "ImageMagick Floyd-Steinberg"},
                                     {"photo-2-im-o8x8.pgm", "ImageMagick o8x8"},
                                     {"photo-2-gm-fs.pgm", "GraphicsMagick Floyd-Steinberg"}}) {
        Plane shown;
        if (ReadPgm(work / file, shown)) {
            std::printf("| %s | %llu | | | |\n", name,
                        static_cast<unsigned long long>(PackageSize(FromPlane(shown), plain)));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path work = fs::temp_directory_path() / "tavolet-quality";
    bool keep = false;
    if (argc == 3 && std::string(argv[1]) == "--keep") {
        work = argv[2];
        keep = true;
    }
    fs::create_directories(work);

    struct Picture {
        std::string name;
        Bitmap (*make)(int, int);
    };
    const Picture pictures[] = {{"zone plate", ZonePlate}, {"photo", PhotoLike}, {"text chart", TextChart}};
    const DeviceInfo screens[] = {Screen(600, 800, 4), Screen(1404, 1872, 4)};
    // Each picture is made 4 × the screen's width wide and 3 × high, so both
    // screens see the same 4× reduction (2400 × 1800 and 5616 × 4212, about
    // what a camera gives for the large one).
    auto pictureSize = [](const DeviceInfo& screen) { return FitSize{4 * screen.width, 3 * screen.width}; };
    fs::path photoPpm;

    std::vector<Row> rows;
    bool targetsMet = true;
    std::vector<std::string> targets;
    for (const Picture& p : pictures) {
        for (const DeviceInfo& screen : screens) {
            const FitSize size = pictureSize(screen);
            const Bitmap picture = p.make(size.width, size.height);
            const fs::path ppm =
                work / (p.name.substr(0, p.name.find(' ')) + "-" + std::to_string(size.width) + ".ppm");
            WritePpm(ppm, picture);
            if (p.make == PhotoLike && photoPpm.empty()) photoPpm = ppm;
            const FitGeometry geometry = FitGeometryFor(picture.width(), picture.height(), screen, FitMode::width);
            const Plane reference = Viewed(ReferenceFit(picture, geometry));
            const std::string screenName = std::to_string(screen.width) + "x" + std::to_string(screen.height);
            auto ours = [&](const char* name, ScaleMethod scale, Tone tone) {
                rows.push_back(Row{p.name, screenName, name, Ours(picture, screen, scale, tone, false, reference),
                                   Ours(picture, screen, scale, tone, true, reference)});
                return rows.back();
            };
            const Row nearestClassic = ours("nearest classic", ScaleMethod::nearest, Tone::classic);
            const Row nearestAccurate = ours("nearest accurate", ScaleMethod::nearest, Tone::accurate);
            const Row smoothClassic = ours("smooth classic", ScaleMethod::smooth, Tone::classic);
            const Row smoothAccurate = ours("smooth accurate", ScaleMethod::smooth, Tone::accurate);

            const fs::path palette = work / "palette16.pgm";
            WritePalette(palette, screen.bitsPerPixel);
            Row magick{p.name, screenName, "ImageMagick", {}, {}};
            for (const bool dither : {false, true}) {
                const fs::path out =
                    work / (ppm.stem().string() + "-" + screenName + (dither ? "-fs" : "-plain") + ".pgm");
                const std::string command = MagickCommand(ppm, palette, out, geometry.size, dither);
                if (p.name == pictures[0].name && screen.width == screens[0].width) {
                    std::printf("ImageMagick: %s\n", command.c_str());
                }
                Plane shown;
                if (std::system(command.c_str()) != 0 || !ReadPgm(out, shown)) {
                    std::fprintf(stderr, "ImageMagick failed: %s\n", command.c_str());
                    return 2;
                }
                (dither ? magick.dithered : magick.plain) = Compare(reference, shown);
            }
            rows.push_back(magick);

            // The targets: smooth at least 8 dB above nearest on the zone
            // plate with either tone; smooth + accurate at least as good as
            // ImageMagick everywhere, plain and dithered.
            auto target = [&](bool met, const std::string& what) {
                targets.push_back((met ? "met:     " : "NOT met: ") + what + " (" + p.name + ", " + screenName + ")");
                targetsMet = targetsMet && met;
            };
            if (p.make == ZonePlate) {
                target(smoothClassic.plain.psnr >= nearestClassic.plain.psnr + 8 &&
                           smoothClassic.dithered.psnr >= nearestClassic.dithered.psnr + 8,
                       "smooth >= nearest + 8 dB, classic tone");
                target(smoothAccurate.plain.psnr >= nearestAccurate.plain.psnr + 8 &&
                           smoothAccurate.dithered.psnr >= nearestAccurate.dithered.psnr + 8,
                       "smooth >= nearest + 8 dB, accurate tone");
            }
            target(
                smoothAccurate.plain.psnr >= magick.plain.psnr && smoothAccurate.dithered.psnr >= magick.dithered.psnr,
                "smooth accurate >= ImageMagick, plain and dithered");
        }
    }

    // Smooth loading of a JPEG lets libjpeg decode at a reduced scale first;
    // what that costs against fitting the whole decoded picture.
    const fs::path jpeg = work / "photo.jpg";
    const std::string toJpeg = "convert " + photoPpm.string() + " -quality 92 " + jpeg.string();
    std::printf("JPEG: %s\n", toJpeg.c_str());
    std::vector<Row> jpegRows;
    if (std::system(toJpeg.c_str()) != 0) {
        std::fprintf(stderr, "ImageMagick failed: %s\n", toJpeg.c_str());
        return 2;
    }
    const PictureResult decoded = LoadPictureFile(jpeg);
    for (const DeviceInfo& screen : screens) {
        const std::string screenName = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        const FitOptions smooth{ScaleMethod::smooth, FitMode::width};
        const FitGeometry geometry =
            FitGeometryFor(decoded.bitmap.width(), decoded.bitmap.height(), screen, FitMode::width);
        const Plane reference = Viewed(ReferenceFit(decoded.bitmap, geometry));
        const PictureResult streamed = LoadFittedPicture(jpeg, screen, smooth);
        const Bitmap whole = FitPicture(decoded.bitmap, screen, smooth);
        auto score = [&](const Bitmap& fitted, bool dither) {
            RenderSettings settings;
            settings.dither = dither;
            settings.tone = Tone::accurate;
            Bitmap preview;
            RenderLogo(settings, &fitted, preview, Placement{}, screen);
            return Compare(reference, GrayOf(preview));
        };
        jpegRows.push_back(Row{"photo.jpg", screenName, "smooth accurate, whole picture fitted", score(whole, false),
                               score(whole, true)});
        jpegRows.push_back(Row{"photo.jpg", screenName, "smooth accurate, streamed with DCT scaling",
                               score(streamed.bitmap, false), score(streamed.bitmap, true)});
    }

    std::printf(
        "\nPictures 4 x 3 screen widths (%dx%d, %dx%d), 16 grays, fit to width; reference: linear-light "
        "Lanczos-3; both blurred sigma 1\n",
        pictureSize(screens[0]).width, pictureSize(screens[0]).height, pictureSize(screens[1]).width,
        pictureSize(screens[1]).height);
    std::printf("| picture | screen | method | PSNR plain | PSNR dithered | SSIM plain | SSIM dithered |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        std::printf("| %s | %s | %s | %.1f | %.1f | %.3f | %.3f |\n", r.picture.c_str(), r.screen.c_str(),
                    r.method.c_str(), r.plain.psnr, r.dithered.psnr, r.plain.ssim, r.dithered.ssim);
    }
    for (const Row& r : jpegRows) {
        std::printf("| %s | %s | %s | %.1f | %.1f | %.3f | %.3f |\n", r.picture.c_str(), r.screen.c_str(),
                    r.method.c_str(), r.plain.psnr, r.dithered.psnr, r.plain.ssim, r.dithered.ssim);
    }
    if (!CompareDithering(work, targets, targetsMet)) {
        std::fprintf(stderr, "the dithering comparison could not run\n");
        return 2;
    }

    std::printf("\n");
    for (const std::string& t : targets) std::printf("%s\n", t.c_str());
    std::printf("targets %s\n", targetsMet ? "met" : "NOT met");
    if (!keep) fs::remove_all(work);
    return targetsMet ? 0 : 1;
}
