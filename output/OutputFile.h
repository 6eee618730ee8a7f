#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace tavolet {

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

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

// Test seam. The steps at which a test can make the file layer fail as the
// system would (a card pulled out, full or write-protected).
enum class FileStep { Open, Write, Flush, Close };

// Called at each step with the file's path; returning true makes that step
// fail. An injected open creates nothing; an injected write writes
// nothing; an injected flush or close still does the real work (so nothing
// leaks) but reports failure. Process-wide, not synchronised: for tests only.
using FileFaultHook = std::function<bool(FileStep step, const std::filesystem::path& path)>;

// Installs `hook` (an empty one removes it) and returns the previous hook.
FileFaultHook SetFileFaultHook(FileFaultHook hook);

}  // namespace tavolet
