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

// What a pixel is told dark against: a part of the mean light around it, so
// that uneven light and a dark room do not matter, or a part of the
// lightest around it, for glare that lifts the black near a dark bezel.
struct DarkThreshold {
    enum class Against { meanAround, lightestAround };
    Against against = Against::meanAround;
    int sixteenths = 13;
};

// Every finder mark of the plane, the best fitting first.
std::vector<FinderMark> FindFinderMarks(const GrayPlane& plane, DarkThreshold threshold = {});

}  // namespace tavolet
