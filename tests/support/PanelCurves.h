#pragma once

// Panels as measured ones look: the relative L* of each level as a curve of
// its place from black (0) to white (1). The tone and calibration tests
// share them.

#include "catalogue/MeasuredGrays.h"

#include <cmath>
#include <vector>

namespace tavolet::testsupport {

struct PanelCurve {
    const char* name;
    double (*lightness)(double place);  // 0 → 0, 1 → 100, never decreasing
};

inline double BunchedDark(double t) { return 100 * std::pow(t, 2.2); }
inline double SqueezedLight(double t) { return 100 * (1 - std::pow(1 - t, 2.5)); }
inline double SShaped(double t) {
    const auto logistic = [](double x) { return 1 / (1 + std::exp(-8 * (x - 0.5))); };
    return 100 * (logistic(t) - logistic(0)) / (logistic(1) - logistic(0));
}
// The ideal grays' own light: an uncalibrated panel.
inline double Even(double t) { return 100 * t; }

inline const PanelCurve kPanelCurves[] = {
    {"bunched dark", &BunchedDark},
    {"squeezed light", &SqueezedLight},
    {"S-shaped", &SShaped},
};

// The curve at every level of a depth.
inline std::vector<double> CurveLevels(const PanelCurve& curve, int bitsPerPixel) {
    const int levels = 1 << bitsPerPixel;
    std::vector<double> lightness;
    for (int level = 0; level < levels; ++level) lightness.push_back(curve.lightness(level / (levels - 1.0)));
    return lightness;
}

// The grays= points a calibration would write for the curve: one per level,
// or 17 spread evenly at 8 bits.
inline std::vector<double> CurvePoints(const PanelCurve& curve, int bitsPerPixel) {
    const int points = GraysPointCount(bitsPerPixel);
    std::vector<double> values;
    for (int i = 0; i < points; ++i) values.push_back(curve.lightness(i / (points - 1.0)));
    return values;
}

}  // namespace tavolet::testsupport
