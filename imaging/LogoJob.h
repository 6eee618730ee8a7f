#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Render.h"

namespace tavolet {

// One logo slot as the writers see it: its settings, its working bitmap
// (null when no picture was opened) and its place on the screen. Writing
// changes nothing of it.
struct LogoJob {
    RenderSettings settings;
    const Bitmap* source = nullptr;
    Placement place;
};

}  // namespace tavolet
