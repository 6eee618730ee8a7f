#pragma once

#include <filesystem>

namespace tavolet::platform {

// Folder creation and file deletion on the card. Callers do not look at the
// result: an existing folder or a missing file is the normal case.
bool CreateFolder(const std::filesystem::path& path);
bool DeleteFileQuietly(const std::filesystem::path& path);

}  // namespace tavolet::platform
