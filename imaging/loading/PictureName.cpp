#include "imaging/loading/PictureLoader.h"

#include <cctype>
#include <string>

namespace tavolet {

bool IsBmpName(const std::filesystem::path& path) {
    // The decoder is chosen by the last four characters of the name alone.
    const std::string name = path.filename().string();
    if (name.size() < 4) return false;
    const std::string tail = name.substr(name.size() - 4);
    std::string lower;
    for (char c : tail) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".bmp";
}

}  // namespace tavolet
