#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// A text's bytes, as a file takes them.
inline std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file on the card written as raw bytes. Every step reports whether it
// worked; nothing counts as written until finish() has flushed, synced and
// closed the file without an error.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // closes a still-open file without looking at the result
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file, or empties it if it exists ("wb").
    bool open(const std::filesystem::path& path);
    bool isOpen() const { return file_ != nullptr; }

    // Writes `size` bytes; true only when all of them were taken.
    bool write(const void* data, std::size_t size);

    // Flushes the library's buffer, asks the system to put the data on the
    // device, and closes. True only when all three worked. The file is
    // closed afterwards in every case.
    bool finish();

    // Closes without checking (a path that already failed).
    void abandon();

    // From the next open() on, keeps a copy of every byte handed to write(),
    // so that the file can be read back and compared after finish().
    void keepCopy() { keepCopy_ = true; }
    std::span<const std::uint8_t> copy() const { return copy_; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::uint64_t offset_ = 0;  // bytes handed to write() since open()
    bool keepCopy_ = false;
    std::vector<std::uint8_t> copy_;
};

// Test seam. The steps at which a test can make the file layer fail as the
// system would (a card pulled out, full or write-protected).
// ReadBack is the reading of a written file for its check (ReadBack.h);
// Rename puts a card file written under its temporary name in the place of
// the final one (CardWriters.cpp), reported with the final name's path.
enum class FileStep { Open, Write, Flush, Close, ReadBack, Rename };

// Called at each step with the file's path; returning true makes that step
// fail. An injected open creates nothing; an injected write writes
// nothing; an injected flush or close still does the real work (so nothing
// leaks) but reports failure; an injected read-back reads nothing (the file
// counts as unreadable); an injected rename moves nothing. Process-wide, not synchronised: for tests only.
using FileFaultHook = std::function<bool(FileStep step, const std::filesystem::path& path)>;

// Installs `hook` (an empty one removes it) and returns the previous hook.
FileFaultHook SetFileFaultHook(FileFaultHook hook);

// Whether the installed fault hook fails `step` for `path` now.
bool FileFaultInjected(FileStep step, const std::filesystem::path& path);

// Test seam for a card that alters data: sees each block on its way to the
// file, `offset` being its place in the file, and may change it. Only the
// copy that goes to the file is changed, never the caller's bytes nor
// OutputFile::copy(). Process-wide, not synchronised: for tests only.
using FileDataHook =
    std::function<void(const std::filesystem::path& path, std::uint64_t offset, std::span<std::uint8_t> data)>;

// Installs `hook` (an empty one removes it) and returns the previous hook.
FileDataHook SetFileDataHook(FileDataHook hook);

}  // namespace tavolet
