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
};

// Renders the job's picture into `framebuffer` (filled with 0xFF before),
// then lays its text on top.
void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer);

}  // namespace tavolet
