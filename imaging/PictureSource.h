#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <string>
#include <utility>

namespace tavolet {

// A picture fitted to a screen, or why it could not be.
struct FittedPicture {
    Bitmap bitmap;
    std::string error;         // empty on success; otherwise the text to show
    FitSize pictureSize = {};  // the whole picture's, turned, before the fit
    bool ok() const { return error.empty(); }
};

// Where a slot's picture comes from, so that it can be fitted again when the
// turn, the fit or the model changes: a file is read again (the whole picture
// is never kept), a picture without a file keeps its pixels.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture turned by `quarterTurns` × 90° clockwise (0..3) and fitted
    // to `device` with `options`.
    virtual FittedPicture Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const = 0;
    // The pixels kept, for a source that keeps them; null for a file.
    virtual const Bitmap* Held() const { return nullptr; }
};

// A decoded picture kept whole (pasted, dropped as data, made by a test).
class HeldPicture final : public PictureSource {
public:
    explicit HeldPicture(Bitmap picture) : picture_(std::move(picture)) {}
    FittedPicture Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const override;
    const Bitmap* Held() const override { return &picture_; }

private:
    Bitmap picture_;
};

}  // namespace tavolet
