#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavolet::platform {

// The room left on the file system that holds a folder, as the calling user
// may use it, and the unit in which files take it: the cluster on FAT.
struct VolumeSpace {
    std::uint64_t availableBytes = 0;
    std::uint64_t blockSize = 0;
};

// statvfs (f_bavail × f_frsize); Windows: GetDiskFreeSpaceExW and the
// volume's cluster size. Empty when the folder cannot be examined.
std::optional<VolumeSpace> FreeSpace(const std::filesystem::path& folder);

// Whether a program could create files in `folder` now, found out without
// creating any.
enum class FolderAccess {
    Writable,
    Missing,
    NotAFolder,
    ReadOnlyVolume,  // mounted read-only, or a write-protected card on Windows
    NoPermission,    // the folder's access rights
};

// POSIX: statvfs's ST_RDONLY, then access(W_OK | X_OK). Windows: the
// folder's attributes and the volume's FILE_READ_ONLY_VOLUME; the system
// ignores the read-only attribute of a folder, and its access lists are not
// read.
FolderAccess FolderWriteAccess(const std::filesystem::path& folder);

// Whether the file exists with Windows' read-only attribute, which makes the
// moves and deletions of the card writers fail there. Always false
// elsewhere: rename(2) and unlink(2) look at the folder's rights only.
bool IsReadOnlyFile(const std::filesystem::path& file);

}  // namespace tavolet::platform
