#include "catalogue/Catalogue.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace tavolet {

int SplitFields(char* line, char** fields, int maxFields) {
    if (maxFields <= 0) return 0;
    int count = 0;
    char* start = line;
    fields[count++] = start;
    while (count < maxFields) {
        char* colon = std::strchr(start, ':');
        if (!colon) break;
        *colon = '\0';
        start = colon + 1;
        fields[count++] = start;
    }
    return count;
}

namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::string CatalogueText(const char* pattern, const std::string& file, int lineNumber) {
    return FillText(Translated(pattern), {file, std::to_string(lineNumber)});
}

std::int32_t ParseCatalogueNumber(const char* text) {
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    const std::uint64_t limit = 0xFFFFFFFFull;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; DigitValue(*p) < base; ++p) {
        magnitude = magnitude * base + DigitValue(*p);
        if (magnitude > limit) {
            overflow = true;
            magnitude = limit;  // keep consuming digits without growing
        }
    }
    std::uint32_t value = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(magnitude);
    if (negative && !overflow) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

bool LoadDeviceCatalogue(const char* path, std::vector<DeviceInfo>& table, CatalogueSink& sink) {
    table.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "r"), &std::fclose);
    if (!file) {
        sink.fatal(CatalogueText(kCatalogueOpenError, path));
        return false;
    }
    ReadDeviceCatalogue(file.get(), table, sink, path);
    return true;
}

void ReadDeviceCatalogue(std::FILE* file, std::vector<DeviceInfo>& table, CatalogueSink& sink,
                         const std::string& shownName) {
    table.clear();
    table.reserve(kMaxDevices);
    char line[kLineBufferSize];
    char* fields[kMaxFields];
    int lineNumber = 0;
    bool fullReported = false;
    while (std::fgets(line, sizeof line, file)) {
        ++lineNumber;
        const int count = SplitFields(line, fields, kMaxFields);
        if (count < kFieldsPerModel) {
            sink.warning(CatalogueText(kCatalogueLineError, shownName, lineNumber));
            continue;
        }
        if (table.size() >= static_cast<std::size_t>(kMaxDevices)) {
            if (!fullReported) sink.warning(CatalogueText(kCatalogueFullWarning, shownName, lineNumber));
            fullReported = true;
            continue;
        }
        DeviceInfo device;
        device.name = fields[0];
        device.width = ParseCatalogueNumber(fields[1]);
        device.height = ParseCatalogueNumber(fields[2]);
        device.bitsPerPixel = ParseCatalogueNumber(fields[3]);
        device.packageFlag = ParseCatalogueNumber(fields[4]);
        device.maxPackageSize = ParseCatalogueNumber(fields[5]);
        device.kind = KindOfPackageFlag(device.packageFlag);
        device.messageLeft = ParseCatalogueNumber(fields[6]);
        device.messageTop = ParseCatalogueNumber(fields[7]);
        device.messageWidth = ParseCatalogueNumber(fields[8]);
        device.messageHeight = ParseCatalogueNumber(fields[9]);
        table.push_back(device);
        sink.modelAdded(table.back());
    }
}

}  // namespace tavolet
