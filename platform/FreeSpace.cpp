#include "platform/FreeSpace.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace tavolet::platform {

#ifdef _WIN32
namespace {

// The root of the volume holding `path` ("E:\", or a mounted folder).
bool VolumeRootOf(const std::filesystem::path& path, wchar_t (&root)[MAX_PATH + 1]) {
    return GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1) != 0;
}

}  // namespace

std::optional<VolumeSpace> FreeSpace(const std::filesystem::path& folder) {
    ULARGE_INTEGER available;
    wchar_t root[MAX_PATH + 1];
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) || !VolumeRootOf(folder, root) ||
        !GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        return std::nullopt;
    }
    return VolumeSpace{available.QuadPart, std::uint64_t{sectorsPerCluster} * bytesPerSector};
}

FolderAccess FolderWriteAccess(const std::filesystem::path& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FolderAccess::Missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FolderAccess::NotAFolder;
    wchar_t root[MAX_PATH + 1];
    DWORD flags = 0;
    if (VolumeRootOf(folder, root) && GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME) != 0) {
        return FolderAccess::ReadOnlyVolume;
    }
    return FolderAccess::Writable;
}

bool IsReadOnlyFile(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}
#else
std::optional<VolumeSpace> FreeSpace(const std::filesystem::path& folder) {
    struct statvfs volume;
    if (::statvfs(folder.c_str(), &volume) != 0) return std::nullopt;
    const std::uint64_t block = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    return VolumeSpace{std::uint64_t{volume.f_bavail} * block, block};
}

FolderAccess FolderWriteAccess(const std::filesystem::path& folder) {
    struct stat entry;
    if (::stat(folder.c_str(), &entry) != 0) return FolderAccess::Missing;
    if (!S_ISDIR(entry.st_mode)) return FolderAccess::NotAFolder;
    struct statvfs volume;
    if (::statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return FolderAccess::ReadOnlyVolume;
    }
    // A new name needs search (X) as well as write rights on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? FolderAccess::Writable : FolderAccess::NoPermission;
}

bool IsReadOnlyFile(const std::filesystem::path&) { return false; }
#endif

}  // namespace tavolet::platform
