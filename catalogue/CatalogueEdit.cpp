#include "catalogue/CatalogueEdit.h"

#include "platform/BoundedRead.h"
#include "platform/FileOps.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <system_error>

namespace tavolet {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFieldHasColon =
    TAVOLET_TR_NOOP("core", "поле %1 (%2) содержит двоеточие, а двоеточие в каталоге разделяет поля");
constexpr const char* kFieldHasLineEnd =
    TAVOLET_TR_NOOP("core", "поле %1 (%2) содержит перевод строки или нулевой байт");
constexpr const char* kLineIsComment =
    TAVOLET_TR_NOOP("core", "имя начинается с # или ;, а такая строка в каталоге — комментарий");
constexpr const char* kLineTooLong =
    TAVOLET_TR_NOOP("core", "строка из %1 байт длиннее, чем каталог читает за раз (%2 вместе с концом строки)");
constexpr const char* kModelNotSaved = TAVOLET_TR_NOOP("core", "Модель \"%1\" не записана:");
constexpr const char* kNoUserCatalogue =
    TAVOLET_TR_NOOP("core", "Некуда записать каталог: не заданы ни XDG_CONFIG_HOME, ни HOME");
constexpr const char* kCatalogueUnreadable = TAVOLET_TR_NOOP("core", "Не могу прочитать %1");
constexpr const char* kCatalogueTooLarge = TAVOLET_TR_NOOP("core", "%1 больше %2 байт: это не каталог моделей");
constexpr const char* kCatalogueNotWritten = TAVOLET_TR_NOOP("core", "Не могу записать %1");
constexpr const char* kFolderNotMade = TAVOLET_TR_NOOP("core", "Не могу создать папку %1");
constexpr const char* kCatalogueIsFull =
    TAVOLET_TR_NOOP("core", "В %1 уже %2 моделей, больше каталог не читает: новая модель не записана");
constexpr const char* kNoSuchModel = TAVOLET_TR_NOOP("core", "В %1 нет модели \"%2\"");
constexpr const char* kCatalogueCopied =
    TAVOLET_TR_NOOP("core", "Каталог %1 скопирован в %2: ваши модели записываются туда");
constexpr const char* kOldCatalogueKept = TAVOLET_TR_NOOP("core", "Прежний %1 сохранён как %2");

// A catalogue is a few hundred lines; anything far larger is something else.
constexpr std::uint64_t kCatalogueReadLimit = 16ull * 1024 * 1024;

// One line of a file as it lies there: its text and its end ("\n", "\r\n",
// or none for a last line without one).
struct FileLine {
    std::size_t start = 0;
    std::string_view text;
    std::string_view end;
    std::size_t next() const { return start + text.size() + end.size(); }
};

std::vector<FileLine> LinesOf(std::string_view content) {
    std::vector<FileLine> lines;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t newline = content.find('\n', start);
        FileLine line;
        line.start = start;
        if (newline == std::string_view::npos) {
            line.text = content.substr(start);
        } else {
            const bool crlf = newline > start && content[newline - 1] == '\r';
            const std::size_t textEnd = crlf ? newline - 1 : newline;
            line.text = content.substr(start, textEnd - start);
            line.end = content.substr(textEnd, newline + 1 - textEnd);
        }
        lines.push_back(line);
        start = line.next();
    }
    return lines;
}

bool SameName(std::string_view a, std::string_view b) { return DisplayNameUtf8(a) == DisplayNameUtf8(b); }

// The first line the reader lists a model named `name` for, and how many
// model lines the file has.
struct ModelLineSearch {
    std::optional<FileLine> line;
    int models = 0;
};

ModelLineSearch FindModelLine(std::string_view content, std::string_view name) {
    ModelLineSearch search;
    for (const FileLine& line : LinesOf(content)) {
        const CatalogueLineCheck check = CheckCatalogueLine(line.text);
        if (!check.model) continue;
        ++search.models;
        if (!search.line && SameName(check.model->name, name)) search.line = line;
    }
    return search;
}

std::string Shown(const fs::path& path) { return PrintablePath(path); }

struct FileContent {
    std::optional<std::string> text;  // none when the file is not there
    std::string error;
};

FileContent ReadCatalogueFile(const fs::path& path) {
    const platform::BoundedRead read = platform::ReadBoundedFile(path, kCatalogueReadLimit);
    switch (read.outcome) {
    case platform::BoundedRead::Outcome::Read: return {std::string(read.bytes.begin(), read.bytes.end()), {}};
    case platform::BoundedRead::Outcome::Missing: return {};
    case platform::BoundedRead::Outcome::TooLarge:
        return {{}, FillText(Translated(kCatalogueTooLarge), {Shown(path), std::to_string(kCatalogueReadLimit)})};
    default: return {{}, FillText(Translated(kCatalogueUnreadable), {Shown(path)})};
    }
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// "devices.ini.old", then "devices.ini.old2" and on: the first name free.
std::optional<fs::path> FreeKeepingName(const fs::path& path) {
    for (int number = 1; number < 1000; ++number) {
        fs::path candidate = path;
        candidate += number == 1 ? std::string(".old") : ".old" + std::to_string(number);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
    return std::nullopt;
}

// The new content of the user's catalogue from its present one, or the
// error; `shown` names the file in the texts.
using CatalogueEdit =
    std::function<std::optional<std::string>(const std::string& content, const std::string& shown, std::string& error)>;

CatalogueChange ChangeUserCatalogue(const CatalogueFiles& files, const CatalogueEdit& edit) {
    CatalogueChange change;
    if (!files.user) {
        change.error = Translated(kNoUserCatalogue);
        return change;
    }
    const fs::path& user = *files.user;
    const bool copy = files.inUse && !SameFile(*files.inUse, user);
    // A user's catalogue that cannot be read is neither edited nor replaced.
    const FileContent present = ReadCatalogueFile(user);
    const FileContent source = copy ? ReadCatalogueFile(*files.inUse) : present;
    for (const FileContent* read : {&present, &source}) {
        if (!read->error.empty()) {
            change.error = read->error;
            return change;
        }
    }
    if (copy && !source.text) {
        change.error = FillText(Translated(kCatalogueUnreadable), {Shown(*files.inUse)});
        return change;
    }
    const std::optional<std::string> edited =
        edit(source.text.value_or(std::string()), Shown(copy ? *files.inUse : user), change.error);
    if (!edited) return change;

    std::error_code error;
    fs::create_directories(user.parent_path(), error);
    if (!fs::is_directory(user.parent_path(), error)) {
        change.error = FillText(Translated(kFolderNotMade), {Shown(user.parent_path())});
        return change;
    }
    // A user's catalogue of its own is not lost to the copy.
    std::optional<fs::path> kept;
    if (copy && present.text && *present.text != *source.text) {
        kept = FreeKeepingName(user);
        if (!kept || !platform::ReplaceFileContent(*kept, BytesOf(*present.text))) {
            change.error = FillText(Translated(kCatalogueNotWritten), {Shown(kept.value_or(user))});
            return change;
        }
    }
    if (!platform::ReplaceFileContent(user, BytesOf(*edited))) {
        if (kept) platform::DeleteFileQuietly(*kept);
        change.error = FillText(Translated(kCatalogueNotWritten), {Shown(user)});
        return change;
    }
    if (copy) change.notes.push_back(FillText(Translated(kCatalogueCopied), {Shown(*files.inUse), Shown(user)}));
    if (kept) change.notes.push_back(FillText(Translated(kOldCatalogueKept), {Shown(user), Shown(*kept)}));
    return change;
}

}  // namespace

ModelFields FieldsOf(const DeviceInfo& device) {
    ModelFields fields;
    fields.name = device.name;
    const auto numbers = CatalogueNumbersOf(device);
    std::transform(numbers.begin(), numbers.end(), fields.numbers.begin(),
                   [](std::int32_t number) { return std::to_string(number); });
    return fields;
}

ModelCheck CheckModelFields(const ModelFields& fields) {
    ModelCheck check;
    std::string line = fields.name;
    for (const std::string& number : fields.numbers) line += ':' + number;
    for (int field = 1; field <= kFieldsPerModel; ++field) {
        const std::string& text = field == 1 ? fields.name : fields.numbers[static_cast<std::size_t>(field - 2)];
        const std::string number = std::to_string(field);
        if (text.find(':') != std::string::npos) {
            check.reasons.push_back(FillText(Translated(kFieldHasColon), {number, CatalogueFieldName(field)}));
        }
        if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
            check.reasons.push_back(FillText(Translated(kFieldHasLineEnd), {number, CatalogueFieldName(field)}));
        }
    }
    if (!check.reasons.empty()) return check;
    CatalogueLineCheck read = CheckCatalogueLine(line);
    if (read.comment) {
        check.reasons.push_back(Translated(kLineIsComment));
        return check;
    }
    // fgets takes at most kLineBufferSize - 1 characters, the line end (two
    // of them for CR LF) included.
    if (line.size() + 2 > static_cast<std::size_t>(kLineBufferSize - 1)) {
        check.reasons.push_back(
            FillText(Translated(kLineTooLong), {std::to_string(line.size()), std::to_string(kLineBufferSize - 1)}));
        return check;
    }
    check.model = std::move(read.model);
    check.reasons = std::move(read.reasons);
    return check;
}

ModelCheck CheckModel(const DeviceInfo& device) {
    ModelCheck check = CheckModelFields(FieldsOf(device));
    if (!check.sound() || device.grays.empty()) return check;
    // The measured grays go with the model, and its line grows by them.
    const std::size_t length = CatalogueLineWithGrays(device).size();
    if (length + 2 > static_cast<std::size_t>(kLineBufferSize - 1)) {
        check.reasons.push_back(
            FillText(Translated(kLineTooLong), {std::to_string(length), std::to_string(kLineBufferSize - 1)}));
        check.model.reset();
        return check;
    }
    check.model->grays = device.grays;
    return check;
}

CatalogueStyle StyleOf(std::string_view content) {
    CatalogueStyle style;
    for (const FileLine& line : LinesOf(content)) {
        if (!line.end.empty()) {
            style.lineEnd = std::string(line.end);
            break;
        }
    }
    style.windows1251 = !IsValidUtf8(content);
    return style;
}

std::string CatalogueLineIn(const DeviceInfo& device, const CatalogueStyle& style) {
    DeviceInfo written = device;
    written.name = DisplayNameUtf8(device.name);
    if (style.windows1251) {
        const std::optional<std::string> bytes = Windows1251Of(written.name);
        if (bytes && DisplayNameUtf8(*bytes) == written.name) written.name = *bytes;
    }
    return CatalogueLineWithGrays(written);
}

std::string WithModelLine(std::string_view content, const DeviceInfo& device, std::string_view replacing) {
    const CatalogueStyle style = StyleOf(content);
    const std::string line = CatalogueLineIn(device, style);
    const ModelLineSearch search = FindModelLine(content, replacing.empty() ? device.name : replacing);
    if (search.line) {
        return std::string(content.substr(0, search.line->start)) + line + std::string(search.line->end) +
               std::string(content.substr(search.line->next()));
    }
    std::string changed(content);
    if (!changed.empty() && changed.back() != '\n') changed += style.lineEnd;
    return changed + line + style.lineEnd;
}

std::optional<std::string> WithoutModelLine(std::string_view content, std::string_view name) {
    const ModelLineSearch search = FindModelLine(content, name);
    if (!search.line) return std::nullopt;
    return std::string(content.substr(0, search.line->start)) + std::string(content.substr(search.line->next()));
}

CatalogueChange SaveModel(const CatalogueFiles& files, const DeviceInfo& device, std::string_view replacing) {
    const ModelCheck check = CheckModel(device);
    if (!check.sound()) {
        CatalogueChange refused;
        refused.error = FillText(Translated(kModelNotSaved), {PrintableText(DisplayNameUtf8(device.name))});
        for (const std::string& reason : check.reasons) refused.error += "\n" + reason;
        return refused;
    }
    return ChangeUserCatalogue(
        files,
        [&](const std::string& content, const std::string& shown, std::string& error) -> std::optional<std::string> {
            const ModelLineSearch search = FindModelLine(content, replacing.empty() ? device.name : replacing);
            if (!search.line && search.models >= kMaxDevices) {
                error = FillText(Translated(kCatalogueIsFull), {shown, std::to_string(kMaxDevices)});
                return std::nullopt;
            }
            return WithModelLine(content, device, replacing);
        });
}

CatalogueChange RemoveModel(const CatalogueFiles& files, std::string_view name) {
    return ChangeUserCatalogue(files, [&](const std::string& content, const std::string& shown, std::string& error) {
        std::optional<std::string> changed = WithoutModelLine(content, name);
        if (!changed) error = FillText(Translated(kNoSuchModel), {shown, PrintableText(DisplayNameUtf8(name))});
        return changed;
    });
}

}  // namespace tavolet
