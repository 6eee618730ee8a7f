#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace tavolet::loading {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for binary reading (wide names on Windows). On failure returns
// null and sets `reason` to a user text.
FileHandle OpenPictureFile(const std::filesystem::path& path, std::string& reason);

// Size in bytes of an open file, or -1 when it cannot be told.
std::int64_t OpenFileSize(std::FILE* file);

// Moves to an absolute byte position; false on failure.
bool SeekTo(std::FILE* file, std::int64_t position);

}  // namespace tavolet::loading
