#pragma once

#include "text/UserText.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavolet {

// One box the user is to see: the success report or a warning.
struct UserMessage {
    enum class Kind { Info, Warning };
    Kind kind = Kind::Warning;
    std::string text;  // a text id, or a text filled in already
    // The card folder the message is about, named on the line after the text;
    // empty when it is about none.
    std::filesystem::path cardFolder = {};
    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

using UserMessages = std::vector<UserMessage>;

// The line that names a message's card folder.
inline constexpr const char* kTextCardFolder = TAVOLET_TR_NOOP("core", "Папка карты: %1");

// `message` naming `cardRoot` as its card folder when it says what became of
// the card: the success text, or the refusal of a card that cannot be written.
UserMessage NamingCard(UserMessage message, const std::filesystem::path& cardRoot);

// The message as the user reads it: its text in the user's language, then
// the line naming its card folder, if any.
std::string MessageText(const UserMessage& message);

inline constexpr const char* kTextWritten = TAVOLET_TR_NOOP("core", "Файл для прошивки записан");
inline constexpr const char* kTextCreateFailed =
    TAVOLET_TR_NOOP("core", "Ошибка создания файла.\nВозможно, SD-карта защищена от записи");
inline constexpr const char* kTextNoRoom = TAVOLET_TR_NOOP("core", "На карте не хватает места");
inline constexpr const char* kTextPackFailed = TAVOLET_TR_NOOP("core", "Ошибка упаковки изображения");
inline constexpr const char* kTextTooLarge =
    TAVOLET_TR_NOOP("core", "Заставка не помещается в память.\nПопробуйте уменьшить размер изображения");
inline constexpr const char* kTextWriteFailed =
    TAVOLET_TR_NOOP("core", "Ошибка записи файла.\nВозможно, на SD-карте нет места");
// The model's screen gives no framebuffer (size 0 or a depth without a pixel
// layout): nothing is rendered, deleted or written.
inline constexpr const char* kTextNoScreenLayout = TAVOLET_TR_NOOP(
    "core", "Для этой модели нельзя создать заставку:\nневерный размер экрана или число бит на пиксель в devices.ini");
// A buffer could not be taken from the heap; nothing more is written.
inline constexpr const char* kTextOutOfMemory = TAVOLET_TR_NOOP("core", "Недостаточно памяти для создания заставки");
// A file was written and closed without an error, but reading it back from
// the card gave other bytes than were written.
inline constexpr const char* kTextVerifyFailed = TAVOLET_TR_NOOP(
    "core",
    "Проверка записи не прошла: данные на SD-карте отличаются от записанных.\nВозможно, SD-карта неисправна или "
    "поддельная");
// A file was written and closed without an error, but could not be read back
// from the card to check it.
inline constexpr const char* kTextVerifyUnreadable = TAVOLET_TR_NOOP(
    "core",
    "Проверка записи не прошла: записанный файл не читается с SD-карты.\nВозможно, SD-карта извлечена или неисправна");

// A card-file model's logo was written, but an old firmware package is still
// on the card and the reader may install it instead.
inline constexpr const char* kTextOldPackageLeft = TAVOLET_TR_NOOP(
    "core",
    "На карте остался старый файл прошивки ZOVIDERE.PAK.\nКнига может установить его вместо новой заставки: удалите "
    "его с карты");
inline constexpr const char* kTextOldPackageRemoved =
    TAVOLET_TR_NOOP("core", "Старый файл прошивки ZOVIDERE.PAK удалён с карты");
inline constexpr const char* kTextOldPackageNotRemoved = TAVOLET_TR_NOOP(
    "core",
    "Не удалось удалить старый файл прошивки ZOVIDERE.PAK.\nВозможно, SD-карта защищена от записи. Удалите его "
    "вручную, иначе книга может установить его вместо новой заставки");

}  // namespace tavolet
