#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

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

// Opens `path` for writing raw bytes ("wb"); on Windows by its wide name.
std::FILE* OpenForWriting(const std::filesystem::path& path);

// Asks the system to put what was written to `file` on the device (fsync;
// FlushFileBuffers on Windows). Call after fflush. False when it failed.
bool SyncFile(std::FILE* file);

// The name a file is written under before it takes `finalPath`'s place: the
// same folder, the final name with ".tavolet.tmp" appended.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath);

// Writes `bytes` as the whole file `path` in one step for whoever reads it:
// written under TemporaryPathFor(path), synced, then moved over `path`. On
// failure the temporary file is removed and `path` is left as it was.
bool ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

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
