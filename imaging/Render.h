#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/DitherMethods.h"
#include "imaging/ToneTools.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavolet {

// How a value becomes a level.
enum class Tone {
    // The reader's half-step rule, ((value − 1) / half + 1) / 2: about
    // value / 16 at 16 grays, while level L shows as 17 × L.
    classic,
    // The level whose shown gray is nearest to the value (the upper one on a
    // tie), so that plain pictures keep their brightness; dithering then
    // works in linear light: the error is the light wanted minus the light
    // of the level shown, and ordered screens split the light between the
    // two levels around it, so that areas keep the picture's light. With a
    // model's measured grays the same is done by the panel's own lights
    // (see LevelGrays).
    accurate,
};

// What one slot's adjustment controls hold.
struct RenderSettings {
    // 15 is neutral; the slot settings table gives their range.
    int brightness = 15;
    int contrast = 15;
    bool dither = false;
    Tone tone = Tone::classic;
    // How dithering spreads the levels, when it is on.
    DitherMethod method = DitherMethod::floydSteinberg;
    // Error diffusion: every other row runs right to left.
    bool serpentine = false;
    // Applied to the picture first.
    ToneTools toneTools{};
    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

// Where a preview sits on the reader's screen (screen pixels).
struct Placement {
    int left = 0;
    int top = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Which grays the accurate tone takes the levels to show: the model's
// measured grays where it has them (DeviceInfo::grays), so that the picture's
// black and white become the panel's and every gray between keeps its
// relative light on the panel; or the preview's ideal grays, for a picture
// already in the model's levels, which must reach the card as it is.
enum class LevelGrays { measured, ideal };

// The render pass. When `source` is given, `preview` becomes a copy of it
// first; then every pixel of `preview` is turned into the reader's gray level
// (the tone tools unless neutral, brightness, contrast, optional dithering by
// `settings.method`) in place. When
// `framebuffer` is not empty, each pixel's level is also packed into it at
// `place` on the screen of `device`. Never writes outside `framebuffer`.
// At depth 0 or above 8 nothing is rendered; at 5..7 nothing is packed.
// The preview shows each level at its ideal gray (PreviewGray) either way;
// the classic tone never looks at the measured grays.
void RenderLogo(const RenderSettings& settings, const Bitmap* source, Bitmap& preview, Placement place,
                const DeviceInfo& device, std::span<std::uint8_t> framebuffer = {},
                LevelGrays grays = LevelGrays::measured);

// The preview gray shown for each level at `bitsPerPixel` (level × step, at
// most 255); 0 when the depth has no levels.
int PreviewGray(int level, int bitsPerPixel);

// The gray that shows each level as the panel shows it, for a view "as on
// the reader": the sRGB gray of the level's measured light relative to the
// panel's black and white (level 0 black, the top level white). The ideal
// grays (PreviewGray) for a model without measured grays; empty at depths
// without levels.
std::vector<std::uint8_t> PanelGrays(const DeviceInfo& device);

// Gray of one pixel: (blue + 6 × green + 3 × red) / 10.
int PixelGray(std::uint8_t blue, std::uint8_t green, std::uint8_t red);

// Gray after brightness and contrast, before any error is added and before
// limiting: (gray − 128) × contrast / 15 + 10 × brightness − 22, truncating.
// Exact for any settings (64-bit inside, saturated to int).
int AdjustedValue(int gray, const RenderSettings& settings);

// The level of a value at `bitsPerPixel`, the value limited to 0..255 first.
// Classic: ((value − 1) / half + 1) / 2, at most levels − 1; at 8 bits the
// value itself. Accurate: the level whose PreviewGray is nearest. 0 at depths
// without levels (below 1, above 8).
int QuantizeLevel(int value, int bitsPerPixel, Tone tone = Tone::classic);

}  // namespace tavolet
