#pragma once

#include "output/OutputPlan.h"
#include "platform/FreeSpace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavolet {

// What a write takes from the card's free space. The new files are written
// under their temporary names while the old ones stay, so all of them are
// on the card at once on top of the old files.
struct RoomNeed {
    std::vector<std::uint64_t> written;       // sizes of the new files
    std::vector<std::uint64_t> removedFirst;  // sizes of files the write deletes before writing
    std::uint64_t newFolders = 0;             // folders it creates: a cluster each on FAT
};

// Blocks a file of `size` bytes takes: a started block is a whole one.
std::uint64_t BlocksOf(std::uint64_t size, std::uint64_t blockSize);

// Whether `need` fits into `space`, each file rounded up to whole blocks.
bool HasRoom(const RoomNeed& need, const platform::VolumeSpace& space);

// What writing `plan` onto the card at `cardRoot` would take there now.
RoomNeed RoomNeededFor(const std::filesystem::path& cardRoot, const OutputPlan& plan);

// Test seam: where the free space of a folder comes from.
using FreeSpaceSource = std::function<std::optional<platform::VolumeSpace>(const std::filesystem::path& folder)>;

// Checks, without writing anything, what the create command would find on
// the card for `plan`, in the order it meets it: folders it can write in
// (kTextCreateFailed), room for the files (kTextNoRoom; kTextWriteFailed
// for a package, as its writer says), and on Windows final files it can
// replace (kTextCreateFailed). The create command's text when it would
// refuse; empty when the card looks writable or cannot be examined.
std::optional<std::string> CheckCardForPlan(const std::filesystem::path& cardRoot, const OutputPlan& plan,
                                            const FreeSpaceSource& freeSpace = platform::FreeSpace);

}  // namespace tavolet
