#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/LogoJob.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>

namespace tavolet {

// <cardRoot>/jinke/logo/logo.bin and logo.md5 for card-file models.
UserMessages WriteCardLogoFiles(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown);

// <cardRoot>/ZOVIDERE.PAK (after deleting ZOVIDERE.LST) for package models.
UserMessages WriteFirmwarePackageToCard(const std::filesystem::path& cardRoot, const DeviceInfo& device,
                                        std::int32_t frameSize, const LogoJob& startup);

}  // namespace tavolet
