#pragma once

#include <cstdint>
#include <string>

namespace tavolet {

// Output kinds; the values are the ones the catalogue has always used.
constexpr std::int32_t kindCardFiles = 3;
constexpr std::int32_t kindFirmwarePackage = 8;

// One reader model, as read from a devices.ini line.
struct DeviceInfo {
    std::int32_t kind = kindCardFiles;
    std::string name;  // the bytes of the line's first field, unchanged
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t packageFlag = 0;
    std::int32_t maxPackageSize = 0;
    std::int32_t messageLeft = 0;
    std::int32_t messageTop = 0;
    std::int32_t messageWidth = 0;
    std::int32_t messageHeight = 0;

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

}  // namespace tavolet
