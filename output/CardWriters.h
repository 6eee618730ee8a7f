#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/LogoJob.h"
#include "output/CardPlan.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavolet {

// Carrying out a CardPlan: every card file is written under its temporary
// name (CardTemporaryPath) in its own folder, flushed, synced and read back,
// and only then moved over its final name, so that a final name always holds
// a whole file: the old one or the new one. A file whose write failed is
// removed under its temporary name and never reaches the final one.
// Temporary files left by an interrupted run are removed before anything is
// written.

// Carries `plan` out on the card at `cardRoot`, step by step; a digest the
// plan leaves to be taken is taken while its file is written. Returns the
// messages to show, in order: kTextWritten, then kTextOldPackageLeft (info)
// when the plan leaves an old package that is on the card; or the one
// warning of the first failure.
UserMessages CarryOutCardPlan(const std::filesystem::path& cardRoot, CardPlan plan);

// The plan of PlanLogoWrite, carried out.
UserMessages WriteLogo(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::span<const LogoJob> jobs);

// The plans by kind (PlanCardLogoFiles, PlanPackage), carried out, for the
// tests. After new logo files, when ZOVIDERE.PAK is on the card too, a
// second, info message (kTextOldPackageLeft) follows the success text: the
// reader may install that old package instead of the logo files.
UserMessages WriteCardLogoFiles(const std::filesystem::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown);

UserMessages WriteFirmwarePackageToCard(const std::filesystem::path& cardRoot, const DeviceInfo& device,
                                        std::int32_t frameSize, const LogoJob& startup);

// True when <cardRoot>/ZOVIDERE.PAK is there (a file, not a folder).
bool HasOldPackage(const std::filesystem::path& cardRoot);

// Deletes OldPackageFiles() (ZOVIDERE.LST, then ZOVIDERE.PAK), for a
// card-file model's card after its logo was written. Returns nothing when
// neither is there, kTextOldPackageRemoved (info) when both are gone, else
// kTextOldPackageNotRemoved (warning).
UserMessages RemoveOldPackage(const std::filesystem::path& cardRoot);

}  // namespace tavolet
