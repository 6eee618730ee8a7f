#include "fuzz/FuzzCheck.h"
#include "imaging/Fit.h"
#include "imaging/PictureLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The first byte picks the file name the picture gets (and so the decoder),
// the rest is the file.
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

    const tavolet::PictureResult fitted = tavolet::LoadFittedPicture(path, screen);
    const tavolet::PictureResult whole = tavolet::LoadPictureFile(path);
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
    return 0;
}
