#pragma once

#include "catalogue/OutputKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavolet {

// One reader model, as read from a devices.ini line.
struct DeviceInfo {
    OutputKind kind = OutputKind::CardFiles;
    std::string name;  // the bytes of the line's first field, unchanged
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t packageFlag = 0;  // as read; `kind` is what it means
    std::int32_t maxPackageSize = 0;
    std::int32_t messageLeft = 0;
    std::int32_t messageTop = 0;
    std::int32_t messageWidth = 0;
    std::int32_t messageHeight = 0;
    // The panel's measured grays, the points of the line's grays= field
    // (catalogue/MeasuredGrays.h); empty for a model not measured.
    std::vector<double> grays{};

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

// The depths a framebuffer has a pixel layout for, smallest first; the
// catalogue offers no model of another depth, since nothing could be written
// for it.
inline constexpr std::array<std::int32_t, 5> kWritableDepths = {1, 2, 3, 4, 8};
constexpr bool IsWritableDepth(std::int32_t bitsPerPixel) {
    for (const std::int32_t bits : kWritableDepths) {
        if (bits == bitsPerPixel) return true;
    }
    return false;
}

}  // namespace tavolet
