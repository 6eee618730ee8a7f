#include "session/PhotoCalibration.h"

#include "catalogue/MeasuredGrays.h"
#include "imaging/Render.h"
#include "imaging/SmoothScale.h"

#include <utility>

namespace tavolet {

PhotoCalibration::PhotoCalibration(Bitmap photo, DeviceInfo device)
    : photo_(std::move(photo)), device_(std::move(device)) {
    measurement_ = MeasureGrays(photo_, device_);
    corners_ = measurement_.screenCorners;
}

void PhotoCalibration::MoveCorner(int index, PlanePoint at) {
    if (!corners_ || index < 0 || index >= 4) return;
    (*corners_)[static_cast<std::size_t>(index)] = at;
    measurement_ = MeasureGraysAt(photo_, device_, *corners_);
}

std::vector<double> PhotoCalibration::MeasuredLightness() const {
    if (!measurement_.ok()) return {};
    return LevelLightnesses(measurement_.points, 1 << device_.bitsPerPixel);
}

std::vector<double> PhotoCalibration::IdealLightness() const {
    std::vector<double> ideal;
    const int levels = 1 << device_.bitsPerPixel;
    const double top = SrgbToLinear(static_cast<std::uint8_t>(PreviewGray(levels - 1, device_.bitsPerPixel)));
    for (int level = 0; level < levels; ++level) {
        const double light = SrgbToLinear(static_cast<std::uint8_t>(PreviewGray(level, device_.bitsPerPixel)));
        ideal.push_back(LightnessOfLight(top > 0 ? light / top : 0));
    }
    return ideal;
}

std::vector<int> PhotoCalibration::HardToTellApart() const {
    const std::vector<double> measured = MeasuredLightness();
    return measured.empty() ? std::vector<int>{} : LevelsHardToTellApart(measured);
}

std::optional<DeviceInfo> PhotoCalibration::Calibrated() const {
    if (!measurement_.ok()) return std::nullopt;
    DeviceInfo calibrated = device_;
    calibrated.grays = measurement_.points;
    return calibrated;
}

}  // namespace tavolet
