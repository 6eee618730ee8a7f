#include "imaging/LogoJob.h"

namespace tavolet {

void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer, Bitmap& scratch) {
    if (job.source != nullptr) {
        RenderLogo(job.settings, job.source, scratch, job.place, device, framebuffer,
                   job.inLevels ? LevelGrays::ideal : LevelGrays::measured);
    }
    if (job.text != nullptr) StampText(*job.text, job.textPlace, device, framebuffer);
}

void RenderJob(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> framebuffer) {
    Bitmap scratch;
    RenderJob(job, device, framebuffer, scratch);
}

}  // namespace tavolet
