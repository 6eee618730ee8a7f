#include "fuzz/FuzzCheck.h"
#include "imaging/Fit.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/Exif.h"
#include "imaging/loading/PictureLoader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// The EXIF and colour-profile readers straight on the bytes, whatever they
// are: most files reach them only in their own segments.
void ReadMetadata(std::span<const std::uint8_t> bytes) {
    const int orientation = tavolet::loading::ExifOrientation(bytes);
    FUZZ_CHECK(orientation >= 0 && orientation <= 8);
    const tavolet::loading::ReadAt read = [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
        // An empty chunk asks for no bytes: its span may have no storage.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    for (const auto& block :
         {tavolet::loading::PngExifBlock(read, bytes.size()), tavolet::loading::WebpExifBlock(read, bytes.size())}) {
        FUZZ_CHECK(block.size() <= tavolet::loading::kMaxExifBytes);
        const int inner = tavolet::loading::ExifOrientation(block);
        FUZZ_CHECK(inner >= 0 && inner <= 8);
    }
    // A small picture of every gray and some colours, converted with the
    // bytes as its profile: either converted or left exactly as it was.
    for (const auto model : {tavolet::loading::PixelModel::rgb, tavolet::loading::PixelModel::gray}) {
        tavolet::Bitmap picture(16, 16);
        for (int i = 0; i < 256; ++i) {
            std::uint8_t* p = picture.data() + i * 3;
            p[0] = static_cast<std::uint8_t>(i);
            p[1] = static_cast<std::uint8_t>(model == tavolet::loading::PixelModel::gray ? i : 255 - i);
            p[2] = static_cast<std::uint8_t>(model == tavolet::loading::PixelModel::gray ? i : i * 7);
        }
        const tavolet::Bitmap before = picture;
        if (!tavolet::loading::ConvertToSrgb(picture, bytes, model)) FUZZ_CHECK(picture == before);
        FUZZ_CHECK(picture.width() == 16 && picture.height() == 16);
    }
}

}  // namespace

// The first byte picks the file name the picture gets (every file is read by
// its content; the ending only matters for a file cut inside a signature),
// the screen and the user's quarter turns; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("tavolet-picture-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::filesystem::path path = folder / ((data[0] & 1) ? "picture.BMP" : "picture.jpg");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }

    tavolet::DeviceInfo screen;
    screen.width = 1 + data[0] % 97;
    screen.height = 1 + (data[0] / 2) % 89;
    screen.bitsPerPixel = 4;
    const int quarterTurns = (data[0] >> 5) & 3;

    const tavolet::PictureResult fitted = tavolet::LoadFittedPicture(path, screen, quarterTurns);
    const tavolet::PictureResult whole = tavolet::LoadPictureFile(path, quarterTurns);
    // The fitted load stops after the last row it samples, so damage below
    // that row only shows in the whole load; every picture the whole load
    // accepts, the fitted load gives with the same pixels.
    FUZZ_CHECK(!whole.ok() || fitted.ok());
    FUZZ_CHECK(fitted.ok() || !fitted.error.empty());
    FUZZ_CHECK(whole.ok() || !whole.error.empty());
    if (fitted.ok()) {
        FUZZ_CHECK(fitted.bitmap.width() <= screen.width);
        FUZZ_CHECK(fitted.bitmap.height() <= screen.height);
    }
    if (whole.ok()) FUZZ_CHECK(fitted.bitmap == tavolet::FitPicture(whole.bitmap, screen));

    ReadMetadata(std::span<const std::uint8_t>(data + 1, size - 1));
    return 0;
}
