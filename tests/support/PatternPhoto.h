#pragma once

// A phone photo of a reader showing its test pattern, made up: the panel's
// levels at known lightnesses, its black and white as e-ink shows them, the
// screen in perspective with a bezel and a room around it, uneven light,
// glare, a white balance, blur, noise and the camera's sRGB encoding. The
// calibration tests and benchmark measure it back.

#include "imaging/Bitmap.h"
#include "imaging/Homography.h"
#include "imaging/LevelPicture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolet::testsupport {

struct PanelPhoto {
    int width = 1600;
    int height = 1200;
    // Where the screen's corners (0,0), (W,0), (W,H), (0,H) land in the photo.
    std::array<PlanePoint, 4> corners{};
    // The truth: relative L* of every level (0 the panel's black, 100 its white).
    std::vector<double> lightness;
    // The light of the panel's black and white where the light is brightest
    // (e-ink: about L* 22 and 68).
    double blackLight = 0.035;
    double whiteLight = 0.38;
    // Uneven light: `gradient` of the light gone at the screen's far corner
    // from its top left one, and a camera's darkening towards the photo's corners.
    double gradient = 0;
    double vignette = 0;
    // Light on the screen that is no part of its picture (a lamp's reflection), as a part of its white.
    double glare = 0;
    std::array<double, 3> gains{1, 1, 1};  // blue, green, red
    double exposure = 1;
    double blur = 0;   // Gaussian sigma in photo pixels
    double noise = 0;  // sigma in sRGB steps
    std::uint32_t seed = 1;
};

// The screen's corners in a photo of `width` × `height`: the screen centred,
// taking `fill` of the photo's height, turned by `turn` degrees and seen
// with the top edge `keystone` narrower than the bottom one (perspective).
std::array<PlanePoint, 4> ScreenInPhoto(int screenWidth, int screenHeight, int width, int height, double fill,
                                        double turn, double keystone);

Bitmap PhotographPattern(const LevelPicture& pattern, const PanelPhoto& setup);

// Writes `photo` as a baseline JPEG of `quality`; the error, empty on success.
std::string WriteJpeg(const std::filesystem::path& path, const Bitmap& photo, int quality);

}  // namespace tavolet::testsupport
