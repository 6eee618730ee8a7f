#pragma once

// The reader's own grays: how light each level looks on the panel, as the
// optional `grays=` field of a catalogue line holds it.
//
// A value is relative CIE L*: the L* of the level's light relative to the
// panel's own black and white, (Y − Yblack) / (Ywhite − Yblack). So level 0
// is 0, the top level 100, and the values never decrease. A field holds one
// value per level, or k ≥ 2 values at evenly spread levels (point i at level
// i × (levels − 1) / (k − 1)), read between them by linear interpolation.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

inline constexpr std::string_view kGraysFieldKey = "grays=";

// The points the calibration writes for a depth: one per level, 17 at 8 bits
// (a line of 256 values would not fit the catalogue's line length).
int GraysPointCount(int bitsPerPixel);

// What is wrong with a field, for the catalogue's message.
enum class GraysProblem { none, notANumber, count, outOfRange, ends, decreasing };

struct GraysFieldRead {
    std::vector<double> points;  // empty unless the field is sound
    GraysProblem problem = GraysProblem::none;
    int value = 0;          // the value concerned, from 1; 0 for the count and the ends
    std::string_view text;  // that value as written (a view into the field)
    double previous = 0;    // for `decreasing`: the value before it
    bool ok() const { return problem == GraysProblem::none; }
};

// Reads the values after "grays=" (commas between them, blanks around them
// and at the end allowed) for a depth of `levels` levels.
GraysFieldRead ReadGraysField(std::string_view values, int levels);

// The field for `points`: "grays=0,12.5,…,100", each value to a tenth.
std::string GraysFieldText(std::span<const double> points);

// One value to a tenth, without a needless ".0": "12.5", "30".
std::string GraysValueText(double value);

// A small curve of `points` for a tooltip: a bar per point, its height the
// value, then the values: "▁▃▄▆█ 0, 30, 45, 70, 100". UTF-8.
std::string GraysCurveText(std::span<const double> points);

// The relative L* of every level, 0 to levels − 1, from a sound field's points.
std::vector<double> LevelLightnesses(std::span<const double> points, int levels);

// The levels a calibration measures, darkest first: every level, or at
// 8 bits the two each point lies between (one where it lies on a level).
std::vector<int> MeasuredLevels(int bitsPerPixel);

// The points a calibration writes, from the relative L* of MeasuredLevels in
// their order.
std::vector<double> GraysPointsOf(std::span<const double> measured, int bitsPerPixel);

// CIE L* of a relative light 0..1, and the light of an L* 0..100.
double LightnessOfLight(double light);
double LightOfLightness(double lightness);

}  // namespace tavolet
