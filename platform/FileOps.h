#pragma once

#include <filesystem>
#include <optional>

namespace tavolet::platform {

// Folder creation and file deletion on the card. Callers do not look at the
// result: an existing folder or a missing file is the normal case.
bool CreateFolder(const std::filesystem::path& path);
bool DeleteFileQuietly(const std::filesystem::path& path);

// Whether `folder` is the root of a mounted file system (on Windows, of a
// volume) rather than a folder inside the file system around it. A card
// picked from the drive list whose folder is no longer a mount point has
// been unmounted: the empty folder left behind is on the computer's own disk,
// and files written there would never reach the card. Empty when the folder
// cannot be examined (missing, no access).
std::optional<bool> IsMountPoint(const std::filesystem::path& folder);

}  // namespace tavolet::platform
