/*
 * Opens picture files and measures and positions them with 64-bit offsets, on Windows and POSIX
 * alike. Opening turns the system's error number into a user reason; the other two functions
 * report failure only through their return value.
 */
#include "imaging/loading/PictureFile.h"

#include "imaging/loading/LoadText.h"

#include <cerrno>
#include <system_error>

namespace tavolet::loading {

FileHandle OpenPictureFile(const std::filesystem::path& path, std::string& reason) {
    // With an error_code the folder check does not throw: a missing path just gives false, and
    // fopen then supplies the cause.
    std::error_code error;
    // fopen happily opens a folder on POSIX; the read would fail later with a
    // less helpful cause.
    if (std::filesystem::is_directory(path, error)) {
        reason = kReasonFolder;
        return nullptr;
    }
    // Cleared so that a failure can't be blamed on an error left by an earlier call.
    errno = 0;
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file) return FileHandle(file);
    const int cause = errno;
    switch (cause) {
    case ENOENT:
    case ENOTDIR: reason = kReasonNotFound; break;
    case EACCES:
    case EPERM: reason = kReasonNoAccess; break;
    default: reason = OpenFailedReason(cause); break;
    }
    return nullptr;
}

// Measures by seeking to the end and back, so a reader halfway through the file keeps its place.
std::int64_t OpenFileSize(std::FILE* file) {
#ifdef _WIN32
    const std::int64_t here = _ftelli64(file);
    if (here < 0 || _fseeki64(file, 0, SEEK_END) != 0) return -1;
    const std::int64_t size = _ftelli64(file);
    if (_fseeki64(file, here, SEEK_SET) != 0) return -1;
#else
    const std::int64_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
    const std::int64_t size = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0) return -1;
#endif
    return size;
}

bool SeekTo(std::FILE* file, std::int64_t position) {
#ifdef _WIN32
    return _fseeki64(file, position, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

}  // namespace tavolet::loading
