#include "imaging/loading/LoadText.h"

#include "imaging/loading/PictureLoader.h"

namespace tavolet::loading {

std::string TooBigReason(std::int64_t width, std::int64_t height) {
    return "картинка слишком велика: " + std::to_string(width) + " × " + std::to_string(height) +
           " точек (наибольшая — " + std::to_string(kMaxPicturePixels) + " точек)";
}

std::string NoPixelsReason(std::int64_t width, std::int64_t height) {
    return "в картинке нет ни одной точки (" + std::to_string(width) + " × " + std::to_string(height) + ")";
}

std::string OpenFailedReason(int errorNumber) {
    return "файл не открывается (код ошибки " + std::to_string(errorNumber) + ")";
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string ReadFailure(const std::filesystem::path& path, std::string_view reason) {
    std::string text = "Не удалось прочитать файл «";
    text += PathText(path);
    text += "»: ";
    text += reason;
    return text;
}

}  // namespace tavolet::loading
