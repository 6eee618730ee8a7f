#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/LogoJob.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavolet {

// Every card file is written under its temporary name (CardTemporaryPath)
// in its own folder, flushed, synced and read back, and only then moved over
// its final name, so that a final name always holds a whole file: the old
// one or the new one. A file whose write failed is removed under its
// temporary name and never reaches the final one. Temporary files left by an
// interrupted run are removed before anything is written.

// True when `device`'s screen gives a framebuffer the writers can fill: a
// depth with a pixel layout and a size of at least one byte, at most
// kMaxFramebufferBytes. WriteLogo refuses the others before touching the card.
bool CanWriteLogo(const DeviceInfo& device);

// The one way the front ends write a logo: renders `jobs` (one per slot of
// the model's kind, startup first; a missing one is an empty slot, extra ones
// are not used) and writes them in the form the kind takes, with the
// framebuffer size of `device`. Returns the messages to show, in order.
UserMessages WriteLogo(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::span<const LogoJob> jobs);

// The writers by kind, for WriteLogo and the tests; `frameSize` is checked
// against the model's before anything is touched.
// <cardRoot>/jinke/logo/logo.bin and logo.md5 for card-file models.
// When ZOVIDERE.PAK is on the card too, a second, info message
// (kTextOldPackageLeft) follows the success text: the reader may install
// that old package instead of the logo files.
UserMessages WriteCardLogoFiles(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown);

// <cardRoot>/ZOVIDERE.PAK (after deleting ZOVIDERE.LST) for package models.
UserMessages WriteFirmwarePackageToCard(const std::filesystem::path& cardRoot, const DeviceInfo& device,
                                        std::int32_t frameSize, const LogoJob& startup);

// The same steps for files given as they are (a backup written back):
// logo.bin and logo.md5 staged, read back and moved into place as
// WriteCardLogoFiles does; ZOVIDERE.PAK as WriteFirmwarePackageToCard does,
// ZOVIDERE.LST deleted first.
UserMessages WriteCardLogoBytes(const std::filesystem::path& cardRoot, std::span<const std::uint8_t> logoBin,
                                std::span<const std::uint8_t> logoMd5);
UserMessages WritePackageBytes(const std::filesystem::path& cardRoot, std::span<const std::uint8_t> package);

// True when <cardRoot>/ZOVIDERE.PAK is there (a file, not a folder).
bool HasOldPackage(const std::filesystem::path& cardRoot);

// Deletes <cardRoot>/ZOVIDERE.LST and ZOVIDERE.PAK, for a card-file model's
// card after its logo was written. Returns nothing when neither is there,
// kTextOldPackageRemoved (info) when both are gone, else
// kTextOldPackageNotRemoved (warning).
UserMessages RemoveOldPackage(const std::filesystem::path& cardRoot);

}  // namespace tavolet
