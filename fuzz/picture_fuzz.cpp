#include "fuzz/FuzzCheck.h"
#include "imaging/Fit.h"
#include "imaging/PictureSignatures.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/Exif.h"
#include "imaging/loading/PictureLoader.h"

#include <QGuiApplication>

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
    // An SVG's text is drawn through Qt's fonts, which need a QGuiApplication.
    static const bool gui = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "picture_fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
        return true;
    }();
    (void)gui;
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
    // An SVG is drawn at the fitted size itself, not fitted from its whole
    // drawing; the rest fit as their whole picture does.
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const tavolet::PictureKind kind =
        tavolet::KindOfContent(file.first(std::min(file.size(), tavolet::kKindHeadBytes)));
    const bool drawn = kind == tavolet::PictureKind::svg || (file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B);
    if (whole.ok() && !drawn) FUZZ_CHECK(fitted.bitmap == tavolet::FitPicture(whole.bitmap, screen));
    // The smooth whole fit streams rows as well; libjpeg's own scaling makes
    // JPEG's differ a little, and so does a turned picture too large to hold
    // (past kHeldPictureBytes), which is averaged down first: those are left out.
    const tavolet::FitOptions smooth{tavolet::ScaleMethod::smooth, tavolet::FitMode::whole};
    const tavolet::PictureResult smoothFitted = tavolet::LoadFittedPicture(path, screen, smooth, quarterTurns);
    FUZZ_CHECK(smoothFitted.ok() || !smoothFitted.error.empty());
    if (smoothFitted.ok()) {
        FUZZ_CHECK(smoothFitted.bitmap.width() <= screen.width);
        FUZZ_CHECK(smoothFitted.bitmap.height() <= screen.height);
    }
    const bool jpeg = file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8;
    // The oracle's own smooth fit of a large whole picture would take most
    // of a run under the sanitizers: it is left to the smaller ones.
    constexpr std::int64_t kOraclePixels = 1 << 22;
    const bool held = static_cast<std::int64_t>(whole.bitmap.width()) * whole.bitmap.height() <= kOraclePixels;
    if (whole.ok() && !drawn && !jpeg && held) {
        FUZZ_CHECK(smoothFitted.ok());
        FUZZ_CHECK(smoothFitted.bitmap == tavolet::FitPicture(whole.bitmap, screen, smooth));
    }

    ReadMetadata(std::span<const std::uint8_t>(data + 1, size - 1));
    return 0;
}
