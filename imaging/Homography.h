#pragma once

#include <array>
#include <optional>

namespace tavolet {

// A point of a plane: screen pixels, or pixels of a photo. Pixel (x, y)
// covers [x, x + 1) × [y, y + 1); its centre is (x + ½, y + ½).
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// A projective map of the plane, as a camera sees a flat screen.
class Homography {
public:
    // The map that takes from[i] to to[i]; empty when three points of
    // either four lie on a line.
    static std::optional<Homography> Between(const std::array<PlanePoint, 4>& from,
                                             const std::array<PlanePoint, 4>& to);

    PlanePoint operator()(PlanePoint p) const;
    // Empty when the map is degenerate.
    std::optional<Homography> Inverse() const;

private:
    explicit Homography(const std::array<double, 9>& m) : m_(m) {}
    std::array<double, 9> m_;  // rows of the 3 × 3 matrix
};

}  // namespace tavolet
