#pragma once

#include "catalogue/DeviceInfo.h"
#include "text/UserText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

constexpr int kMaxDevices = 256;       // capacity of the device table
constexpr int kMaxFields = 64;         // field starts one line can hold
constexpr int kLineBufferSize = 1024;  // one read takes at most 1023 characters
constexpr int kFieldsPerModel = 10;

inline constexpr const char* kCatalogueFileName = "devices.ini";
// The texts name the file actually read (%1), as it was given to the loader:
// "devices.ini" for the current folder's, a full path for the others.
inline constexpr const char* kCatalogueOpenError = TAVOLET_TR_NOOP("core", "Не могу открыть %1");
// No longer reported (the problems go in one message); the translations
// test still reads it.
inline constexpr const char* kCatalogueLineError = TAVOLET_TR_NOOP("core", "Ошибка в %1, строка %2");
inline constexpr const char* kCatalogueFullWarning =
    TAVOLET_TR_NOOP("core", "В %1 больше 256 моделей.\nСтрока %2 и следующие за ней модели пропущены");
// Follows the open error when no place holds the catalogue; the places come
// after it, one per line.
inline constexpr const char* kCatalogueSearchedIn = TAVOLET_TR_NOOP("core", "\nИскал здесь:");

// The translation of `pattern` with %1 replaced by `file` and %2 by
// `lineNumber`.
std::string CatalogueText(const char* pattern, const std::string& file, int lineNumber = 0);

// Splits `line` in place at every colon. Stores at most `maxFields` field
// starts; once they are used up the rest of the line stays in the last field.
// Returns the number of fields stored.
int SplitFields(char* line, char** fields, int maxFields = kMaxFields);

// Converts a field as strtoul(text, nullptr, 0) does where `unsigned long` is
// 32 bits wide: a magnitude beyond 32 bits saturates to 0xFFFFFFFF (whatever
// the sign), otherwise a leading '-' negates modulo 2^32. The result is
// reinterpreted as signed. Identical on every platform.
std::int32_t ParseCatalogueNumber(const char* text);

// A field's value as ParseCatalogueNumber gives it, and whether the field is
// a number: at least one digit strtoul takes, then nothing but blanks.
struct CatalogueNumber {
    std::int32_t value = 0;
    bool isNumber = false;
};
CatalogueNumber ReadCatalogueNumber(const char* text);

// Receives what loading has to say and the names in list order.
class CatalogueSink {
public:
    virtual ~CatalogueSink() = default;
    virtual void fatal(const std::string& text) = 0;
    virtual void warning(const std::string& text) = 0;
    virtual void modelAdded(const DeviceInfo& device) = 0;
};

// Reads the catalogue at `path` into `table` (cleared first, at most
// kMaxDevices records). Blank lines and lines starting with '#' or ';' are
// comments. A line with too few fields or a screen that cannot be made is
// left out; a name already listed gets its line number appended. An
// eleventh field "grays=…" gives the model its measured grays; a bad one is
// reported and the model kept without them; any other field after the tenth
// is ignored. Reports a
// missing file through sink.fatal, every problem of the file in one
// sink.warning after reading, and every accepted record through
// sink.modelAdded in file order; the texts name `path`. Returns false when
// the file could not be opened.
bool LoadDeviceCatalogue(const char* path, std::vector<DeviceInfo>& table, CatalogueSink& sink);

// The same from a stream already open for reading in text mode; `shownName`
// is the file's name in the texts.
void ReadDeviceCatalogue(std::FILE* file, std::vector<DeviceInfo>& table, CatalogueSink& sink,
                         const std::string& shownName = kCatalogueFileName);

// The nine numbers of `device` in the order of a line's fields, width first,
// and the model of a name and such numbers (its kind follows the package
// flag, as when it is read).
std::array<std::int32_t, kFieldsPerModel - 1> CatalogueNumbersOf(const DeviceInfo& device);
DeviceInfo ModelOfNumbers(std::string name, const std::array<std::int32_t, kFieldsPerModel - 1>& numbers);

// The catalogue line of `device`: its name as stored and the nine numbers in
// decimal, colon-separated (the line a backup names its model by, and the one
// the test pattern shows: the same before and after a calibration).
std::string CatalogueLineOf(const DeviceInfo& device);

// The whole line of `device`: CatalogueLineOf, then its measured grays as
// the eleventh field when it has them.
std::string CatalogueLineWithGrays(const DeviceInfo& device);

// What the reader makes of one line of a catalogue: the model it lists for
// it, if any, and what it reports about it, in its own words.
struct CatalogueLineCheck {
    std::optional<DeviceInfo> model;
    std::vector<std::string> reasons;
    bool comment = false;  // blank, or '#' or ';' first: not a model line
    bool sound() const { return model && reasons.empty(); }
};
CatalogueLineCheck CheckCatalogueLine(std::string_view line);

// The model of one catalogue line, as the catalogue reads it; empty when the
// line holds too few fields, a field that is no number or a screen that
// cannot be made.
std::optional<DeviceInfo> ModelOfCatalogueLine(std::string_view line);

// Field `field` (1 = the name, 2 = the width, ... 10) as the reasons name it,
// in the run's language.
std::string CatalogueFieldName(int field);

}  // namespace tavolet
