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

// How a photo is taken: its size, where the screen lies in it and what the
// camera and the room do (PanelPhoto's fields).
struct PhotoShot {
    const char* what = "";
    double fill = 0.8;  // of the photo's height
    double turn = 0;    // degrees
    double keystone = 0;
    double gradient = 0;
    double vignette = 0;
    double glare = 0;
    std::array<double, 3> gains{1, 1, 1};
    double exposure = 1;
    double blur = 0.8;
    double noise = 1;
    int width = 1600;
    int height = 1200;
};

// Every way the calibration tests take a photo of the 6-inch pattern, the
// first one straight on.
inline const PhotoShot kPhotoShots[] = {
    {"straight on"},
    {"perspective", 0.8, 0, 0.18},
    {"tilted 7 degrees", 0.75, 7},
    {"turned a quarter", 0.9, 90},
    {"upside down, in perspective", 0.8, 180, 0.12},
    {"blurred", 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 1, 2.0},
    {"noisy", 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 1, 0.8, 6},
    {"uneven light", 0.8, 0, 0.05, 0.55, 0.4},
    {"glare", 0.8, 0, 0, 0.2, 0, 0.08},
    {"warm white balance", 0.8, 3, 0, 0, 0, 0, {0.7, 1.0, 1.25}},
    {"dim", 0.8, 0, 0, 0, 0, 0, {1, 1, 1}, 0.35},
    {"small in the photo", 0.45, -4, 0.1},
};

// A panel lit unevenly, with glare, seen at an angle: the shot every depth is measured in.
inline const PhotoShot kUnevenPanel{"uneven panel", 0.85, 4, 0.1, 0.45, 0.35, 0.05};

// A phone's photo: 12 megapixels, at an angle, in uneven warm light.
inline const PhotoShot kPhoneShot{"phone, 12 megapixels", 0.8, -6, 0.12, 0.35, 0.3, 0,
                                  {0.75, 1.0, 1.2},       1,   2,  3,    4000, 3000};

// The photo `shot` takes of a screen whose levels have `lightness`.
PanelPhoto PhotoOf(int screenWidth, int screenHeight, const std::vector<double>& lightness, const PhotoShot& shot);

// The screen's corners in a photo of `width` × `height`: the screen centred,
// taking `fill` of the photo's height, turned by `turn` degrees and seen
// with the top edge `keystone` narrower than the bottom one (perspective).
std::array<PlanePoint, 4> ScreenInPhoto(int screenWidth, int screenHeight, int width, int height, double fill,
                                        double turn, double keystone);

Bitmap PhotographPattern(const LevelPicture& pattern, const PanelPhoto& setup);

// Writes `photo` as a baseline JPEG of `quality`; the error, empty on success.
std::string WriteJpeg(const std::filesystem::path& path, const Bitmap& photo, int quality);

}  // namespace tavolet::testsupport
