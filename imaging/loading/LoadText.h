#pragma once

// User texts of picture loading. The program speaks Russian; a text is the
// reason that follows "Не удалось прочитать файл «...»: ".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavolet::loading {

inline constexpr std::string_view kReasonNotFound = "файл не найден";
inline constexpr std::string_view kReasonNoAccess = "нет доступа к файлу";
inline constexpr std::string_view kReasonFolder = "это папка, а не файл";
inline constexpr std::string_view kReasonReadError = "ошибка чтения с диска";
inline constexpr std::string_view kReasonEmptyFile = "файл пуст";
inline constexpr std::string_view kReasonTruncated = "файл обрывается раньше конца картинки";
inline constexpr std::string_view kReasonNotJpeg = "это не картинка JPEG";
inline constexpr std::string_view kReasonNotBmp = "это не картинка BMP";
inline constexpr std::string_view kReasonDamaged = "данные картинки повреждены";
inline constexpr std::string_view kReasonUnsupportedJpeg = "этот вид JPEG не поддерживается";
inline constexpr std::string_view kReasonUnsupportedBmp = "этот вид BMP не поддерживается";
inline constexpr std::string_view kReasonNoMemory = "не хватает памяти для картинки";
inline constexpr std::string_view kReasonTooManyScans = "в картинке JPEG слишком много проходов";

// "картинка слишком велика: W × H точек (наибольшая — N точек)"
std::string TooBigReason(std::int64_t width, std::int64_t height);
// "в картинке нет ни одной точки (W × H)"
std::string NoPixelsReason(std::int64_t width, std::int64_t height);
// "файл не открывается (код ошибки N)" for causes without a text of their own.
std::string OpenFailedReason(int errorNumber);

// The path as the user gave it, in UTF-8.
std::string PathText(const std::filesystem::path& path);

// "Не удалось прочитать файл «PATH»: REASON"
std::string ReadFailure(const std::filesystem::path& path, std::string_view reason);

}  // namespace tavolet::loading
