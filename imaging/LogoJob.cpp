#include "imaging/LogoJob.h"

namespace tavolet {

void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer) {
    // The render pass also draws a preview, which a writer does not need.
    Bitmap scratch;
    RenderLogo(job.settings, job.source, scratch, job.place, device, framebuffer);
    if (job.text != nullptr) StampText(*job.text, job.textPlace, device, framebuffer);
}

}  // namespace tavolet
