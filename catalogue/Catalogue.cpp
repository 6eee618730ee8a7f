#include "catalogue/Catalogue.h"

#include "catalogue/MeasuredGrays.h"
#include "text/NameText.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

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

// The one message: a heading, then a line per problem.
constexpr const char* kProblemsHeading = TAVOLET_TR_NOOP("core", "Ошибки в %1:");
constexpr const char* kProblemLine = TAVOLET_TR_NOOP("core", "Строка %1: %2");
constexpr const char* kSkippedLine = TAVOLET_TR_NOOP("core", "Строка %1 пропущена: %2");
constexpr const char* kMoreProblems = TAVOLET_TR_NOOP("core", "…и ещё ошибок: %1");
constexpr const char* kTooFewFields = TAVOLET_TR_NOOP("core", "мало полей (%1 из %2)");
constexpr const char* kNotANumber = TAVOLET_TR_NOOP("core", "поле %1 (%2) — не число: \"%3\"");
constexpr const char* kNoScreenSize =
    TAVOLET_TR_NOOP("core", "размер экрана %1 × %2: ширина и высота должны быть больше нуля");
constexpr const char* kNoPixelLayout =
    TAVOLET_TR_NOOP("core", "глубину %1 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8");
constexpr const char* kNameTaken =
    TAVOLET_TR_NOOP("core", "имя \"%1\" уже есть в строке %2, эта модель названа \"%3\"");
constexpr const char* kNameWithLine = TAVOLET_TR_NOOP("core", "%1 (строка %2)");
// The measured grays: the model is kept, without them.
constexpr const char* kGraysNotTaken = TAVOLET_TR_NOOP("core", "поле 11 (оттенки экрана): %1; модель взята без них");
constexpr const char* kGraysNotANumber = TAVOLET_TR_NOOP("core", "значение %1 — не число: \"%2\"");
constexpr const char* kGraysCount = TAVOLET_TR_NOOP("core", "значений %1, а нужно от 2 до %2");
constexpr const char* kGraysOutOfRange = TAVOLET_TR_NOOP("core", "значение %1 (%2) вне 0–100");
constexpr const char* kGraysEnds = TAVOLET_TR_NOOP("core", "первое значение должно быть 0, последнее 100");
constexpr const char* kGraysDecreasing = TAVOLET_TR_NOOP("core", "значение %1 (%2) меньше предыдущего (%3)");

constexpr const char* kNameFieldName = TAVOLET_TR_NOOP("core", "имя");
// The numeric fields, from the second on.
constexpr const char* kFieldNames[kFieldsPerModel - 1] = {
    TAVOLET_TR_NOOP("core", "ширина"),
    TAVOLET_TR_NOOP("core", "высота"),
    TAVOLET_TR_NOOP("core", "бит на точку"),
    TAVOLET_TR_NOOP("core", "признак пакета"),
    TAVOLET_TR_NOOP("core", "наибольший размер пакета"),
    TAVOLET_TR_NOOP("core", "сообщение слева"),
    TAVOLET_TR_NOOP("core", "сообщение сверху"),
    TAVOLET_TR_NOOP("core", "ширина сообщения"),
    TAVOLET_TR_NOOP("core", "высота сообщения"),
};

// A box taller than the screen helps nobody: the rest is only counted.
constexpr int kMaxListedProblems = 20;

// A field as quoted in a reason: UTF-8, without the line end, not too long.
std::string QuotedField(std::string_view text) {
    while (!text.empty() && IsCSpace(text.back())) text.remove_suffix(1);
    std::string shown = DisplayNameUtf8(text);
    constexpr std::size_t kMaxShown = 40;
    if (shown.size() > kMaxShown) {
        std::size_t cut = kMaxShown;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "…";
    }
    return shown;
}

std::string GraysProblemText(const GraysFieldRead& read, int levels) {
    const std::string value = std::to_string(read.value);
    std::string detail;
    switch (read.problem) {
    case GraysProblem::notANumber:
        detail = FillText(Translated(kGraysNotANumber), {value, QuotedField(read.text)});
        break;
    case GraysProblem::count: detail = FillText(Translated(kGraysCount), {value, std::to_string(levels)}); break;
    case GraysProblem::outOfRange:
        detail = FillText(Translated(kGraysOutOfRange), {value, QuotedField(read.text)});
        break;
    case GraysProblem::ends: detail = Translated(kGraysEnds); break;
    case GraysProblem::decreasing:
        detail = FillText(Translated(kGraysDecreasing), {value, QuotedField(read.text), GraysValueText(read.previous)});
        break;
    case GraysProblem::none: break;
    }
    return FillText(Translated(kGraysNotTaken), {detail});
}

// The field after the tenth that holds the measured grays, when it is there;
// any other field after the tenth is left alone, as it always was.
void ReadGrays(char** fields, int count, DeviceInfo& device, std::vector<std::string>& reasons) {
    if (count <= kFieldsPerModel) return;
    const std::string_view field = fields[kFieldsPerModel];
    if (!field.starts_with(kGraysFieldKey)) return;
    const int levels = 1 << device.bitsPerPixel;
    GraysFieldRead read = ReadGraysField(field.substr(kGraysFieldKey.size()), levels);
    if (read.ok()) {
        device.grays = std::move(read.points);
    } else {
        reasons.push_back(GraysProblemText(read, levels));
    }
}

bool IsComment(const char* line) {
    while (IsCSpace(*line)) ++line;
    return *line == '\0' || *line == '#' || *line == ';';
}

// Fills `device` from a line of `count` ≥ kFieldsPerModel fields. Returns
// false when its screen cannot be made; `reasons` receives what is wrong.
bool ReadModel(char** fields, int count, DeviceInfo& device, std::vector<std::string>& reasons) {
    CatalogueNumber numbers[kFieldsPerModel - 1];
    std::array<std::int32_t, kFieldsPerModel - 1> values{};
    for (int i = 0; i < kFieldsPerModel - 1; ++i) {
        numbers[i] = ReadCatalogueNumber(fields[i + 1]);
        values[static_cast<std::size_t>(i)] = numbers[i].value;
        if (!numbers[i].isNumber) {
            reasons.push_back(FillText(Translated(kNotANumber), {std::to_string(i + 2), Translated(kFieldNames[i]),
                                                                 QuotedField(fields[i + 1])}));
        }
    }
    device = ModelOfNumbers(fields[0], values);
    // A field that is no number was reported already; its 0 needs no second reason.
    const bool badWidth = device.width <= 0 && numbers[0].isNumber;
    const bool badHeight = device.height <= 0 && numbers[1].isNumber;
    if (badWidth || badHeight) {
        reasons.push_back(
            FillText(Translated(kNoScreenSize), {std::to_string(device.width), std::to_string(device.height)}));
    }
    if (!IsWritableDepth(device.bitsPerPixel) && numbers[2].isNumber) {
        reasons.push_back(FillText(Translated(kNoPixelLayout), {std::to_string(device.bitsPerPixel)}));
    }
    const bool made = device.width > 0 && device.height > 0 && IsWritableDepth(device.bitsPerPixel);
    if (made) ReadGrays(fields, count, device, reasons);
    return made;
}

// One line as the reader takes it, split in place: a comment, a line left
// out (too few fields, or a screen that cannot be made) or a model;
// `reasons` receives what is wrong with it.
enum class LineRead { Comment, Skipped, Model };

LineRead ReadLine(char* line, DeviceInfo& device, std::vector<std::string>& reasons) {
    if (IsComment(line)) return LineRead::Comment;
    char* fields[kMaxFields];
    const int count = SplitFields(line, fields, kMaxFields);
    if (count < kFieldsPerModel) {
        reasons.push_back(
            FillText(Translated(kTooFewFields), {std::to_string(count), std::to_string(kFieldsPerModel)}));
        return LineRead::Skipped;
    }
    return ReadModel(fields, count, device, reasons) ? LineRead::Model : LineRead::Skipped;
}

// The problems of the whole file, listed up to kMaxListedProblems.
class ProblemList {
public:
    void Add(int lineNumber, bool skipped, const std::string& reason) {
        if (++count_ > kMaxListedProblems) return;
        text_ += '\n';
        text_ += FillText(Translated(skipped ? kSkippedLine : kProblemLine), {std::to_string(lineNumber), reason});
    }
    // Empty when there is nothing to say.
    std::string Message(const std::string& shownName, int fullAtLine) const {
        std::string message;
        if (count_ > 0) {
            message = CatalogueText(kProblemsHeading, shownName) + text_;
            if (count_ > kMaxListedProblems) {
                message += '\n';
                message += FillText(Translated(kMoreProblems), {std::to_string(count_ - kMaxListedProblems)});
            }
        }
        if (fullAtLine > 0) {
            if (!message.empty()) message += '\n';
            message += CatalogueText(kCatalogueFullWarning, shownName, fullAtLine);
        }
        return message;
    }

private:
    int count_ = 0;
    std::string text_;
};

}  // namespace

std::string CatalogueText(const char* pattern, const std::string& file, int lineNumber) {
    return FillText(Translated(pattern), {file, std::to_string(lineNumber)});
}

std::int32_t ParseCatalogueNumber(const char* text) { return ReadCatalogueNumber(text).value; }

CatalogueNumber ReadCatalogueNumber(const char* text) {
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
    const char* digits = p;
    for (; DigitValue(*p) < base; ++p) {
        magnitude = magnitude * base + DigitValue(*p);
        if (magnitude > limit) {
            overflow = true;
            magnitude = limit;  // keep consuming digits without growing
        }
    }
    std::uint32_t value = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(magnitude);
    if (negative && !overflow) value = 0u - value;
    const bool hadDigits = p != digits;
    while (IsCSpace(*p)) ++p;
    return {static_cast<std::int32_t>(value), hadDigits && *p == '\0'};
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
    int lineNumber = 0;
    int fullAtLine = 0;
    ProblemList problems;
    // Names as shown (the same name in 1251 and in UTF-8 is one) -> their line.
    std::unordered_map<std::string, int> nameLines;
    while (std::fgets(line, sizeof line, file)) {
        ++lineNumber;
        std::vector<std::string> reasons;
        DeviceInfo device;
        const LineRead read = ReadLine(line, device, reasons);
        if (read == LineRead::Comment) continue;
        bool added = read == LineRead::Model;
        if (added && table.size() >= static_cast<std::size_t>(kMaxDevices)) {
            if (fullAtLine == 0) fullAtLine = lineNumber;
            added = false;
        }
        if (added) {
            const std::string shown = DisplayNameUtf8(device.name);
            const auto [first, fresh] = nameLines.try_emplace(shown, lineNumber);
            if (!fresh) {
                const int firstLine = first->second;
                std::string renamed = shown;
                do {
                    renamed = FillText(Translated(kNameWithLine), {renamed, std::to_string(lineNumber)});
                } while (nameLines.contains(renamed));
                nameLines.emplace(renamed, lineNumber);
                reasons.push_back(FillText(Translated(kNameTaken), {shown, std::to_string(firstLine), renamed}));
                device.name = renamed;
            }
            table.push_back(device);
            sink.modelAdded(table.back());
        }
        for (const std::string& reason : reasons) problems.Add(lineNumber, !added, reason);
    }
    const std::string message = problems.Message(shownName, fullAtLine);
    if (!message.empty()) sink.warning(message);
}

std::array<std::int32_t, kFieldsPerModel - 1> CatalogueNumbersOf(const DeviceInfo& device) {
    return {device.width,       device.height,     device.bitsPerPixel, device.packageFlag,  device.maxPackageSize,
            device.messageLeft, device.messageTop, device.messageWidth, device.messageHeight};
}

DeviceInfo ModelOfNumbers(std::string name, const std::array<std::int32_t, kFieldsPerModel - 1>& numbers) {
    DeviceInfo device;
    device.name = std::move(name);
    device.width = numbers[0];
    device.height = numbers[1];
    device.bitsPerPixel = numbers[2];
    device.packageFlag = numbers[3];
    device.maxPackageSize = numbers[4];
    device.kind = KindOfPackageFlag(device.packageFlag);
    device.messageLeft = numbers[5];
    device.messageTop = numbers[6];
    device.messageWidth = numbers[7];
    device.messageHeight = numbers[8];
    return device;
}

std::string CatalogueLineOf(const DeviceInfo& device) {
    std::string line = device.name;
    for (const std::int32_t number : CatalogueNumbersOf(device)) line += ':' + std::to_string(number);
    return line;
}

std::string CatalogueLineWithGrays(const DeviceInfo& device) {
    std::string line = CatalogueLineOf(device);
    if (!device.grays.empty()) line += ':' + GraysFieldText(device.grays);
    return line;
}

CatalogueLineCheck CheckCatalogueLine(std::string_view line) {
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    CatalogueLineCheck check;
    DeviceInfo device;
    const LineRead read = ReadLine(buffer.data(), device, check.reasons);
    check.comment = read == LineRead::Comment;
    if (read == LineRead::Model) check.model = device;
    return check;
}

std::optional<DeviceInfo> ModelOfCatalogueLine(std::string_view line) {
    CatalogueLineCheck check = CheckCatalogueLine(line);
    if (!check.sound()) return std::nullopt;
    return check.model;
}

std::string CatalogueFieldName(int field) {
    if (field == 1) return Translated(kNameFieldName);
    if (field < 2 || field > kFieldsPerModel) return {};
    return Translated(kFieldNames[field - 2]);
}

}  // namespace tavolet
