#pragma once

// Finding the test pattern's finder marks (imaging/MeasuringBlock.h) in a
// photo: a black ring, a white ring and a black square, nested, whatever the
// angle, the distance and the light.

#include "imaging/Homography.h"

#include <cstdint>
#include <vector>

namespace tavolet {

// A photo reduced to one gray byte per pixel, rows top to bottom.
struct GrayPlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct FinderMark {
    PlanePoint centre;  // in the plane's pixels
    double module = 0;  // the mark's side over 7
    double fit = 0;     // 0 (barely a mark) to 1 (the rings' areas as drawn)
};

// Every finder mark of the plane, the best fitting first. Dark and light are
// told apart against the light around each pixel, so that uneven light and
// a dark room do not matter.
std::vector<FinderMark> FindFinderMarks(const GrayPlane& plane);

}  // namespace tavolet
