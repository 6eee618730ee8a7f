/*
 * Feeds arbitrary bytes to the package and card logo inspections and aborts when a report
 * contradicts itself. Each input goes through the header parsers, then through both inspections
 * with and without a model to compare against. The frames of these reports all pass through
 * CheckFrames.
 */
#include "fuzz/FuzzCheck.h"
#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"

#include <optional>
#include <string>

namespace {

void CheckFrames(const tavolet::InspectionReport& report) {
    for (const auto& frame : report.frames) {
        tavolet::DeviceInfo screen;
        screen.width = frame.width;
        screen.height = frame.height;
        screen.bitsPerPixel = frame.bitsPerPixel;
        const auto size = tavolet::FramebufferSize(screen);
        // This aborts on an absent size, so the dereference below is reached only with a value.
        FUZZ_CHECK(size.has_value());
        FUZZ_CHECK(frame.bytes.size() == static_cast<std::size_t>(*size));
        FUZZ_CHECK(tavolet::FrameGrays(frame.bytes, frame.width, frame.height, frame.bitsPerPixel).size() ==
                   static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    }
}

tavolet::DeviceInfo SmallModel(int bitsPerPixel) {
    tavolet::DeviceInfo model;
    model.width = 16;
    model.height = 8;
    model.bitsPerPixel = bitsPerPixel;
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // The header parsers look only at what they are given.
    tavolet::ParsePackageHeader(bytes);
    tavolet::ParsePictureHeader(bytes);

    const auto package = tavolet::InspectPackage(bytes, nullptr);
    CheckFrames(package);
    FUZZ_CHECK(package.ok() == package.failures().empty());
    FUZZ_CHECK(package.frames.size() <= 1);

    // The first byte picks a depth from 0 to 8, for example 13 gives 4. Empty input has no first
    // byte to read and takes 4.
    const tavolet::DeviceInfo model = SmallModel(size > 0 ? (data[0] % 9) : 4);
    CheckFrames(tavolet::InspectPackage(bytes, &model));

    std::optional<std::string> md5;
    // The expected checksum is the input's own first 32 bytes, whatever characters they are;
    // shorter input passes none.
    if (size >= 32) md5 = std::string(reinterpret_cast<const char*>(data), 32);
    const auto logo = tavolet::InspectCardLogo(bytes, md5, &model);
    CheckFrames(logo);
    FUZZ_CHECK(logo.frames.size() <= 2);
    CheckFrames(tavolet::InspectCardLogo(bytes, std::nullopt, nullptr));
    return 0;
}
