#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>

namespace tavolet {

// One logo slot as the writers see it: its settings, its working bitmap
// (null when no picture was opened), its preview bitmap (re-rendered by the
// writer, as the window's preview is) and its place on the screen.
struct LogoJob {
    RenderSettings settings;
    const Bitmap* source = nullptr;
    Bitmap* preview = nullptr;
    Placement place;
};

// <cardRoot>/jinke/logo/logo.bin and logo.md5 for card-file models.
UserMessages WriteCardLogoFiles(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown);

// <cardRoot>/ZOVIDERE.PAK (after deleting ZOVIDERE.LST) for package models.
UserMessages WriteFirmwarePackageToCard(const std::filesystem::path& cardRoot, const DeviceInfo& device,
                                        std::int32_t frameSize, const LogoJob& startup);

}  // namespace tavolet
