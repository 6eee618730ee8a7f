#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Render.h"

namespace tavolet {

// One logo slot as the writers see it: its settings, its working bitmap
// (null when no picture was opened), its preview bitmap (re-rendered by the
// writer, as the window's preview is; null for a scratch one) and its place
// on the screen.
struct LogoJob {
    RenderSettings settings;
    const Bitmap* source = nullptr;
    Bitmap* preview = nullptr;
    Placement place;
};

}  // namespace tavolet
