#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace tavolet::loading {

// The largest SVG file read, also once a gzip-compressed one is unpacked.
inline constexpr std::size_t kMaxSvgBytes = 8u << 20;

// Whether `head` starts like a gzip stream (an SVGZ file, when it unpacks
// to SVG).
bool IsGzip(std::span<const std::uint8_t> head);

// An SVG (or SVGZ) file drawn by Qt SVG straight at the size it is shown:
// for `device`, the size the fit gives the drawing's proportions, so that
// nothing is drawn small and enlarged: the width fit draws it at the
// screen's width (cut at the bottom), the whole and fill fits inside and
// over the screen; without a device, at its own declared size. Turned by
// `quarterTurns` × 90° clockwise, drawn on white paper; the scale method
// does not matter to a drawing. A hostile file is refused before Qt sees
// it: entities, nesting deeper than 256 elements, more than 50 000 drawn
// elements counting what <use> repeats, a reference to anything outside
// the file (nothing is ever fetched), a declared size past
// kMaxPicturePixels. Empty on success, otherwise the reason. Qt SVG draws
// text through Qt's fonts: a QGuiApplication must exist.
// `size` gets the drawing's size at the fit's scale, turned, before any cut.
std::string LoadSvg(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns, Bitmap& out,
                    FitSize& size);

}  // namespace tavolet::loading
