#include "support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace tavolet::testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& tag) {
    // The counter keeps folders of one process apart even with a weak
    // random_device; the random part keeps parallel test programs apart.
    static std::atomic<int> counter{0};
    std::random_device entropy;
    for (;;) {
        path_ = fs::temp_directory_path() /
                ("tavolet-" + tag + "-" + std::to_string(entropy()) + "-" + std::to_string(counter++));
        if (fs::create_directory(path_)) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempFolder::write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace tavolet::testsupport
