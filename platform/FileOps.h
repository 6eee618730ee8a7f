#pragma once

#include <filesystem>
#include <optional>

namespace tavolet::platform {

// Folder creation and file deletion on the card. Callers do not look at the
// result: an existing folder or a missing file is the normal case.
bool CreateFolder(const std::filesystem::path& path);
bool DeleteFileQuietly(const std::filesystem::path& path);

// Puts the file `from` in the place of `to` (same folder) in one step of the
// file system, replacing a file of that name, so that `to` names the whole
// old file or the whole new one at every moment, even if the program dies
// or the card is pulled. Windows: MoveFileExW with MOVEFILE_REPLACE_EXISTING
// and MOVEFILE_WRITE_THROUGH (returns once the move is on the device);
// elsewhere rename(2). False when nothing was moved.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Asks the system to put the folder's entries (names just moved) on the
// device: fsync of the folder where the system offers it. Windows has no such
// call for a folder; its write-through move already waited: true there.
bool SyncFolder(const std::filesystem::path& folder);

// Whether `folder` is the root of a mounted file system (on Windows, of a
// volume) rather than a folder inside the file system around it. A card
// picked from the drive list whose folder is no longer a mount point has
// been unmounted: the empty folder left behind is on the computer's own disk,
// and files written there would never reach the card. Empty when the folder
// cannot be examined (missing, no access).
std::optional<bool> IsMountPoint(const std::filesystem::path& folder);

}  // namespace tavolet::platform
