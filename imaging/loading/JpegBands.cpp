#include "imaging/loading/JpegBands.h"

#include "imaging/SmoothScale.h"
#include "imaging/WorkerThread.h"
#include "imaging/loading/LoadText.h"

#include <cstdint>
#include <exception>
#include <future>
#include <system_error>

namespace tavolet::loading {

namespace {

// What the second reader must find to be reading the same picture.
struct Sizes {
    int width = 0;
    int height = 0;
    bool gray = false;
    int outputWidth = 0;
    int outputHeight = 0;
};

Sizes SizesOf(const JpegReader& jpeg) {
    return {jpeg.width(), jpeg.height(), jpeg.isGray(), jpeg.outputWidth(), jpeg.outputHeight()};
}

std::string RunLowerBand(int parentProcessor, std::FILE* file, const Sizes& first, int eighths, const BandWork& lower) {
    MoveOffProcessor(parentProcessor);
    std::string reason;
    JpegReader jpeg(file);
    if (reason = jpeg.readHeader(); !reason.empty()) return reason;
    if (jpeg.width() != first.width || jpeg.height() != first.height || jpeg.isGray() != first.gray) {
        return std::string(kReasonReadError);
    }
    jpeg.setScale(eighths);
    if (reason = jpeg.start(); !reason.empty()) return reason;
    if (jpeg.outputWidth() != first.outputWidth || jpeg.outputHeight() != first.outputHeight) {
        return std::string(kReasonReadError);
    }
    return lower(jpeg);
}

}  // namespace

int JpegBands(const JpegReader& jpeg) {
    return jpeg.skipsCheaply() ? SmoothFitBands(static_cast<std::int64_t>(jpeg.width()) * jpeg.height()) : 1;
}

std::optional<std::string> DecodeInTwoBands(JpegReader& jpeg, const Reopen& reopen, int eighths, const BandWork& upper,
                                            const BandWork& lower) {
    // The second reader opens the file before any work is shared out.
    std::string unopened;
    const FileHandle second = reopen ? reopen(unopened) : FileHandle();
    if (!second) return std::nullopt;
    std::future<std::string> below;
    try {
        below = std::async(std::launch::async, RunLowerBand, CurrentProcessor(), second.get(), SizesOf(jpeg), eighths,
                           std::cref(lower));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    const std::string above = upper(jpeg);
    if (above.empty()) return below.get();
    try {
        below.get();
    } catch (const std::exception&) {
    }
    return above;
}

}  // namespace tavolet::loading
