#pragma once

// User texts of picture loading. The program speaks Russian; a text is the
// reason that follows "Не удалось прочитать файл «...»: ".

#include "text/UserText.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavolet::loading {

inline constexpr std::string_view kReasonNotFound = TAVOLET_TR_NOOP("core", "файл не найден");
inline constexpr std::string_view kReasonNoAccess = TAVOLET_TR_NOOP("core", "нет доступа к файлу");
inline constexpr std::string_view kReasonFolder = TAVOLET_TR_NOOP("core", "это папка, а не файл");
inline constexpr std::string_view kReasonReadError = TAVOLET_TR_NOOP("core", "ошибка чтения с диска");
inline constexpr std::string_view kReasonEmptyFile = TAVOLET_TR_NOOP("core", "файл пуст");
inline constexpr std::string_view kReasonTruncated = TAVOLET_TR_NOOP("core", "файл обрывается раньше конца картинки");
inline constexpr std::string_view kReasonDamaged = TAVOLET_TR_NOOP("core", "данные картинки повреждены");
inline constexpr std::string_view kReasonUnsupportedJpeg = TAVOLET_TR_NOOP("core", "этот вид JPEG не поддерживается");
inline constexpr std::string_view kReasonUnsupportedBmp = TAVOLET_TR_NOOP("core", "этот вид BMP не поддерживается");
inline constexpr std::string_view kReasonNoMemory = TAVOLET_TR_NOOP("core", "не хватает памяти для картинки");
inline constexpr std::string_view kReasonTooManyScans =
    TAVOLET_TR_NOOP("core", "в картинке JPEG слишком много проходов");
inline constexpr std::string_view kReasonSvgExternal =
    TAVOLET_TR_NOOP("core", "картинка SVG ссылается на другие файлы, а они не открываются");
inline constexpr std::string_view kReasonSvgTooDeep =
    TAVOLET_TR_NOOP("core", "в картинке SVG слишком глубоко вложены элементы");
inline constexpr std::string_view kReasonSvgTooComplex =
    TAVOLET_TR_NOOP("core", "в картинке SVG слишком много элементов");
inline constexpr std::string_view kReasonSvgEntities =
    TAVOLET_TR_NOOP("core", "в картинке SVG объявлены сущности XML, а они не открываются");

// "картинка слишком велика: W × H точек (наибольшая — N млн точек, например
// 21 800 × 16 400)"
std::string TooBigReason(std::int64_t width, std::int64_t height);
// "картинка слишком велика: W × H точек, для её чтения нужно около N МБ
// памяти (можно не больше M МБ)", for `bytes` a decoder would need.
std::string TooMuchMemoryReason(std::int64_t width, std::int64_t height, std::int64_t bytes);
// "в картинке нет ни одной точки (W × H)"
std::string NoPixelsReason(std::int64_t width, std::int64_t height);
// "файл не открывается (код ошибки N)" for causes without a text of their own.
std::string OpenFailedReason(int errorNumber);
// "это не картинка. Открываются BMP, JPEG, ... и другие картинки": names the
// kinds that open, never one the file is taken for.
std::string NotPictureReason();
// "картинки NAME не открываются: в Qt нет модуля для них"
std::string KindNotReadableReason(const std::string& kindName);

// The path as the user gave it, in UTF-8.
std::string PathText(const std::filesystem::path& path);

// "Не удалось прочитать файл «PATH»: REASON"
std::string ReadFailure(const std::filesystem::path& path, std::string_view reason);

}  // namespace tavolet::loading
