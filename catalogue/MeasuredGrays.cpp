#include "catalogue/MeasuredGrays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace tavolet {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal, "12", "12.5", ".5", "-3"; read by hand, as the locale's
// decimal mark must not matter.
std::optional<double> DecimalOf(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    double scale = 1;
    bool digits = false;
    bool fraction = false;
    for (const char c : text) {
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (IsDigit(c)) {
            digits = true;
            if (fraction) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return negative ? -value : value;
}

// Where point `point` of `points` lies among `levels` levels: level
// `below`, and the part of the way to the next one.
struct PointPlace {
    int below = 0;
    int step = 0;  // of `span`
    int span = 1;
};

PointPlace PlaceOfPoint(int point, int points, int levels) {
    const int span = points - 1;
    const int scaled = point * (levels - 1);
    return {scaled / span, scaled % span, span};
}

}  // namespace

int GraysPointCount(int bitsPerPixel) {
    const int levels = 1 << std::clamp(bitsPerPixel, 1, 8);
    return levels <= 16 ? levels : 17;
}

GraysFieldRead ReadGraysField(std::string_view values, int levels) {
    GraysFieldRead read;
    std::vector<double> points;
    std::vector<std::string_view> texts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = values.find(',', start);
        const std::string_view text =
            Trimmed(values.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        const std::optional<double> value = DecimalOf(text);
        if (!value) {
            read.problem = GraysProblem::notANumber;
            read.value = static_cast<int>(points.size()) + 1;
            read.text = text;
            return read;
        }
        points.push_back(*value);
        texts.push_back(text);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const auto count = static_cast<int>(points.size());
    if (count < 2 || count > levels) {
        read.problem = GraysProblem::count;
        read.value = count;
        return read;
    }
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (points[at] < 0 || points[at] > 100) {
            read.problem = GraysProblem::outOfRange;
            read.value = i + 1;
            read.text = texts[at];
            return read;
        }
    }
    if (points.front() != 0 || points.back() != 100) {
        read.problem = GraysProblem::ends;
        return read;
    }
    for (int i = 1; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (points[at] < points[at - 1]) {
            read.problem = GraysProblem::decreasing;
            read.value = i + 1;
            read.text = texts[at];
            read.previous = points[at - 1];
            return read;
        }
    }
    read.points = std::move(points);
    return read;
}

std::string GraysValueText(double value) {
    const long tenths = std::lround(value * 10);
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(std::labs(tenths) / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(std::labs(tenths) % 10);
    return text;
}

std::string GraysCurveText(std::span<const double> points) {
    static constexpr std::array<const char*, 8> kBars = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string curve;
    std::string values;
    for (const double point : points) {
        const long bar = std::lround(std::clamp(point, 0.0, 100.0) * (kBars.size() - 1) / 100.0);
        curve += kBars[static_cast<std::size_t>(bar)];
        if (!values.empty()) values += ", ";
        values += GraysValueText(point);
    }
    return curve.empty() ? curve : curve + " " + values;
}

std::string GraysFieldText(std::span<const double> points) {
    std::string text(kGraysFieldKey);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) text += ',';
        text += GraysValueText(points[i]);
    }
    return text;
}

std::vector<double> LevelLightnesses(std::span<const double> points, int levels) {
    std::vector<double> lightness(static_cast<std::size_t>(std::max(levels, 0)));
    if (points.size() < 2 || levels < 2) return lightness;
    const auto count = static_cast<int>(points.size());
    for (int level = 0; level < levels; ++level) {
        // The inverse placing: level `level` among `count` points.
        const PointPlace place = PlaceOfPoint(level, levels, count);
        const double low = points[static_cast<std::size_t>(place.below)];
        const double high = place.step == 0 ? low : points[static_cast<std::size_t>(place.below) + 1];
        lightness[static_cast<std::size_t>(level)] = low + (high - low) * place.step / place.span;
    }
    return lightness;
}

std::vector<int> MeasuredLevels(int bitsPerPixel) {
    const int levels = 1 << std::clamp(bitsPerPixel, 1, 8);
    const int points = GraysPointCount(bitsPerPixel);
    std::vector<int> measured;
    for (int point = 0; point < points; ++point) {
        const PointPlace place = PlaceOfPoint(point, points, levels);
        if (measured.empty() || measured.back() != place.below) measured.push_back(place.below);
        if (place.step != 0) measured.push_back(place.below + 1);
    }
    return measured;
}

std::vector<double> GraysPointsOf(std::span<const double> measured, int bitsPerPixel) {
    const int levels = 1 << std::clamp(bitsPerPixel, 1, 8);
    const int count = GraysPointCount(bitsPerPixel);
    const std::vector<int> measuredLevels = MeasuredLevels(bitsPerPixel);
    std::vector<double> points;
    if (measured.size() != measuredLevels.size()) return points;
    for (int point = 0; point < count; ++point) {
        const PointPlace place = PlaceOfPoint(point, count, levels);
        const auto at = static_cast<std::size_t>(std::find(measuredLevels.begin(), measuredLevels.end(), place.below) -
                                                 measuredLevels.begin());
        const double low = measured[at];
        const double high = place.step == 0 ? low : measured[at + 1];
        points.push_back(low + (high - low) * place.step / place.span);
    }
    return points;
}

double LightnessOfLight(double light) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    light = std::clamp(light, 0.0, 1.0);
    return light > kEpsilon ? 116.0 * std::cbrt(light) - 16.0 : kKappa * light;
}

double LightOfLightness(double lightness) {
    constexpr double kKappa = 24389.0 / 27.0;
    lightness = std::clamp(lightness, 0.0, 100.0);
    if (lightness <= 8.0) return lightness / kKappa;
    const double f = (lightness + 16.0) / 116.0;
    return f * f * f;
}

}  // namespace tavolet
