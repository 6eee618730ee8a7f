#pragma once

#include "catalogue/DeviceInfo.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tavolet {

constexpr int kMaxDevices = 256;       // capacity of the device table
constexpr int kMaxFields = 64;         // field starts one line can hold
constexpr int kLineBufferSize = 1024;  // one read takes at most 1023 characters
constexpr int kFieldsPerModel = 10;

inline constexpr const char* kCatalogueFileName = "devices.ini";
inline constexpr const char* kCatalogueOpenError = "Не могу открыть devices.ini";
inline constexpr const char* kCatalogueLineError = "Ошибка в devices.ini, строка %i";
inline constexpr const char* kCatalogueFullWarning =
    "В devices.ini больше 256 моделей.\nСтрока %i и следующие за ней модели пропущены";

// Splits `line` in place at every colon. Stores at most `maxFields` field
// starts; once they are used up the rest of the line stays in the last field.
// Returns the number of fields stored.
int SplitFields(char* line, char** fields, int maxFields = kMaxFields);

// Converts a field as strtoul(text, nullptr, 0) does where `unsigned long` is
// 32 bits wide: a magnitude beyond 32 bits saturates to 0xFFFFFFFF (whatever
// the sign), otherwise a leading '-' negates modulo 2^32. The result is
// reinterpreted as signed. Identical on every platform.
std::int32_t ParseCatalogueNumber(const char* text);

// Receives what loading has to say and the names in list order.
class CatalogueSink {
public:
    virtual ~CatalogueSink() = default;
    virtual void fatal(const std::string& text) = 0;
    virtual void warning(const std::string& text) = 0;
    virtual void modelAdded(const DeviceInfo& device) = 0;
};

// Reads the catalogue at `path` into `table` (cleared first, at most
// kMaxDevices records). Reports a missing file through sink.fatal, each bad
// line through sink.warning, and every accepted record through
// sink.modelAdded in file order. Returns false when the file could not be
// opened.
bool LoadDeviceCatalogue(const char* path, std::vector<DeviceInfo>& table, CatalogueSink& sink);

// The same from a stream already open for reading in text mode.
void ReadDeviceCatalogue(std::FILE* file, std::vector<DeviceInfo>& table, CatalogueSink& sink);

}  // namespace tavolet
