#include "support/PatternPhoto.h"

#include "catalogue/MeasuredGrays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#ifdef TAVOLET_PATTERN_PHOTO_JPEG
#include <jpeglib.h>
#endif

namespace tavolet::testsupport {

namespace {

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Unit(std::uint32_t h) { return (Mix(h) >> 8) / 16777216.0; }

// Smooth room-like light in 0..1 at photo pixel (x, y).
double RoomLight(double x, double y, std::uint32_t seed) {
    constexpr double kCell = 90;
    const double gx = x / kCell;
    const double gy = y / kCell;
    const auto ix = static_cast<std::int64_t>(std::floor(gx));
    const auto iy = static_cast<std::int64_t>(std::floor(gy));
    const double fx = gx - static_cast<double>(ix);
    const double fy = gy - static_cast<double>(iy);
    const auto at = [&](std::int64_t i, std::int64_t j) {
        return Unit(static_cast<std::uint32_t>(i * 73856093) ^ static_cast<std::uint32_t>(j * 19349663) ^ seed);
    };
    const double top = at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx;
    const double bottom = at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Gaussian blur of a plane of floats, rows then columns, edges repeated.
void Blur(std::vector<float>& plane, int width, int height, double sigma) {
    if (sigma <= 0) return;
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) {
        const double w = std::exp(-k * k / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(k + radius)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : kernel) w = static_cast<float>(w / sum);
    const auto convolve = [&](const std::vector<float>& line, std::vector<float>& out) {
        const auto n = static_cast<int>(line.size());
        for (int i = 0; i < n; ++i) {
            float v = 0;
            for (int k = -radius; k <= radius; ++k) {
                v += kernel[static_cast<std::size_t>(k + radius)] *
                     line[static_cast<std::size_t>(std::clamp(i + k, 0, n - 1))];
            }
            out[static_cast<std::size_t>(i)] = v;
        }
    };
    std::vector<float> line;
    std::vector<float> out;
    for (int y = 0; y < height; ++y) {
        float* row = plane.data() + static_cast<std::size_t>(y) * width;
        line.assign(row, row + width);
        out.resize(line.size());
        convolve(line, out);
        std::copy(out.begin(), out.end(), row);
    }
    line.resize(static_cast<std::size_t>(height));
    out.resize(line.size());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[static_cast<std::size_t>(y)] = plane[static_cast<std::size_t>(y) * width + x];
        convolve(line, out);
        for (int y = 0; y < height; ++y)
            plane[static_cast<std::size_t>(y) * width + x] = out[static_cast<std::size_t>(y)];
    }
}

double Encoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

std::array<PlanePoint, 4> ScreenInPhoto(int screenWidth, int screenHeight, int width, int height, double fill,
                                        double turn, double keystone) {
    const double h = fill * height;
    const double w = h * screenWidth / screenHeight;
    // The top edge narrower: perspective of a screen tilted away at the top.
    const std::array<PlanePoint, 4> flat = {PlanePoint{-w / 2 * (1 - keystone), -h / 2},
                                            PlanePoint{w / 2 * (1 - keystone), -h / 2}, PlanePoint{w / 2, h / 2},
                                            PlanePoint{-w / 2, h / 2}};
    const double a = turn * std::numbers::pi / 180;
    std::array<PlanePoint, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = {width / 2.0 + flat[i].x * std::cos(a) - flat[i].y * std::sin(a),
                      height / 2.0 + flat[i].x * std::sin(a) + flat[i].y * std::cos(a)};
    }
    return corners;
}

PanelPhoto PhotoOf(int screenWidth, int screenHeight, const std::vector<double>& lightness, const PhotoShot& shot) {
    PanelPhoto photo;
    photo.width = shot.width;
    photo.height = shot.height;
    photo.corners =
        ScreenInPhoto(screenWidth, screenHeight, shot.width, shot.height, shot.fill, shot.turn, shot.keystone);
    photo.lightness = lightness;
    photo.gradient = shot.gradient;
    photo.vignette = shot.vignette;
    photo.glare = shot.glare;
    photo.gains = shot.gains;
    photo.exposure = shot.exposure;
    photo.blur = shot.blur;
    photo.noise = shot.noise;
    return photo;
}

Bitmap PhotographPattern(const LevelPicture& pattern, const PanelPhoto& setup) {
    const int W = pattern.width;
    const int H = pattern.height;
    const std::array<PlanePoint, 4> screen = {PlanePoint{0, 0}, PlanePoint{double(W), 0},
                                              PlanePoint{double(W), double(H)}, PlanePoint{0, double(H)}};
    const Homography toScreen = *Homography::Between(setup.corners, screen);
    std::vector<double> levelLight;
    for (const double l : setup.lightness) {
        levelLight.push_back(setup.blackLight + (setup.whiteLight - setup.blackLight) * LightOfLightness(l));
    }
    const auto sceneAt = [&](double px, double py) {
        const PlanePoint s = toScreen({px, py});
        const double u = s.x / W;
        const double v = s.y / H;
        const double light = 1 - setup.gradient * std::clamp(0.6 * u + 0.4 * v, 0.0, 1.0);
        if (s.x >= 0 && s.y >= 0 && s.x < W && s.y < H) {
            const double panel = levelLight[pattern.At(static_cast<int>(s.x), static_cast<int>(s.y))];
            return panel * light + setup.glare * setup.whiteLight;
        }
        // A dark bezel, a little wider at the bottom, then the room.
        if (u > -0.06 && u < 1.06 && v > -0.05 && v < 1.12) return 0.015 * light + 0.004;
        return 0.03 + 0.5 * RoomLight(px, py, setup.seed);
    };
    const int w = setup.width;
    const int h = setup.height;
    std::vector<float> plane(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four samples a pixel where the lens leaves edges sharp.
            double scene = 0;
            if (setup.blur < 0.5) {
                for (const double dy : {0.25, 0.75}) {
                    for (const double dx : {0.25, 0.75}) scene += sceneAt(x + dx, y + dy) / 4;
                }
            } else {
                scene = sceneAt(x + 0.5, y + 0.5);
            }
            const double rx = (x + 0.5) / w - 0.5;
            const double ry = (y + 0.5) / h - 0.5;
            const double falloff = 1 - setup.vignette * 2 * (rx * rx + ry * ry);
            plane[static_cast<std::size_t>(y) * w + x] = static_cast<float>(scene * falloff * setup.exposure);
        }
    }
    Blur(plane, w, h, setup.blur);
    // The camera's encoding through a table of 4096 lights per channel.
    constexpr int kSteps = 4096;
    std::array<std::vector<float>, 3> encode;
    for (std::size_t c = 0; c < 3; ++c) {
        encode[c].resize(kSteps + 1);
        for (int i = 0; i <= kSteps; ++i) {
            encode[c][static_cast<std::size_t>(i)] = static_cast<float>(255 * Encoded(setup.gains[c] * i / kSteps));
        }
    }
    Bitmap photo(w, h);
    std::uint32_t state = setup.seed * 2654435761u + 12345u;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = photo.row(y);
        for (int x = 0; x < w; ++x) {
            const float light = std::clamp(plane[static_cast<std::size_t>(y) * w + x], 0.0f, 1.0f);
            const float at = light * kSteps;
            const auto i = std::min(static_cast<int>(at), kSteps - 1);
            const float f = at - static_cast<float>(i);
            for (std::size_t c = 0; c < 3; ++c) {
                double code =
                    encode[c][static_cast<std::size_t>(i)] * (1 - f) + encode[c][static_cast<std::size_t>(i) + 1] * f;
                if (setup.noise > 0) {
                    // Four uniforms: near enough to a normal distribution.
                    double n = -2;
                    for (int k = 0; k < 4; ++k) n += Unit(state++);
                    code += n * std::sqrt(3.0) * setup.noise;
                }
                row[3 * x + c] = static_cast<std::uint8_t>(std::clamp(std::lround(code), 0L, 255L));
            }
        }
    }
    return photo;
}

std::string WriteJpeg(const std::filesystem::path& path, const Bitmap& photo, int quality) {
#ifdef TAVOLET_PATTERN_PHOTO_JPEG
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return "cannot create " + path.string();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(photo.width());
    cinfo.image_height = static_cast<JDIMENSION>(photo.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> rgb(static_cast<std::size_t>(photo.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* bgr = photo.row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < photo.width(); ++x) {
            rgb[static_cast<std::size_t>(3 * x)] = bgr[3 * x + 2];
            rgb[static_cast<std::size_t>(3 * x + 1)] = bgr[3 * x + 1];
            rgb[static_cast<std::size_t>(3 * x + 2)] = bgr[3 * x];
        }
        JSAMPROW rows[1] = {rgb.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0 ? std::string() : "cannot write " + path.string();
#else
    (void)path;
    (void)photo;
    (void)quality;
    return "built without libjpeg";
#endif
}

}  // namespace tavolet::testsupport
