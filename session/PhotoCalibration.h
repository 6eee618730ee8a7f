#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/GrayMeasure.h"
#include "imaging/Homography.h"

#include <array>
#include <optional>
#include <vector>

namespace tavolet {

// Measuring a model's grays from a photo in a dialog: the pattern is looked
// for once, then the user may move the screen's corners, each move measuring
// again within them. No widget: the dialog shows what this holds.
class PhotoCalibration {
public:
    PhotoCalibration(Bitmap photo, DeviceInfo device);

    const Bitmap& Photo() const { return photo_; }
    const DeviceInfo& Device() const { return device_; }
    const GrayMeasurement& Measurement() const { return measurement_; }
    // The screen's corners in the photo, (0,0), (W,0), (W,H), (0,H) of the
    // screen; none while the pattern was not found.
    const std::optional<std::array<PlanePoint, 4>>& Corners() const { return corners_; }
    // Corner `index` (0..3) to `at` in the photo; measured again within the corners.
    void MoveCorner(int index, PlanePoint at);

    // The relative L* of every level as measured, and as the ideal grays give it.
    std::vector<double> MeasuredLightness() const;
    std::vector<double> IdealLightness() const;
    // The levels within 2 L* of a neighbour.
    std::vector<int> HardToTellApart() const;
    // The model with its measured grays, once measured.
    std::optional<DeviceInfo> Calibrated() const;

private:
    Bitmap photo_;
    DeviceInfo device_;
    GrayMeasurement measurement_;
    std::optional<std::array<PlanePoint, 4>> corners_;
};

}  // namespace tavolet
