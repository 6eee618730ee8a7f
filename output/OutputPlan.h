#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/LogoJob.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// One file the create command would write, relative to the card's root.
struct PlannedFile {
    std::string path;  // "jinke/logo/logo.bin", "ZOVIDERE.PAK"
    std::uint64_t size = 0;
};

// What the create command would write for `jobs` on `device`, worked out by
// the writers' own steps (render pass into a framebuffer; for a package LZSS,
// picture resource and package) without touching any card.
struct OutputPlan {
    std::vector<PlannedFile> files;
    // The create command's own text when it would refuse (no screen layout,
    // too large, packing failed); files is then empty.
    std::optional<std::string> problem;
    // Package models: the package's size and the model's limit. Too large
    // when the payload reaches the limit; packageSize is then the size the
    // package would have had, or 0 when its stream does not even fit the
    // working area.
    bool package = false;
    std::uint64_t packageSize = 0;
    std::int64_t limit = 0;
    bool tooLarge = false;
};

// Renders into a scratch framebuffer (the jobs' previews are not touched).
OutputPlan PlanLogo(const DeviceInfo& device, std::span<const LogoJob> jobs);

// The budget line that shows a plan, in the window and on the page: the
// package against its limit, or each card file's size.
inline constexpr const char* kBudgetPackageTooLarge = TAVOLET_TR_NOOP("core", "ZOVIDERE.PAK: больше %1 байт");
inline constexpr const char* kBudgetPackage = TAVOLET_TR_NOOP("core", "ZOVIDERE.PAK: %1 из %2 байт");
inline constexpr const char* kBudgetFile = TAVOLET_TR_NOOP("core", "%1: %2 байт");

}  // namespace tavolet
