#include "imaging/GrayMeasure.h"

#include "catalogue/MeasuredGrays.h"
#include "imaging/FinderMarks.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestPattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tavolet {

namespace {

// The photo is searched at about this size: marks of a few pixels a module
// are found, and a phone's 12 megapixels are read once.
constexpr int kSearchLongSide = 1600;
constexpr std::size_t kMostMarksTried = 12;
// What a pixel counts as dark against, tried in turn: a clean photo's
// first, then for glare, for a dim white, for glare beside a dark bezel.
constexpr DarkThreshold kDarkThresholds[] = {
    {DarkThreshold::Against::meanAround, 13},
    {DarkThreshold::Against::meanAround, 15},
    {DarkThreshold::Against::meanAround, 11},
    {DarkThreshold::Against::lightestAround, 12},
};

// The screen's white must reach this sRGB value: below it the photo's noise
// and steps are a large part of the panel's range.
constexpr double kDarkestWhite = 40.0 / 255;
// A part of the white's pixels at the top of the range that means burnt out.
constexpr double kMostClipped = 0.05;

class PhotoLight {
public:
    explicit PhotoLight(const Bitmap& photo) : photo_(photo) {
        for (int v = 0; v < 256; ++v) light_[static_cast<std::size_t>(v)] = SrgbToLinear(static_cast<std::uint8_t>(v));
    }

    // The luminance of linear light (Rec. 709 weights) at `p`, between the
    // four pixel centres around it; empty off the photo.
    std::optional<double> at(PlanePoint p) const {
        if (!(p.x >= 0 && p.y >= 0 && p.x <= photo_.width() && p.y <= photo_.height())) return std::nullopt;
        const double x = std::clamp(p.x - 0.5, 0.0, photo_.width() - 1.0);
        const double y = std::clamp(p.y - 0.5, 0.0, photo_.height() - 1.0);
        const int x0 = std::min(static_cast<int>(x), std::max(0, photo_.width() - 2));
        const int y0 = std::min(static_cast<int>(y), std::max(0, photo_.height() - 2));
        const int x1 = std::min(x0 + 1, photo_.width() - 1);
        const int y1 = std::min(y0 + 1, photo_.height() - 1);
        const double fx = x - x0;
        const double fy = y - y0;
        const double top = pixel(x0, y0) * (1 - fx) + pixel(x1, y0) * fx;
        const double bottom = pixel(x0, y1) * (1 - fx) + pixel(x1, y1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

    // Whether the pixel under `p` has a channel at the top of the range.
    bool clipped(PlanePoint p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, photo_.width() - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, photo_.height() - 1);
        const std::uint8_t* px = photo_.row(y) + 3 * x;
        return std::max({px[0], px[1], px[2]}) >= 254;
    }

private:
    double pixel(int x, int y) const {
        const std::uint8_t* px = photo_.row(y) + 3 * x;
        return 0.0722 * light_[px[0]] + 0.7152 * light_[px[1]] + 0.2126 * light_[px[2]];
    }

    const Bitmap& photo_;
    std::array<float, 256> light_{};
};

// The photo in gray bytes, each the mean of `factor` × `factor` pixels.
GrayPlane Reduced(const Bitmap& photo, int factor) {
    GrayPlane plane;
    plane.width = photo.width() / factor;
    plane.height = photo.height() / factor;
    plane.pixels.assign(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height), 0);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(plane.width));
    const auto count = static_cast<std::uint32_t>(factor * factor);
    for (int y = 0; y < plane.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* px = photo.row(y * factor + dy);
            for (int x = 0; x < plane.width * factor; ++x, px += 3) {
                sums[static_cast<std::size_t>(x / factor)] += (29u * px[0] + 150u * px[1] + 77u * px[2]) >> 8;
            }
        }
        for (int x = 0; x < plane.width; ++x) {
            plane.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.width) + x] =
                static_cast<std::uint8_t>(sums[static_cast<std::size_t>(x)] / count);
        }
    }
    return plane;
}

double Median(std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct Sampled {
    std::vector<double> lights;
    int clipped = 0;
};

// The light at a grid of points over the inner part of `rect` (`inset` of
// its size left out on each side), about one per photo pixel; empty when a
// point lies off the photo.
std::optional<Sampled> Sample(const PhotoLight& light, const Homography& toPhoto, const ScreenRect& rect,
                              double inset) {
    const double left = rect.left + inset * rect.width;
    const double top = rect.top + inset * rect.height;
    const double width = rect.width * (1 - 2 * inset);
    const double height = rect.height * (1 - 2 * inset);
    const PlanePoint a = toPhoto({left, top});
    const PlanePoint b = toPhoto({left + width, top});
    const PlanePoint c = toPhoto({left, top + height});
    const auto across = [](PlanePoint p, PlanePoint q) {
        return std::clamp(static_cast<int>(std::lround(std::hypot(p.x - q.x, p.y - q.y))), 3, 24);
    };
    const int nx = across(a, b);
    const int ny = across(a, c);
    Sampled sampled;
    sampled.lights.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const PlanePoint p = toPhoto({left + width * (i + 0.5) / nx, top + height * (j + 0.5) / ny});
            const std::optional<double> value = light.at(p);
            if (!value) return std::nullopt;
            sampled.lights.push_back(*value);
            if (light.clipped(p)) ++sampled.clipped;
        }
    }
    return sampled;
}

std::optional<double> MedianLight(const PhotoLight& light, const Homography& toPhoto, const ScreenRect& rect,
                                  double inset = 0.25) {
    std::optional<Sampled> sampled = Sample(light, toPhoto, rect, inset);
    if (!sampled) return std::nullopt;
    return Median(sampled->lights);
}

// The black and white of a finder: its middle square and its white ring.
struct FinderLights {
    double black = 0;
    double white = 0;
};

std::optional<FinderLights> LightsOfFinder(const PhotoLight& light, const Homography& toPhoto, const ScreenRect& f,
                                           int module) {
    const std::optional<double> black =
        MedianLight(light, toPhoto, {f.left + 2 * module, f.top + 2 * module, 3 * module, 3 * module}, 0.2);
    std::vector<double> ring;
    const PlanePoint centre = f.centre();
    for (int k = 0; k < 16; ++k) {
        const double angle = k * std::numbers::pi / 8;
        const double r = 2.0 * module / std::max(std::abs(std::cos(angle)), std::abs(std::sin(angle)));
        const std::optional<double> value =
            light.at(toPhoto({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)}));
        if (!value) return std::nullopt;
        ring.push_back(*value);
    }
    if (!black) return std::nullopt;
    return FinderLights{*black, Median(ring)};
}

// The code between the top finders, if every bit's two cells differ clearly.
std::optional<std::uint32_t> ReadCode(const PhotoLight& light, const Homography& toPhoto, const MeasuringBlock& block) {
    const std::optional<FinderLights> left = LightsOfFinder(light, toPhoto, block.finders[kTopLeft], block.module);
    const std::optional<FinderLights> right = LightsOfFinder(light, toPhoto, block.finders[kTopRight], block.module);
    if (!left || !right) return std::nullopt;
    const double contrast = (left->white + right->white - left->black - right->black) / 2;
    if (!(contrast > 0)) return std::nullopt;
    const PlanePoint from = block.finderCentre(kTopLeft);
    const double span = block.finderCentre(kTopRight).x - from.x;
    const double half = block.module / 2.0;
    std::array<double, kPatternCodeCells> cells{};
    for (int cell = 0; cell < kPatternCodeCells; ++cell) {
        const CodeCellSpan s = CodeCell(cell);
        const double x0 = from.x + span * (s.from + (s.to - s.from) * 0.3);
        const double x1 = from.x + span * (s.to - (s.to - s.from) * 0.3);
        double sum = 0;
        for (const double x : {x0, (x0 + x1) / 2, x1}) {
            for (const double y : {from.y - half, from.y, from.y + half}) {
                const std::optional<double> value = light.at(toPhoto({x, y}));
                if (!value) return std::nullopt;
                sum += *value;
            }
        }
        cells[static_cast<std::size_t>(cell)] = sum / 9;
    }
    std::uint32_t code = 0;
    for (int bit = 0; bit < kPatternCodeBits; ++bit) {
        const double first = cells[static_cast<std::size_t>(2 * bit)];
        const double second = cells[static_cast<std::size_t>(2 * bit + 1)];
        if (std::abs(first - second) < 0.3 * contrast) return std::nullopt;
        code = code << 1 | (first < second ? 1u : 0u);
    }
    return code;
}

// The screen's corners in the photo by the map from the screen.
std::array<PlanePoint, 4> CornersOf(const Homography& toPhoto, const DeviceInfo& device) {
    const double w = device.width;
    const double h = device.height;
    return {toPhoto({0, 0}), toPhoto({w, 0}), toPhoto({w, h}), toPhoto({0, h})};
}

// Points in the order of the hands of a clock (the photo's y runs down),
// when they make a convex quadrilateral.
std::optional<std::array<PlanePoint, 4>> Clockwise(std::array<PlanePoint, 4> points) {
    PlanePoint mid;
    for (const PlanePoint& p : points) {
        mid.x += p.x / 4;
        mid.y += p.y / 4;
    }
    std::sort(points.begin(), points.end(), [&](PlanePoint a, PlanePoint b) {
        return std::atan2(a.y - mid.y, a.x - mid.x) < std::atan2(b.y - mid.y, b.x - mid.x);
    });
    for (std::size_t i = 0; i < 4; ++i) {
        const PlanePoint a = points[i];
        const PlanePoint b = points[(i + 1) % 4];
        const PlanePoint c = points[(i + 2) % 4];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return std::nullopt;
    }
    return points;
}

struct Located {
    std::optional<Homography> toPhoto;   // the model's pattern
    std::optional<std::uint32_t> other;  // another model's code
};

// Tries the marks four at a time, each way round, until one reads as the
// model's code.
Located Locate(const std::vector<PlanePoint>& marks, const std::vector<double>& modules, const PhotoLight& light,
               const MeasuringBlock& block, std::uint32_t expected) {
    Located located;
    std::array<PlanePoint, 4> screen{};
    for (int corner = 0; corner < 4; ++corner) screen[static_cast<std::size_t>(corner)] = block.finderCentre(corner);
    const std::size_t n = marks.size();
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            for (std::size_t c = b + 1; c < n; ++c) {
                for (std::size_t d = c + 1; d < n; ++d) {
                    const std::array<std::size_t, 4> four = {a, b, c, d};
                    double smallest = modules[a];
                    double largest = modules[a];
                    for (const std::size_t i : four) {
                        smallest = std::min(smallest, modules[i]);
                        largest = std::max(largest, modules[i]);
                    }
                    if (largest > 2.5 * smallest) continue;
                    const std::optional<std::array<PlanePoint, 4>> order =
                        Clockwise({marks[a], marks[b], marks[c], marks[d]});
                    if (!order) continue;
                    for (std::size_t turn = 0; turn < 4; ++turn) {
                        std::array<PlanePoint, 4> photo{};
                        for (std::size_t k = 0; k < 4; ++k) photo[k] = (*order)[(k + turn) % 4];
                        const std::optional<Homography> toPhoto = Homography::Between(screen, photo);
                        if (!toPhoto) continue;
                        const std::optional<std::uint32_t> code = ReadCode(light, *toPhoto, block);
                        if (!code) continue;
                        if (*code == expected) {
                            located.toPhoto = toPhoto;
                            return located;
                        }
                        if (IsPatternCode(*code) && !located.other) located.other = code;
                    }
                }
            }
        }
    }
    return located;
}

// Pool adjacent violators: the closest never-falling sequence.
std::vector<double> Rising(const std::vector<double>& values) {
    struct Pool {
        double sum;
        int count;
    };
    std::vector<Pool> pools;
    for (const double v : values) {
        pools.push_back({v, 1});
        while (pools.size() > 1 &&
               pools[pools.size() - 2].sum / pools[pools.size() - 2].count > pools.back().sum / pools.back().count) {
            pools[pools.size() - 2].sum += pools.back().sum;
            pools[pools.size() - 2].count += pools.back().count;
            pools.pop_back();
        }
    }
    std::vector<double> rising;
    for (const Pool& p : pools) rising.insert(rising.end(), static_cast<std::size_t>(p.count), p.sum / p.count);
    return rising;
}

GrayMeasurement Refused(MeasureRefusal refusal) {
    GrayMeasurement m;
    m.refusal = refusal;
    return m;
}

// Why a photo in which nothing was found cannot be measured: too dark or
// burnt out when most of it is, else no pattern.
MeasureRefusal WhyNothingFound(const GrayPlane& plane) {
    if (plane.pixels.empty()) return MeasureRefusal::noPattern;
    std::vector<std::uint8_t> values = plane.pixels;
    const auto top = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 99 / 100);
    std::nth_element(values.begin(), top, values.end());
    if (*top < 40) return MeasureRefusal::tooDark;
    const auto burnt = std::count_if(plane.pixels.begin(), plane.pixels.end(), [](std::uint8_t v) { return v >= 250; });
    if (static_cast<double>(burnt) > 0.4 * static_cast<double>(plane.pixels.size())) return MeasureRefusal::burntOut;
    return MeasureRefusal::noPattern;
}

std::optional<MeasuringBlock> BlockOf(const DeviceInfo& device, MeasureRefusal& refusal) {
    if (device.bitsPerPixel == 1) {
        refusal = MeasureRefusal::blackAndWhite;
        return std::nullopt;
    }
    std::optional<TestPattern> pattern = DrawTestPattern(device);
    if (!pattern || !pattern->measuring) {
        refusal = MeasureRefusal::noMeasuringBlock;
        return std::nullopt;
    }
    return std::move(pattern->measuring);
}

// How far blur spreads an edge, as a Gaussian's sigma in photo pixels: from
// the 75 % to the 25 % point across the left edge of a black patch, from
// the middle of the white before it to its own middle.
std::optional<double> EdgeBlur(const PhotoLight& light, const Homography& toPhoto, const ScreenRect& patch) {
    constexpr int kSteps = 48;
    const double y = patch.top + patch.height / 2.0;
    const double from = patch.left - patch.width / 2.0;
    const double step = static_cast<double>(patch.width) / kSteps;
    std::array<double, kSteps + 1> profile{};
    for (int i = 0; i <= kSteps; ++i) {
        const std::optional<double> value = light.at(toPhoto({from + i * step, y}));
        if (!value) return std::nullopt;
        profile[static_cast<std::size_t>(i)] = *value;
    }
    const double white = profile.front();
    const double black = profile.back();
    if (!(white > black)) return std::nullopt;
    // Where the profile first falls below `part` of the way from black to white.
    const auto crossing = [&](double part) {
        const double level = black + part * (white - black);
        for (std::size_t i = 1; i < profile.size(); ++i) {
            if (profile[i] <= level) {
                const double fall = profile[i - 1] - profile[i];
                return static_cast<double>(i) - (fall > 0 ? (level - profile[i]) / fall : 0.0);
            }
        }
        return static_cast<double>(kSteps);
    };
    const PlanePoint a = toPhoto({static_cast<double>(patch.left), y});
    const PlanePoint b = toPhoto({patch.left + 1.0, y});
    const double photoPerScreen = std::hypot(b.x - a.x, b.y - a.y);
    // From 75 % to 25 % a Gaussian edge takes 1.349 sigma.
    return (crossing(0.25) - crossing(0.75)) * step * photoPerScreen / 1.349;
}

// The black as a function of the white around it: b = slope × w + offset,
// the light on the screen scaling both and glare adding to both alike.
struct BlackOfWhite {
    double slope = 0;
    double offset = 0;
    double at(double white) const { return slope * white + offset; }
};

BlackOfWhite FitBlack(const std::vector<std::pair<double, double>>& whiteAndBlack) {
    double sw = 0;
    double sb = 0;
    for (const auto& [w, b] : whiteAndBlack) {
        sw += w;
        sb += b;
    }
    const auto n = static_cast<double>(whiteAndBlack.size());
    const double meanWhite = sw / n;
    const double meanBlack = sb / n;
    double covariance = 0;
    double variance = 0;
    for (const auto& [w, b] : whiteAndBlack) {
        covariance += (w - meanWhite) * (b - meanBlack);
        variance += (w - meanWhite) * (w - meanWhite);
    }
    // Where the white hardly differs, the black is taken as a part of it.
    const double spread = std::sqrt(variance / n);
    if (spread < 0.03 * meanWhite || meanWhite <= 0) return {meanWhite > 0 ? meanBlack / meanWhite : 0, 0};
    const double slope = std::clamp(covariance / variance, 0.0, 1.0);
    return {slope, meanBlack - slope * meanWhite};
}

// Each level's reading from the relative lights of its patches, and the
// points they give.
GrayMeasurement ReadingsOf(const std::vector<int>& levels, const std::vector<std::vector<double>>& relative,
                           int bitsPerPixel) {
    GrayMeasurement m;
    std::vector<double> lightness;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelReading reading;
        reading.level = levels[i];
        double lowest = 100;
        double highest = 0;
        double sum = 0;
        for (const double r : relative[i]) {
            const double l = LightnessOfLight(r);
            lowest = std::min(lowest, l);
            highest = std::max(highest, l);
            sum += r;
        }
        reading.lightness = LightnessOfLight(sum / static_cast<double>(relative[i].size()));
        reading.spread = relative[i].size() > 1 ? highest - lowest : 0;
        m.readings.push_back(reading);
        lightness.push_back(reading.lightness);
    }
    // The panel's own black and white are 0 and 100 by what the values are.
    lightness.front() = 0;
    lightness.back() = 100;
    m.points = GraysPointsOf(Rising(lightness), bitsPerPixel);
    return m;
}

// Every patch read against the white beside it and the black the block's
// black patches and finders give for that white.
GrayMeasurement MeasureBlock(const PhotoLight& light, const Homography& toPhoto, const MeasuringBlock& block,
                             const DeviceInfo& device) {
    const std::vector<int> levels = MeasuredLevels(device.bitsPerPixel);
    struct Read {
        double value = 0;
        double white = 0;
    };
    std::vector<Read> reads;
    std::vector<double> whites;
    int clipped = 0;
    int whiteSamples = 0;
    for (const MeasuringPatch& patch : block.patches) {
        const std::optional<double> value = MedianLight(light, toPhoto, patch.patch);
        if (!value) return Refused(MeasureRefusal::noPattern);
        Read read{*value, 0};
        for (const ScreenRect& side : patch.whites) {
            std::optional<Sampled> white = Sample(light, toPhoto, side, 0.25);
            if (!white) return Refused(MeasureRefusal::noPattern);
            clipped += white->clipped;
            whiteSamples += static_cast<int>(white->lights.size());
            const double w = Median(white->lights);
            read.white += w / 2;
            whites.push_back(w);
        }
        reads.push_back(read);
    }
    if (whiteSamples > 0 && clipped > kMostClipped * whiteSamples) return Refused(MeasureRefusal::burntOut);
    if (Median(whites) < SrgbToLinear(static_cast<std::uint8_t>(std::lround(kDarkestWhite * 255))))
        return Refused(MeasureRefusal::tooDark);

    // Blur must stay out of the part of each patch that is read: three sigma
    // short of it leaves about a thousandth of the neighbours' light.
    std::vector<double> blurs;
    for (const MeasuringPatch& patch : block.patches) {
        if (patch.level != 0) continue;
        if (const std::optional<double> blur = EdgeBlur(light, toPhoto, patch.patch)) blurs.push_back(*blur);
    }
    const ScreenRect& first = block.patches.front().patch;
    const PlanePoint corner = toPhoto(first.centre());
    const PlanePoint across = toPhoto({first.centre().x + 1, first.centre().y});
    const double inset =
        0.25 * std::min(first.width, first.height) * std::hypot(across.x - corner.x, across.y - corner.y);
    if (!blurs.empty() && 3 * Median(blurs) > inset) return Refused(MeasureRefusal::blurred);

    // The black: the black patches against the white beside them, which
    // blur does not reach; with one of them only, the finders' middles too,
    // against their white rings.
    std::vector<std::pair<double, double>> blacks;
    for (std::size_t i = 0; i < block.patches.size(); ++i) {
        if (block.patches[i].level == 0) blacks.emplace_back(reads[i].white, reads[i].value);
    }
    if (blacks.size() < 2) {
        for (const ScreenRect& f : block.finders) {
            const std::optional<FinderLights> finder = LightsOfFinder(light, toPhoto, f, block.module);
            if (!finder) return Refused(MeasureRefusal::noPattern);
            blacks.emplace_back(finder->white, finder->black);
        }
    }
    const BlackOfWhite blackOf = FitBlack(blacks);

    std::vector<std::vector<double>> relative(levels.size());
    for (std::size_t i = 0; i < block.patches.size(); ++i) {
        const double black = blackOf.at(reads[i].white);
        const double range = reads[i].white - black;
        const auto at =
            static_cast<std::size_t>(std::find(levels.begin(), levels.end(), block.patches[i].level) - levels.begin());
        relative[at].push_back(range > 0 ? (reads[i].value - black) / range : 0.0);
    }

    GrayMeasurement m = ReadingsOf(levels, relative, device.bitsPerPixel);
    m.screenCorners = CornersOf(toPhoto, device);
    return m;
}

}  // namespace

GrayMeasurement MeasureGrays(const Bitmap& photo, const DeviceInfo& device) {
    MeasureRefusal refusal = MeasureRefusal::none;
    const std::optional<MeasuringBlock> block = BlockOf(device, refusal);
    if (!block) return Refused(refusal);
    if (photo.empty()) return Refused(MeasureRefusal::noPattern);
    const PhotoLight light(photo);
    const int longSide = std::max(photo.width(), photo.height());
    const int coarse = std::max(1, (longSide + kSearchLongSide - 1) / kSearchLongSide);
    // Marks too small to be found at the coarse size are looked for once more at a finer one.
    std::vector<int> factors = {coarse};
    if (coarse > 1) factors.push_back(std::max(1, coarse / 2));
    GrayPlane firstPlane;
    Located located;
    for (const int factor : factors) {
        GrayPlane plane = Reduced(photo, factor);
        // The marks found at each threshold in turn, a mark found again kept once.
        std::vector<FinderMark> marks;
        for (const DarkThreshold& threshold : kDarkThresholds) {
            for (const FinderMark& mark : FindFinderMarks(plane, threshold)) {
                const bool known = std::any_of(marks.begin(), marks.end(), [&](const FinderMark& other) {
                    return std::hypot(other.centre.x - mark.centre.x, other.centre.y - mark.centre.y) < other.module;
                });
                if (!known) marks.push_back(mark);
            }
            std::stable_sort(marks.begin(), marks.end(),
                             [](const FinderMark& a, const FinderMark& b) { return a.fit > b.fit; });
            if (marks.size() > kMostMarksTried) marks.resize(kMostMarksTried);
            std::vector<PlanePoint> centres;
            std::vector<double> modules;
            for (const FinderMark& mark : marks) {
                centres.push_back({mark.centre.x * factor, mark.centre.y * factor});
                modules.push_back(mark.module * factor);
            }
            if (centres.size() >= 4) located = Locate(centres, modules, light, *block, PatternCodeOf(device));
            if (located.toPhoto || located.other) break;
        }
        if (located.toPhoto || located.other) break;
        if (firstPlane.pixels.empty()) firstPlane = std::move(plane);
    }
    if (located.toPhoto) return MeasureBlock(light, *located.toPhoto, *block, device);
    if (located.other) {
        GrayMeasurement m = Refused(MeasureRefusal::otherModel);
        m.codeFound = *located.other;
        return m;
    }
    return Refused(WhyNothingFound(firstPlane));
}

GrayMeasurement MeasureGraysAt(const Bitmap& photo, const DeviceInfo& device,
                               const std::array<PlanePoint, 4>& screenCorners) {
    MeasureRefusal refusal = MeasureRefusal::none;
    const std::optional<MeasuringBlock> block = BlockOf(device, refusal);
    if (!block) return Refused(refusal);
    const double w = device.width;
    const double h = device.height;
    const std::optional<Homography> toPhoto =
        Homography::Between({PlanePoint{0, 0}, PlanePoint{w, 0}, PlanePoint{w, h}, PlanePoint{0, h}}, screenCorners);
    if (!toPhoto || photo.empty()) return Refused(MeasureRefusal::noPattern);
    return MeasureBlock(PhotoLight(photo), *toPhoto, *block, device);
}

std::vector<int> LevelsHardToTellApart(const std::vector<double>& lightness, double apart) {
    std::vector<int> levels;
    for (std::size_t i = 0; i < lightness.size(); ++i) {
        const bool belowClose = i > 0 && lightness[i] - lightness[i - 1] < apart;
        const bool aboveClose = i + 1 < lightness.size() && lightness[i + 1] - lightness[i] < apart;
        if (belowClose || aboveClose) levels.push_back(static_cast<int>(i));
    }
    return levels;
}

}  // namespace tavolet
