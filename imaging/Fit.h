#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"

namespace tavolet {

struct FitSize {
    int width = 0;
    int height = 0;
};

// Size of the working bitmap for a picture of srcW × srcH on `device`: scaled
// down to the screen width keeping proportions (product before division, in
// 64 bits), then cut at the screen height. A zero-width result gets height 0.
FitSize FittedSize(int srcW, int srcH, const DeviceInfo& device);

// Source column/row sampled for fitted coordinate `i`: i × srcW / fitW,
// limited to srcLimit − 1. 64-bit products.
int FitSourceIndex(int i, int srcW, int fitW, int srcLimit);

// Nearest-neighbour fit of a whole decoded picture.
Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device);

// Centred place of a fitted bitmap on the screen.
Placement CenteredPlacement(int fitW, int fitH, const DeviceInfo& device);

// The drag clamps in their order: left, top, right, bottom edge. Used by the
// window's drag and by the command line's --pos.
Placement ClampPlacement(Placement wanted, int imageW, int imageH, const DeviceInfo& device);

}  // namespace tavolet
