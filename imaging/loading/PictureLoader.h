#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/PictureSource.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QImage;

namespace tavolet {

// Decoded pictures larger than this many pixels are refused (3 bytes each in
// memory, so 1 GiB).
constexpr std::int64_t kMaxPicturePixels = (1ll << 30) / 3;

// The most memory a decoder may take for one picture, its own buffers and
// the decoded pixels together, so that making a logo stays within 200 MB.
// A decoder that would need more is not started: the picture is refused as
// too large.
constexpr std::int64_t kDecodeMemoryBytes = 176ll << 20;

struct PictureResult {
    Bitmap bitmap;
    std::string error;         // empty on success; otherwise a message naming the file
    FitSize pictureSize = {};  // the whole picture's, upright and turned, before any fit
    bool ok() const { return error.empty(); }
};

// A file is read by its content, whatever its name: JPEG (FF D8 FF) through
// libjpeg, BMP ("BM") with its header checked first, PNG, GIF, WebP, TIFF
// and the other formats Qt's readers recognise through Qt. The name's ending
// only tells a file cut inside a signature (truncated) from one that is no
// picture at all.
//
// The whole picture as a 24-bit bitmap, turned upright as its EXIF
// orientation says and then by `quarterTurns` × 90° clockwise, converted to
// sRGB when it carries a colour profile, and put on white paper when it has
// transparent pixels. A picture without orientation, profile or alpha gives
// its pixels as decoded.
PictureResult LoadPictureFile(const std::filesystem::path& path, int quarterTurns = 0);

// LoadPictureFile followed by FitPicture for `device`, with the same pixels.
// A JPEG is decoded row by row and only the sampled rows are kept, also when
// it is turned, so that the full picture is never held in memory; the
// colour conversion works on the fitted picture.
PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device, int quarterTurns = 0);

// Endings of the picture files that can be read, lower case, without the dot;
// "bmp" and "jpg" come first.
std::vector<std::string> ReadablePictureEndings();

// LoadPictureFile followed by FitPicture with `options`. An upright JPEG
// streams here too; smooth scaling lets libjpeg decode at a reduced size
// first (its DCT scaling) while at least a 2× reduction remains, so the
// result differs a little from fitting the whole picture; a large sequential
// JPEG is then decoded in two bands at once on a machine with a second core
// (the file is opened a second time). Turned JPEGs and other formats fit the
// whole upright picture.
PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device, const FitOptions& options,
                                int quarterTurns = 0);

// A picture handed over in memory (the clipboard, dragged picture data):
// converted as a file Qt reads is, to sRGB when it carries a colour profile
// and onto white paper when it has alpha, and bounded by kMaxPicturePixels.
// There is no file to name: `error` is the reason alone.
PictureResult PictureFromImage(const QImage& image);

// A picture file as a slot's source: every fit reads the file again through
// LoadFittedPicture, so the window fits exactly as the command line does and
// never keeps the whole picture.
class PictureFileSource final : public PictureSource {
public:
    explicit PictureFileSource(std::filesystem::path path) : path_(std::move(path)) {}
    FittedPicture Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const override;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tavolet
