#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"
#include "imaging/TextLayer.h"

#include <cstdint>
#include <span>

namespace tavolet {

// One logo slot as the writers see it: its settings, its working bitmap
// (null when no picture was opened) and its place on the screen, and its
// text layer (null when none) with the place of its box. Writing changes
// nothing of it.
struct LogoJob {
    RenderSettings settings;
    const Bitmap* source = nullptr;
    Placement place;
    const TextStamp* text = nullptr;
    Placement textPlace{};
    // The picture is a screen in the model's levels (the test pattern, a
    // card's logo): its grays are the levels' ideal ones whatever the
    // model's measured grays, so that it reaches the card as it is.
    bool inLevels = false;
};

// Renders the job's picture into `framebuffer` (filled with 0xFF before; a
// job without a picture leaves it white), then lays its text on top. The
// render pass also draws a preview, which a writer does not need: `scratch`
// takes it, and can serve one job after another.
void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer, Bitmap& scratch);
void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer);

}  // namespace tavolet
