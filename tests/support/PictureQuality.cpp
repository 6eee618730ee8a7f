#include "support/PictureQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace tavolet::quality {

namespace {

constexpr double kPi = std::numbers::pi;

std::uint8_t Byte(double value255) { return static_cast<std::uint8_t>(std::clamp(std::lround(value255), 0L, 255L)); }

void SetPixel(Bitmap& b, int x, int y, double red, double green, double blue) {
    std::uint8_t* p = b.row(y) + x * 3;
    p[0] = Byte(blue * 255);
    p[1] = Byte(green * 255);
    p[2] = Byte(red * 255);
}

// Uniform 0..1 from mt19937's raw output: the same numbers on every platform.
double Uniform(std::mt19937& rng) { return static_cast<double>(rng()) / 4294967296.0; }

// Smooth value noise: a lattice of random values every `cell` pixels,
// blended with a smoothstep.
class ValueNoise {
public:
    ValueNoise(int width, int height, int cell, std::uint32_t seed) : cell_(cell) {
        columns_ = width / cell + 2;
        const int rows = height / cell + 2;
        std::mt19937 rng(seed);
        lattice_.resize(static_cast<std::size_t>(columns_) * rows);
        for (double& v : lattice_) v = Uniform(rng);
    }
    double at(int x, int y) const {
        const int cx = x / cell_;
        const int cy = y / cell_;
        const double fx = Smooth(static_cast<double>(x % cell_) / cell_);
        const double fy = Smooth(static_cast<double>(y % cell_) / cell_);
        const double top = Mix(node(cx, cy), node(cx + 1, cy), fx);
        const double bottom = Mix(node(cx, cy + 1), node(cx + 1, cy + 1), fx);
        return Mix(top, bottom, fy);
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    static double Mix(double a, double b, double t) { return a + (b - a) * t; }
    double node(int x, int y) const { return lattice_[static_cast<std::size_t>(y) * columns_ + x]; }
    int cell_;
    int columns_ = 0;
    std::vector<double> lattice_;
};

double Sinc(double x) {
    if (std::abs(x) < 1e-12) return 1.0;
    return std::sin(kPi * x) / (kPi * x);
}

double Lanczos3(double x) { return std::abs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0; }

// One axis of the reference: per fitted index, source indices and weights.
struct Kernel {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

Kernel LanczosKernel(int fitted, int source, std::int64_t offset, double factor) {
    Kernel k;
    const double widen = std::max(1.0, factor);
    for (int i = 0; i < fitted; ++i) {
        const double centre = (static_cast<double>(i + offset) + 0.5) * factor;
        const int lo = static_cast<int>(std::floor(centre - 3 * widen));
        const int hi = static_cast<int>(std::ceil(centre + 3 * widen));
        std::vector<double> w;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double weight = Lanczos3((j + 0.5 - centre) / widen);
            w.push_back(weight);
            sum += weight;
        }
        for (double& weight : w) weight /= sum;
        k.first.push_back(lo);
        k.weights.push_back(std::move(w));
        (void)source;
    }
    return k;
}

// A separable pass over a plane along x (or y), edges repeated.
Plane Convolve(const Plane& in, const Kernel& k, bool alongX, int outW, int outH) {
    Plane out{outW, outH, std::vector<double>(static_cast<std::size_t>(outW) * outH)};
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            const int i = alongX ? x : y;
            const auto& w = k.weights[static_cast<std::size_t>(i)];
            double sum = 0;
            for (std::size_t t = 0; t < w.size(); ++t) {
                const int j = k.first[static_cast<std::size_t>(i)] + static_cast<int>(t);
                sum += alongX ? w[t] * in.at(std::clamp(j, 0, in.width - 1), y)
                              : w[t] * in.at(x, std::clamp(j, 0, in.height - 1));
            }
            out.at(x, y) = sum;
        }
    }
    return out;
}

Kernel GaussianKernel(int size, double sigma) {
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> w;
    double sum = 0;
    for (int d = -radius; d <= radius; ++d) {
        w.push_back(std::exp(-d * d / (2 * sigma * sigma)));
        sum += w.back();
    }
    for (double& weight : w) weight /= sum;
    Kernel k;
    for (int i = 0; i < size; ++i) {
        k.first.push_back(i - radius);
        k.weights.push_back(w);
    }
    return k;
}

Plane Blur(const Plane& in, double sigma) {
    const Plane across = Convolve(in, GaussianKernel(in.width, sigma), true, in.width, in.height);
    return Convolve(across, GaussianKernel(in.height, sigma), false, in.width, in.height);
}

Plane Map(const Plane& in, double (*f)(double)) {
    Plane out = in;
    for (double& v : out.values) v = f(v);
    return out;
}

Plane Product(const Plane& a, const Plane& b) {
    Plane out = a;
    for (std::size_t i = 0; i < out.values.size(); ++i) out.values[i] *= b.values[i];
    return out;
}

}  // namespace

double DecodeSrgb(double encoded255) {
    const double e = std::clamp(encoded255 / 255.0, 0.0, 1.0);
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

double EncodeSrgb(double linear) {
    const double l = std::clamp(linear, 0.0, 1.0);
    const double e = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return e * 255.0;
}

Bitmap ZonePlate(int width, int height) {
    Bitmap b(width, height);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    // Phase pi r^2 / (2 R) has the local frequency r / (2 R) cycles per
    // pixel: half a cycle at the corners, R away.
    const double corner = std::hypot(cx, cy);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double v = 0.5 + 0.5 * std::cos(kPi * (dx * dx + dy * dy) / (2 * corner));
            SetPixel(b, x, y, v, v, v);
        }
    }
    return b;
}

Bitmap PhotoLike(int width, int height) {
    Bitmap b(width, height);
    const ValueNoise coarse(width, height, 97, 1);
    const ValueNoise middle(width, height, 23, 2);
    const ValueNoise fine(width, height, 5, 3);
    const ValueNoise finest(width, height, 2, 4);
    std::mt19937 rng(5);
    struct Disk {
        double x, y, r, red, green, blue, soft;
    };
    std::vector<Disk> disks;
    for (int i = 0; i < 9; ++i) {
        disks.push_back(Disk{Uniform(rng) * width, Uniform(rng) * height, (0.03 + 0.08 * Uniform(rng)) * width,
                             Uniform(rng), Uniform(rng), Uniform(rng), i % 3 == 0 ? 0.02 * width : 0.6});
    }
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // Sky to ground.
            double red = 0.55 + 0.35 * v;
            double green = 0.7 + 0.1 * v - 0.3 * u * v;
            double blue = 0.95 - 0.6 * v;
            if (u > 0.55 && v > 0.45) {
                // Leaves: light and dark green at every scale.
                const double leaf =
                    0.45 * coarse.at(x, y) + 0.25 * middle.at(x, y) + 0.2 * fine.at(x, y) + 0.1 * finest.at(x, y);
                red = 0.1 + 0.35 * leaf;
                green = 0.15 + 0.75 * leaf;
                blue = 0.05 + 0.25 * leaf;
            } else if (u < 0.4 && v > 0.55) {
                // Fabric: a fine weave near a third of a cycle per pixel.
                const double weave = std::sin(2 * kPi * x / 3.3) * std::sin(2 * kPi * y / 2.7);
                const double twill = std::sin(2 * kPi * (x + y) / 7.1);
                const double t = 0.5 + 0.3 * weave + 0.15 * twill;
                red = 0.75 * t + 0.1;
                green = 0.3 * t + 0.05;
                blue = 0.25 * t + 0.1;
            }
            for (const Disk& d : disks) {
                const double dist = std::hypot(x - d.x, y - d.y);
                const double cover = std::clamp((d.r - dist) / d.soft + 0.5, 0.0, 1.0);
                red += (d.red - red) * cover;
                green += (d.green - green) * cover;
                blue += (d.blue - blue) * cover;
            }
            SetPixel(b, x, y, std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0), std::clamp(blue, 0.0, 1.0));
        }
    }
    return b;
}

Bitmap TextChart(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) std::fill(b.row(y), b.row(y) + b.rowBytes(), std::uint8_t{255});
    std::mt19937 rng(7);
    // Glyphs on a 5 × 7 grid made of up to 14 strokes, like a segment display.
    struct Stroke {
        int x0, y0, x1, y1;
    };
    const Stroke strokes[] = {{0, 0, 4, 0}, {0, 3, 4, 3}, {0, 6, 4, 6}, {0, 0, 0, 3}, {0, 3, 0, 6},
                              {4, 0, 4, 3}, {4, 3, 4, 6}, {2, 0, 2, 3}, {2, 3, 2, 6}, {0, 0, 2, 3},
                              {4, 0, 2, 3}, {0, 6, 2, 3}, {4, 6, 2, 3}, {0, 3, 2, 3}};
    const int sizes[] = {1, 1, 2, 2, 3, 4, 6};
    int top = 2;
    for (int line = 0; top < height; ++line) {
        const int s = sizes[line % 7];
        int left = 2;
        while (left + 6 * s < width) {
            const int letters = 2 + static_cast<int>(rng() % 7);
            for (int l = 0; l < letters && left + 6 * s < width; ++l, left += 6 * s) {
                const auto mask = static_cast<std::uint32_t>(rng() | rng());
                for (int k = 0; k < 14; ++k) {
                    if ((mask >> k & 1) == 0) continue;
                    const Stroke& st = strokes[k];
                    for (int t = 0; t <= 8; ++t) {
                        const int gx = st.x0 + (st.x1 - st.x0) * t / 8;
                        const int gy = st.y0 + (st.y1 - st.y0) * t / 8;
                        for (int py = 0; py < s; ++py) {
                            for (int px = 0; px < s; ++px) {
                                const int x = left + gx * s + px;
                                const int y = top + gy * s + py;
                                if (x < width && y < height) SetPixel(b, x, y, 0, 0, 0);
                            }
                        }
                    }
                }
            }
            left += 4 * s;  // word space
        }
        top += 10 * s;
    }
    return b;
}

Plane GrayOf(const Bitmap& picture) {
    Plane out{picture.width(), picture.height(), {}};
    out.values.reserve(static_cast<std::size_t>(picture.width()) * picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) out.values.push_back((p[0] + 6.0 * p[1] + 3.0 * p[2]) / 10);
    }
    return out;
}

Plane ReferenceFit(const Bitmap& picture, const FitGeometry& geometry) {
    const int w = geometry.size.width;
    const int h = geometry.size.height;
    const double factor = static_cast<double>(geometry.sourceSpan) / static_cast<double>(geometry.fittedSpan);
    const Kernel columns = LanczosKernel(w, picture.width(), geometry.offsetX, factor);
    const Kernel rows = LanczosKernel(h, picture.height(), geometry.offsetY, factor);
    Plane channels[3];
    for (int c = 0; c < 3; ++c) {
        Plane linear{picture.width(), picture.height(), {}};
        linear.values.reserve(static_cast<std::size_t>(picture.width()) * picture.height());
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* p = picture.row(y) + c;
            for (int x = 0; x < picture.width(); ++x, p += 3) linear.values.push_back(DecodeSrgb(*p));
        }
        const Plane across = Convolve(linear, columns, true, w, picture.height());
        channels[c] = Map(Convolve(across, rows, false, w, h), EncodeSrgb);
    }
    Plane gray{w, h, std::vector<double>(static_cast<std::size_t>(w) * h)};
    for (std::size_t i = 0; i < gray.values.size(); ++i) {
        gray.values[i] = (channels[0].values[i] + 6 * channels[1].values[i] + 3 * channels[2].values[i]) / 10;
    }
    return gray;
}

Plane Viewed(const Plane& gray) { return Map(Blur(Map(gray, DecodeSrgb), 1.0), EncodeSrgb); }

Plane BlurredLight(const Plane& gray, double sigma) {
    return Blur(Map(gray, [](double v) { return 255 * DecodeSrgb(v); }), sigma);
}

double Psnr(const Plane& a, const Plane& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const double d = a.values[i] - b.values[i];
        sum += d * d;
    }
    if (sum == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(a.values.size())));
}

double Ssim(const Plane& a, const Plane& b) {
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    const Plane ma = Blur(a, 1.5);
    const Plane mb = Blur(b, 1.5);
    const Plane aa = Blur(Product(a, a), 1.5);
    const Plane bb = Blur(Product(b, b), 1.5);
    const Plane ab = Blur(Product(a, b), 1.5);
    double sum = 0;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const double mx = ma.values[i];
        const double my = mb.values[i];
        const double vx = aa.values[i] - mx * mx;
        const double vy = bb.values[i] - my * my;
        const double cov = ab.values[i] - mx * my;
        sum += ((2 * mx * my + c1) * (2 * cov + c2)) / ((mx * mx + my * my + c1) * (vx + vy + c2));
    }
    return sum / static_cast<double>(a.values.size());
}

}  // namespace tavolet::quality
