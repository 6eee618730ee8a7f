// Picture quality of the fit and the tone, measured: for a zone plate, a
// photo-like picture and a text chart, what the reader shows (after the blur
// of the viewing distance) against a linear-light Lanczos-3 reference of the
// same size with the same blur, as PSNR and SSIM. Also ImageMagick's usual
// pipeline onto the same gray levels, for comparison. Not a test: it prints a
// table and says whether the targets hold.
//
//   quality [--keep DIR]   (DIR keeps ImageMagick's inputs and outputs)

#include "imaging/Fit.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/Render.h"
#include "support/PictureQuality.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    std::printf("\n");
    for (const std::string& t : targets) std::printf("%s\n", t.c_str());
    std::printf("targets %s\n", targetsMet ? "met" : "NOT met");
    if (!keep) fs::remove_all(work);
    return targetsMet ? 0 : 1;
}
