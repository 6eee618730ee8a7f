#pragma once

// Measuring what a reader shows against what the picture should look like:
// generated test pictures, a linear-light Lanczos-3 reference fit, the blur
// of the viewing distance, PSNR and SSIM. Shared by the quality benchmark and
// the quality floor test. Plain, slow and in double precision on purpose.

#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <vector>

namespace tavolet::quality {

// One channel, values on the 0..255 scale of sRGB bytes (not rounded).
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<double> values;
    double& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    double at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Test pictures, deterministic.
// Gray circular zone plate: frequency grows with the distance from the
// centre and reaches half a cycle per pixel at the middle of the sides.
Bitmap ZonePlate(int width, int height);
// Photo-like: gradients, soft and hard edged shapes in colour, a woven
// fabric texture and leafy multi-scale noise.
Bitmap PhotoLike(int width, int height);
// Black text-like glyphs on white in several sizes, from one-pixel strokes up.
Bitmap TextChart(int width, int height);

double DecodeSrgb(double encoded255);  // 0..255 -> linear 0..1
double EncodeSrgb(double linear);      // linear 0..1 -> 0..255

// The gray of the render pass, (b + 6g + 3r) / 10, without rounding.
Plane GrayOf(const Bitmap& picture);

// The reference fit: each channel decoded to linear light, scaled with a
// Lanczos-3 kernel (widened by the factor when reducing) to `geometry`,
// encoded again, then turned to gray.
Plane ReferenceFit(const Bitmap& picture, const FitGeometry& geometry);

// What an eye at reading distance sees: a Gaussian blur of sigma 1 pixel in
// linear light, edges repeated.
Plane Viewed(const Plane& gray);

// The light an eye averages: each gray decoded to linear light (scaled to
// 0..255), then a Gaussian blur of `sigma` pixels, edges repeated.
Plane BlurredLight(const Plane& gray, double sigma);

double Psnr(const Plane& a, const Plane& b);  // peak 255; infinite when equal
double Ssim(const Plane& a, const Plane& b);  // Gaussian window, sigma 1.5

}  // namespace tavolet::quality
