#pragma once

// The card's old logo kept before anything is written over it: its files
// copied as they are into a folder of their own under the user's backups
// folder, with backup.ini beside them (date, card, model line, each file's
// size and SHA-256).

#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavolet {

inline constexpr const char* kBackupIniName = "backup.ini";

// The user's own backups folder (platform::BackupsFolder): on Windows
// %LOCALAPPDATA%\Tavolet\backups, elsewhere $XDG_DATA_HOME/tavolet/backups.
std::filesystem::path UserBackupsFolder();

// What a backup is told about the write it comes before.
struct BackupRequest {
    std::filesystem::path backupsRoot;  // platform::BackupsFolder(), or a test's
    std::string modelLine;              // the model's catalogue line
    std::string volumeLabel;            // empty when unknown
    std::string date;                   // "YYYY-MM-DD HH:MM:SS"; empty: the local time now
};

struct BackupOutcome {
    enum class Result {
        Made,           // a new folder holds the card's logo
        AlreadyKept,    // the newest backup holds the same bytes
        NothingToKeep,  // the card holds no logo
        Failed,         // nothing may be written: `problem` says why
    };
    Result result = Result::NothingToKeep;
    std::filesystem::path folder;  // Made, AlreadyKept
    std::string problem;           // Failed: the text to show, filled in
    bool allowsWrite() const { return result != Result::Failed; }
};

// The card's logo files a backup copies, card-relative ("jinke/logo/logo.bin"):
// the groups of CardLogoFileGroups whose files are all there (logo.bin with
// logo.md5, and ZOVIDERE.PAK). Empty when the card holds neither logo.
std::vector<std::string> CardLogoFilesOn(const std::filesystem::path& cardRoot);

// Copies the card's logo before a write. A card without a logo, or one whose
// files equal the newest backup's, needs no new folder. A half-made folder
// is removed again.
BackupOutcome BackUpCardLogo(const std::filesystem::path& cardRoot, const BackupRequest& request);

// The info line that names the folder, for after the success text; none when
// nothing was kept.
std::optional<UserMessage> BackupNote(const BackupOutcome& outcome);

// The backup step around a write: BackUpCardLogo (unless `request` is null,
// the user having asked for none), then `write`. A failed backup stops
// there unless `writeAnyway`, given the problem, says yes; the refusal is
// then the one message. The writer's success text, and its refusal of a card
// that cannot be written, name `cardRoot` (UserMessage::cardFolder); the
// note naming the backup's folder follows the success text.
UserMessages WriteWithBackup(const std::filesystem::path& cardRoot, const BackupRequest* request,
                             const std::function<bool(const std::string& problem)>& writeAnyway,
                             const std::function<UserMessages()>& write);

// One file of a backup as backup.ini lists it, and how it is now.
struct BackupFile {
    std::string name;  // card-relative, '/' between folders
    std::uint64_t size = 0;
    std::string sha256;
    enum class State { Whole, Changed, Missing } state = State::Missing;
};

// One backup folder as `backups` lists it.
struct BackupEntry {
    std::filesystem::path folder;
    std::string date;
    std::string cardRoot;
    std::string volumeLabel;
    std::string modelLine;
    std::vector<BackupFile> files;
    std::string problem;  // backup.ini missing or unreadable; then no files
    // Refused for a restore: a file missing or changed, or no backup.ini.
    bool damaged() const;
};

// One backup folder, its files checked against backup.ini.
BackupEntry ReadBackup(const std::filesystem::path& folder);

// The newest backup under `backupsRoot` as its backup.ini describes it (its
// files not checked); none when there is none.
std::optional<BackupEntry> NewestBackup(const std::filesystem::path& backupsRoot);

// The backups under `backupsRoot`, newest first (by date, then folder name).
// Folders without backup.ini are listed as damaged.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsRoot);

// The text of backup.ini for these values and files, and its reading back.
std::string BackupIniText(const BackupEntry& entry);
BackupEntry ParseBackupIni(std::string_view text);

}  // namespace tavolet
