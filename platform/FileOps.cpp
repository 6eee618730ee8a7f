#include "platform/FileOps.h"

#include <cstdio>

#ifdef _WIN32
#include <string>

#include <windows.h>

#include <io.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include "platform/Mounts.h"

#include <fstream>
#include <string>
#endif

namespace tavolet::platform {

bool CreateFolder(const std::filesystem::path& path) {
#ifdef _WIN32
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
#else
    return ::mkdir(path.c_str(), 0777) == 0;
#endif
}

bool DeleteFileQuietly(const std::filesystem::path& path) {
#ifdef _WIN32
    return DeleteFileW(path.c_str()) != 0;
#else
    return ::unlink(path.c_str()) == 0;
#endif
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    // The wide call: the narrow one would read the names in the ANSI code
    // page, which cannot hold every name a card folder may have.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

bool SyncFile(std::FILE* file) {
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath) {
    std::filesystem::path temporary = finalPath;
    temporary += ".tavolet.tmp";
    return temporary;
}

bool ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    std::FILE* file = OpenForWriting(temporary);
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written && SyncFile(file);
    written = std::fclose(file) == 0 && written;
    if (!written || !MoveOver(temporary, path)) {
        DeleteFileQuietly(temporary);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    (void)folder;
    return true;
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    // Some file systems cannot sync a folder and say so; theirs is no failure.
    if (!synced && (errno == EINVAL || errno == EROFS)) synced = true;
    ::close(fd);
    return synced;
#endif
}

namespace {

#ifdef __linux__
// A bind mount of a folder of the same file system keeps st_dev; the mount
// table still lists it.
bool ListedAsMountPoint(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    if (error) return false;
    std::ifstream mountInfo("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mountInfo, line)) {
        const auto entry = ParseMountInfoLine(line);
        if (entry && entry->mountPoint == canonical) return true;
    }
    return false;
}
#endif

}  // namespace

std::optional<bool> IsMountPoint(const std::filesystem::path& folder) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
    wchar_t full[MAX_PATH];
    wchar_t volume[MAX_PATH];
    const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH || GetVolumePathNameW(full, volume, MAX_PATH) == 0) return std::nullopt;
    std::wstring folderText(full);
    std::wstring volumeText(volume);
    if (!folderText.empty() && folderText.back() != L'\\') folderText += L'\\';
    if (!volumeText.empty() && volumeText.back() != L'\\') volumeText += L'\\';
    return CompareStringOrdinal(folderText.c_str(), -1, volumeText.c_str(), -1, TRUE) == CSTR_EQUAL;
#else
    struct stat self;
    struct stat parent;
    if (::stat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return std::nullopt;
    if (::stat((folder / "..").c_str(), &parent) != 0) return std::nullopt;
    if (self.st_dev != parent.st_dev) return true;
    if (self.st_ino == parent.st_ino) return true;  // the root folder
#ifdef __linux__
    return ListedAsMountPoint(folder);
#else
    return false;
#endif
#endif
}

}  // namespace tavolet::platform
