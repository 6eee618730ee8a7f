#include "output/Backup.h"

#include "output/CardFileCheck.h"
#include "output/CardPlan.h"
#include "output/OutputFile.h"
#include "output/Sha256.h"
#include "platform/UserFolders.h"
#include "text/NameText.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <system_error>

namespace tavolet {

namespace {

namespace fs = std::filesystem;

inline constexpr const char* kTextBackupFailed =
    TAVOLET_TR_NOOP("core", "Прежняя заставка с карты не сохранена, поэтому на карту ничего не записано.\n%1");
inline constexpr const char* kTextBackupNoFolder =
    TAVOLET_TR_NOOP("core", "Не найдена папка для копий: не задана домашняя папка пользователя");
inline constexpr const char* kTextBackupCannotCreate = TAVOLET_TR_NOOP("core", "Не удалось создать папку %1");
inline constexpr const char* kTextBackupCannotWrite =
    TAVOLET_TR_NOOP("core", "Не удалось записать %1: нет места на диске или нет прав на запись");
inline constexpr const char* kTextBackupMade = TAVOLET_TR_NOOP("core", "Прежняя заставка сохранена в папке:\n%1");
inline constexpr const char* kTextBackupKept =
    TAVOLET_TR_NOOP("core", "Прежняя заставка уже была сохранена в папке:\n%1");

inline constexpr const char* kTextBackupStrangeFile =
    TAVOLET_TR_NOOP("core", "backup.ini называет файл %1, которого не бывает на карте");

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A line of backup.ini holds no line break: a path that has one is kept with
// '?' instead.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
    return text;
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "";
    if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

// "2027-01-03_05-51-05_My-reader-6": date, time and the model's name in
// characters every file system takes.
std::string FolderName(const std::string& date, const std::string& modelLine) {
    std::string name;
    for (const char c : date) name += c == ' ' ? '_' : c == ':' ? '-' : c;
    std::string model;
    for (const char c : modelLine.substr(0, modelLine.find(':'))) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            model += c;
        } else if (!model.empty() && model.back() != '-') {
            model += '-';
        }
    }
    while (!model.empty() && model.back() == '-') model.pop_back();
    constexpr std::size_t kMaxModelPart = 40;
    model.resize(std::min(model.size(), kMaxModelPart));
    return model.empty() ? name : name + "_" + model;
}

// A folder name not taken yet: the plain one, else with _2, _3, ...
fs::path NewFolder(const fs::path& root, const std::string& name) {
    std::error_code error;
    fs::path folder = root / name;
    for (int n = 2; fs::exists(folder, error); ++n) folder = root / (name + "_" + std::to_string(n));
    return folder;
}

struct CopiedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

bool WriteWhole(const fs::path& path, std::span<const std::uint8_t> bytes) {
    OutputFile file;
    if (!file.open(path)) return false;
    const bool wrote = file.write(bytes.data(), bytes.size());
    return file.finish() && wrote;
}

BackupOutcome Failure(std::string reason) {
    BackupOutcome outcome;
    outcome.result = BackupOutcome::Result::Failed;
    outcome.problem = FillText(Translated(kTextBackupFailed), {reason});
    return outcome;
}

// Whether the backup holds exactly these files. Its files are compared with
// them byte for byte, which costs far less than hashing them: a write that
// keeps the card's logo as it was (the usual case) then only reads them.
bool SameAs(const BackupEntry& entry, const std::vector<CopiedFile>& files) {
    if (!entry.problem.empty() || entry.files.size() != files.size()) return false;
    for (const CopiedFile& file : files) {
        const auto kept = std::find_if(entry.files.begin(), entry.files.end(),
                                       [&](const BackupFile& each) { return each.name == file.name; });
        if (kept == entry.files.end() || kept->size != file.bytes.size()) return false;
        const CardFileContent content = ReadCardFile(entry.folder / fs::u8path(kept->name));
        if (!content.ok() || content.bytes != file.bytes) return false;
    }
    return true;
}

BackupFile::State StateOf(const fs::path& folder, const BackupFile& file) {
    if (!IsRegularFile(folder / fs::u8path(file.name))) return BackupFile::State::Missing;
    const CardFileContent content = ReadCardFile(folder / fs::u8path(file.name));
    if (!content.ok() || content.bytes.size() != file.size || Sha256Hex(content.bytes) != file.sha256)
        return BackupFile::State::Changed;
    return BackupFile::State::Whole;
}

}  // namespace

std::filesystem::path UserBackupsFolder() { return platform::BackupsFolder(); }

std::vector<std::string> CardLogoFilesOn(const fs::path& cardRoot) {
    std::vector<std::string> files;
    for (const std::vector<std::string>& group : CardLogoFileGroups()) {
        if (std::all_of(group.begin(), group.end(),
                        [&](const std::string& name) { return IsRegularFile(cardRoot / fs::u8path(name)); }))
            files.insert(files.end(), group.begin(), group.end());
    }
    return files;
}

BackupOutcome BackUpCardLogo(const fs::path& cardRoot, const BackupRequest& request) {
    std::vector<CopiedFile> files;
    for (const std::string& name : CardLogoFilesOn(cardRoot)) {
        CardFileContent content = ReadCardFile(cardRoot / fs::u8path(name));
        if (!content.ok()) return Failure(content.error);
        files.push_back({name, std::move(content.bytes)});
    }
    if (files.empty()) return {};
    if (request.backupsRoot.empty()) return Failure(Translated(kTextBackupNoFolder));

    const std::optional<BackupEntry> newest = NewestBackup(request.backupsRoot);
    if (newest && SameAs(*newest, files)) {
        BackupOutcome outcome;
        outcome.result = BackupOutcome::Result::AlreadyKept;
        outcome.folder = newest->folder;
        return outcome;
    }

    BackupEntry entry;
    entry.date = request.date.empty() ? LocalTimeNow() : request.date;
    entry.cardRoot = OneLine(PrintablePath(cardRoot));
    entry.volumeLabel = OneLine(request.volumeLabel);
    entry.modelLine = OneLine(request.modelLine);
    const fs::path folder = NewFolder(request.backupsRoot, FolderName(entry.date, entry.modelLine));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return Failure(FillText(Translated(kTextBackupCannotCreate), {PrintablePath(folder)}));

    const auto giveUp = [&](const fs::path& file) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return Failure(FillText(Translated(kTextBackupCannotWrite), {PrintablePath(file)}));
    };
    for (const CopiedFile& file : files) {
        const fs::path path = folder / fs::u8path(file.name);
        fs::create_directories(path.parent_path(), error);
        if (!WriteWhole(path, file.bytes)) return giveUp(path);
        entry.files.push_back({file.name, file.bytes.size(), Sha256Hex(file.bytes), BackupFile::State::Whole});
    }
    // Written last: a folder without it was never finished.
    const fs::path ini = folder / kBackupIniName;
    if (!WriteWhole(ini, AsBytes(BackupIniText(entry)))) return giveUp(ini);

    BackupOutcome outcome;
    outcome.result = BackupOutcome::Result::Made;
    outcome.folder = folder;
    return outcome;
}

std::optional<UserMessage> BackupNote(const BackupOutcome& outcome) {
    using enum BackupOutcome::Result;
    if (outcome.result != Made && outcome.result != AlreadyKept) return std::nullopt;
    return UserMessage{UserMessage::Kind::Info,
                       FillText(Translated(outcome.result == Made ? kTextBackupMade : kTextBackupKept),
                                {PrintablePath(outcome.folder)})};
}

UserMessages WriteWithBackup(const fs::path& cardRoot, const BackupRequest* request,
                             const std::function<bool(const std::string& problem)>& writeAnyway,
                             const std::function<UserMessages()>& write) {
    BackupOutcome backup;
    if (request != nullptr) backup = BackUpCardLogo(cardRoot, *request);
    if (!backup.allowsWrite() && !(writeAnyway && writeAnyway(backup.problem)))
        return {{UserMessage::Kind::Warning, backup.problem}};
    UserMessages messages = write();
    if (!messages.empty()) messages.front() = NamingCard(std::move(messages.front()), cardRoot);
    const std::optional<UserMessage> note = BackupNote(backup);
    if (note && !messages.empty() && messages.front().kind == UserMessage::Kind::Info)
        messages.insert(messages.begin() + 1, *note);
    return messages;
}

bool BackupEntry::damaged() const {
    return !problem.empty() || files.empty() || std::any_of(files.begin(), files.end(), [](const BackupFile& file) {
        return file.state != BackupFile::State::Whole;
    });
}

std::string BackupIniText(const BackupEntry& entry) {
    std::string text = "[backup]\n";
    text += "date=" + entry.date + "\n";
    text += "card=" + entry.cardRoot + "\n";
    text += "label=" + entry.volumeLabel + "\n";
    text += "model=" + entry.modelLine + "\n";
    for (const BackupFile& file : entry.files) {
        text += "\n[" + file.name + "]\n";
        text += "size=" + std::to_string(file.size) + "\n";
        text += "sha256=" + file.sha256 + "\n";
    }
    return text;
}

BackupEntry ParseBackupIni(std::string_view text) {
    BackupEntry entry;
    BackupFile* file = nullptr;
    bool inBackup = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string section(line.substr(1, line.size() - 2));
            inBackup = section == "backup";
            file = nullptr;
            if (!inBackup) {
                entry.files.push_back({section, 0, {}, BackupFile::State::Missing});
                file = &entry.files.back();
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (inBackup) {
            if (key == "date") entry.date = value;
            if (key == "card") entry.cardRoot = value;
            if (key == "label") entry.volumeLabel = value;
            if (key == "model") entry.modelLine = value;
        } else if (file != nullptr) {
            if (key == "sha256") file->sha256 = value;
            if (key == "size") std::from_chars(value.data(), value.data() + value.size(), file->size);
        }
    }
    return entry;
}

namespace {

// A backup as its backup.ini describes it, its files not looked at.
BackupEntry ReadBackupIni(const fs::path& folder) {
    BackupEntry entry;
    const CardFileContent ini = ReadCardFile(folder / kBackupIniName, 1024 * 1024);
    if (ini.ok()) {
        entry = ParseBackupIni(std::string_view(reinterpret_cast<const char*>(ini.bytes.data()), ini.bytes.size()));
        for (const BackupFile& file : entry.files) {
            // Only the card's logo files, so that a restore never writes elsewhere.
            if (!IsCardLogoFile(file.name))
                entry.problem = FillText(Translated(kTextBackupStrangeFile), {PrintableText(file.name)});
        }
    } else {
        entry.problem = ini.error;
    }
    entry.folder = folder;
    return entry;
}

bool Newer(const BackupEntry& a, const BackupEntry& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.folder.filename() > b.folder.filename();
}

// The backup.ini of each folder under `backupsRoot`.
std::vector<BackupEntry> BackupInis(const fs::path& backupsRoot) {
    std::vector<BackupEntry> entries;
    std::error_code error;
    if (backupsRoot.empty() || !fs::is_directory(backupsRoot, error)) return entries;
    for (fs::directory_iterator it(backupsRoot, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) entries.push_back(ReadBackupIni(it->path()));
    }
    return entries;
}

// Each of the entry's files against backup.ini.
void CheckFiles(BackupEntry& entry) {
    for (BackupFile& file : entry.files) {
        if (IsCardLogoFile(file.name)) file.state = StateOf(entry.folder, file);
    }
}

}  // namespace

BackupEntry ReadBackup(const fs::path& folder) {
    BackupEntry entry = ReadBackupIni(folder);
    CheckFiles(entry);
    return entry;
}

std::optional<BackupEntry> NewestBackup(const fs::path& backupsRoot) {
    std::vector<BackupEntry> entries = BackupInis(backupsRoot);
    if (entries.empty()) return std::nullopt;
    return *std::min_element(entries.begin(), entries.end(), Newer);
}

std::vector<BackupEntry> ListBackups(const fs::path& backupsRoot) {
    std::vector<BackupEntry> entries = BackupInis(backupsRoot);
    for (BackupEntry& entry : entries) CheckFiles(entry);
    std::sort(entries.begin(), entries.end(), Newer);
    return entries;
}

}  // namespace tavolet
