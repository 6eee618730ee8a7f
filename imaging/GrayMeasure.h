#pragma once

// Measuring the panel's own grays from a photo of the reader showing the
// model's test pattern: the pattern's finder marks are found, give the map
// from the screen's pixels to the photo's, the code between them says whose
// pattern it is, and every measured level's patch is read against the black
// and white beside it, so that uneven light, glare, the exposure and the
// white balance drop out.

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Homography.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavolet {

enum class MeasureRefusal {
    none,
    blackAndWhite,     // one bit: nothing between black and white to measure
    noMeasuringBlock,  // the model's pattern has no room for the measuring block
    noPattern,         // no test pattern found in the photo
    otherModel,        // the pattern of another model (GrayMeasurement::codeFound)
    tooDark,           // too little light to tell the levels apart
    burntOut,          // the screen's white at the top of the photo's range
    blurred,           // blur, or a screen small in the photo, reaches into the patches' middles
};

struct LevelReading {
    int level = 0;
    double lightness = 0;  // relative L* as measured, before it is made to rise
    double spread = 0;     // the copies' difference, in L*
};

struct GrayMeasurement {
    MeasureRefusal refusal = MeasureRefusal::none;
    std::uint32_t codeFound = 0;  // the pattern code read, for otherModel
    // Where the screen's corners (0,0), (W,0), (W,H), (0,H) are in the photo,
    // once the pattern is found (also for otherModel: approximately).
    std::optional<std::array<PlanePoint, 4>> screenCorners;
    std::vector<LevelReading> readings;  // MeasuredLevels, darkest first
    std::vector<double> points;          // the grays= points: 0 first, 100 last, never falling
    bool ok() const { return refusal == MeasureRefusal::none; }
};

// Finds the model's pattern in `photo` and measures it.
GrayMeasurement MeasureGrays(const Bitmap& photo, const DeviceInfo& device);

// Measures with the screen's corners given in the photo (the outline a user
// has set by hand): nothing is looked for, and the code is not asked for.
GrayMeasurement MeasureGraysAt(const Bitmap& photo, const DeviceInfo& device,
                               const std::array<PlanePoint, 4>& screenCorners);

// The levels within `apart` L* of a neighbour: hard to tell apart on the panel.
std::vector<int> LevelsHardToTellApart(const std::vector<double>& lightness, double apart = 2.0);

}  // namespace tavolet
