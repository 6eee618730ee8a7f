#include "output/OutputPlan.h"

#include "imaging/Framebuffer.h"
#include "output/CardPaths.h"
#include "output/Package.h"
#include "output/UserMessage.h"

#include <memory>
#include <new>

namespace tavolet {

namespace {

OutputPlan Refused(std::string text) {
    OutputPlan plan;
    plan.problem = std::move(text);
    return plan;
}

}  // namespace

OutputPlan PlanLogo(const DeviceInfo& device, std::span<const LogoJob> jobs) {
    const std::optional<std::int32_t> frameSize = FramebufferSize(device);
    if (!frameSize || *frameSize <= 0) return Refused(kTextNoScreenLayout);
    OutputPlan plan;
    if (device.kind != OutputKind::FirmwarePackage) {
        // Two raw frames and the 32 hex digits of their digest, whatever the pictures.
        plan.files.push_back({kLogoBinShownPath, 2 * static_cast<std::uint64_t>(*frameSize)});
        plan.files.push_back({kLogoMd5ShownPath, 32});
        return plan;
    }
    plan.package = true;
    plan.limit = device.maxPackageSize;
    try {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(*frameSize), 0xFF);
        if (!jobs.empty()) RenderJob(jobs.front(), device, frame);
        const std::unique_ptr<std::uint8_t[]> area(new std::uint8_t[kWorkingAreaSize]());
        std::uint32_t payloadLength = 0;
        const std::optional<std::string> problem =
            PackPictureResource(area.get(), frame.data(), *frameSize, device.width, device.height, device.bitsPerPixel,
                                device.maxPackageSize, payloadLength);
        if (payloadLength > 0) plan.packageSize = kPackageHeaderSize + std::uint64_t{PaddedLength(payloadLength)};
        if (problem) {
            plan.problem = *problem;
            plan.tooLarge = *problem == kTextTooLarge;
            return plan;
        }
        plan.files.push_back({kPackageFileName, plan.packageSize});
    } catch (const std::bad_alloc&) {
        return Refused(kTextOutOfMemory);
    }
    return plan;
}

}  // namespace tavolet
