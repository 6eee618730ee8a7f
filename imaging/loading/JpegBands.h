#pragma once

#include "imaging/loading/JpegReader.h"
#include "imaging/loading/PictureFile.h"

#include <functional>
#include <optional>
#include <string>

namespace tavolet::loading {

// Opens the same file once more, for a second reader; null when it cannot
// (`reason` then may say why). Empty where the file cannot be read twice.
using Reopen = std::function<FileHandle(std::string& reason)>;

// How many bands a fitted load of this picture is decoded in at once: two
// for a large sequential picture on a machine with a second core, else one.
int JpegBands(const JpegReader& jpeg);

// One band's work on a started reader; the reason it failed, or empty.
using BandWork = std::function<std::string(JpegReader& reader)>;

// Runs `upper` on `jpeg` (started) and at the same time `lower` on a second
// reader of the file, opened through `reopen`, set to `eighths` and started
// in the band's thread. The second reader fails its band when it finds
// another picture (the file changed in between). The two bands must write
// disjoint bytes. The upper band's reason comes first, whatever happened
// below. None, and nothing run, when the file cannot be opened again or no
// thread can be had: the caller then decodes in one band.
std::optional<std::string> DecodeInTwoBands(JpegReader& jpeg, const Reopen& reopen, int eighths, const BandWork& upper,
                                            const BandWork& lower);

}  // namespace tavolet::loading
