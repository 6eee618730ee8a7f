#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavolet::testsupport {

// A fresh empty folder under the system temp folder, removed with its
// content when the object goes. `tag` goes into the folder's name, to tell
// a test's folders apart when one is left behind.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `bytes` as the file `name` in the folder and returns its path;
    // throws when the file cannot be written.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace tavolet::testsupport
