/*
 * Checks a frame read back from a card against the preview, one gray level per pixel. The frame's
 * bytes are turned into grays first, then compared at every screen position. A QtTest check that
 * fails returns from this helper only, so the calling test runs on.
 */
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "output/CardFileCheck.h"

#include <QString>
#include <QTest>

#include <array>
#include <cstdint>
#include <vector>

namespace tavolet::testing {

// The frame as the reader shows it equals the preview where the picture
// lies, and white (the 0xFF fill) everywhere else.
inline void CompareFrame(const InspectedFrame& frame, const Bitmap& preview, Placement place,
                         const DeviceInfo& device) {
    QCOMPARE(frame.width, device.width);
    QCOMPARE(frame.height, device.height);
    const std::array<std::uint8_t, 1> fill = {0xFF};
    // The fill byte takes the same way from bits to gray as the preview's levels, so white matches
    // at any depth.
    const int white = PreviewGray(UnpackPixel(fill, 0, device.bitsPerPixel).value_or(0), device.bitsPerPixel);
    const std::vector<std::uint8_t> grays = FrameGrays(frame.bytes, frame.width, frame.height, frame.bitsPerPixel);
    int inside = 0;
    for (int y = 0; y < device.height; ++y) {
        for (int x = 0; x < device.width; ++x) {
            const int px = x - place.left, py = y - place.top;
            int expected = white;
            if (px >= 0 && py >= 0 && px < preview.width() && py < preview.height()) {
                expected = preview.row(py)[px * 3];
                ++inside;
            }
            const int got = grays[static_cast<std::size_t>(y) * static_cast<std::size_t>(device.width) +
                                  static_cast<std::size_t>(x)];
            if (got != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3, expected %4").arg(x).arg(y).arg(got).arg(expected)));
            }
        }
    }
    // Catches a preview that is partly off the screen: placed at x = -1, it would lose one column
    // from the count.
    QCOMPARE(inside, preview.width() * preview.height());
}

}  // namespace tavolet::testing
