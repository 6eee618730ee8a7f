#include "output/ReadBack.h"

#include "output/OutputFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include <windows.h>

#include <malloc.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavolet {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;
// Uncached reads want the buffer, the count and the offset aligned to the
// device's sector; 4096 covers every sector size cards come with.
constexpr std::size_t kAlignment = 4096;

struct AlignedFree {
    void operator()(std::uint8_t* p) const {
#ifdef _WIN32
        _aligned_free(p);
#else
        std::free(p);
#endif
    }
};
using AlignedBuffer = std::unique_ptr<std::uint8_t, AlignedFree>;

// A chunk no larger than the file needs, rounded up to the alignment.
std::size_t ChunkFor(std::size_t fileSize) {
    const std::size_t wanted = std::clamp<std::size_t>(fileSize, 1, kChunkBytes);
    return (wanted + kAlignment - 1) / kAlignment * kAlignment;
}

AlignedBuffer TakeBuffer(std::size_t size) {
#ifdef _WIN32
    return AlignedBuffer(static_cast<std::uint8_t*>(_aligned_malloc(size, kAlignment)));
#else
    return AlignedBuffer(static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, size)));
#endif
}

// The one buffer every read-back reads into, kept between them: a fresh
// megabyte costs its page faults each time. It only grows, to kChunkBytes.
class SharedChunk {
public:
    // Locks the buffer for the caller and makes it at least `size` bytes;
    // null when it cannot be had.
    std::uint8_t* take(std::unique_lock<std::mutex>& lock, std::size_t size) {
        lock = std::unique_lock<std::mutex>(mutex_);
        if (size > size_ || !buffer_) {
            buffer_ = TakeBuffer(size);
            size_ = buffer_ ? size : 0;
        }
        return buffer_.get();
    }

private:
    std::mutex mutex_;
    AlignedBuffer buffer_;
    std::size_t size_ = 0;
};

SharedChunk& ReadBackChunk() {
    static SharedChunk chunk;
    return chunk;
}

#ifdef _WIN32

class ReadHandle {
public:
    ~ReadHandle() { close(); }
    bool open(const std::filesystem::path& path, bool uncached) {
        close();
        const DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN | (uncached ? FILE_FLAG_NO_BUFFERING : 0);
        handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              flags, nullptr);
        uncached_ = uncached;
        return handle_ != INVALID_HANDLE_VALUE;
    }
    bool uncached() const { return uncached_; }
    bool size(std::uint64_t& bytes) const {
        LARGE_INTEGER value;
        if (GetFileSizeEx(handle_, &value) == 0) return false;
        bytes = static_cast<std::uint64_t>(value.QuadPart);
        return true;
    }
    bool seek(std::uint64_t offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != 0;
    }
    // Bytes read (0 at the end), or -1; `refused` when the uncached read
    // was turned down for its alignment rather than failing.
    long long read(std::uint8_t* buffer, std::size_t count, bool& refused) {
        DWORD got = 0;
        if (ReadFile(handle_, buffer, static_cast<DWORD>(count), &got, nullptr) != 0) return got;
        refused = uncached_ && GetLastError() == ERROR_INVALID_PARAMETER;
        return -1;
    }

private:
    void close() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool uncached_ = false;
};

#else

class ReadHandle {
public:
    ~ReadHandle() { close(); }
    bool open(const std::filesystem::path& path, bool uncached) {
        close();
        int flags = O_RDONLY | O_CLOEXEC;
#ifdef O_DIRECT
        if (uncached) flags |= O_DIRECT;
#else
        uncached = false;
#endif
        fd_ = ::open(path.c_str(), flags);
        uncached_ = uncached;
        if (fd_ < 0) return false;
        // The file was synced, so its cached pages are clean and can be
        // dropped: the reads below then come from the card.
        if (!uncached_) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        return true;
    }
    bool uncached() const { return uncached_; }
    bool size(std::uint64_t& bytes) const {
        struct stat info;
        if (::fstat(fd_, &info) != 0) return false;
        bytes = static_cast<std::uint64_t>(info.st_size);
        return true;
    }
    bool seek(std::uint64_t offset) {
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
    }
    long long read(std::uint8_t* buffer, std::size_t count, bool& refused) {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, count);
            if (got >= 0) return got;
            if (errno == EINTR) continue;
            refused = uncached_ && errno == EINVAL;
            return -1;
        }
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    bool uncached_ = false;
};

#endif

}  // namespace

ReadBackResult ReadBackAndCompare(const std::filesystem::path& path, std::span<const std::uint8_t> expected) {
    if (FileFaultInjected(FileStep::ReadBack, path)) return ReadBackResult::Unreadable;

    ReadHandle file;
    // Some file systems (tmpfs, some network ones) refuse uncached access:
    // the cached read after dropping the pages is the best they offer.
    if (!file.open(path, true) && !file.open(path, false)) return ReadBackResult::Unreadable;
    std::uint64_t size = 0;
    if (!file.size(size)) return ReadBackResult::Unreadable;
    if (size != expected.size()) return ReadBackResult::Different;

    const std::size_t chunk = ChunkFor(expected.size());
    std::unique_lock<std::mutex> held;
    std::uint8_t* const buffer = ReadBackChunk().take(held, chunk);
    if (!buffer) return ReadBackResult::Unreadable;

    std::size_t done = 0;
    while (done < expected.size()) {
        bool refused = false;
        const long long got = file.read(buffer, chunk, refused);
        if (got < 0 && refused) {
            if (!file.open(path, false) || !file.seek(done)) return ReadBackResult::Unreadable;
            continue;
        }
        if (got < 0) return ReadBackResult::Unreadable;
        const auto count = static_cast<std::size_t>(got);
        if (count == 0 || count > expected.size() - done) return ReadBackResult::Different;  // shrank or grew
        if (std::memcmp(buffer, expected.data() + done, count) != 0) return ReadBackResult::Different;
        done += count;
        // An uncached read stops short only at the end; what follows the end
        // is not aligned, so go on through the cache.
        if (file.uncached() && count % kAlignment != 0 && done < expected.size()) {
            if (!file.open(path, false) || !file.seek(done)) return ReadBackResult::Unreadable;
        }
    }
    return ReadBackResult::Same;
}

}  // namespace tavolet
