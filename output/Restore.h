#pragma once

#include "output/Backup.h"
#include "output/CardFileCheck.h"
#include "output/CardPlan.h"
#include "output/UserMessage.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavolet {

// A backup whose files no longer match backup.ini is never written.
inline constexpr const char* kTextBackupDamaged = TAVOLET_TR_NOOP(
    "core", "Эта копия повреждена: её файлы не совпадают с записанными в backup.ini.\nНа карту ничего не записано");

// A backup's files read whole: card-relative name to bytes.
using BackupFileBytes = std::map<std::string, std::vector<std::uint8_t>>;

// The plan that writes the backup's files back onto the card as they are, by
// the card writers' own steps: logo.bin with logo.md5, then ZOVIDERE.PAK. A
// damaged backup, or one whose files cannot be read whole, is refused before
// the card is touched.
CardPlan PlanRestore(const BackupEntry& entry);
// The same for files already read (the page keeps its backups itself);
// other names are passed over.
CardPlan PlanRestoreFiles(BackupFileBytes files);

// PlanRestore, carried out.
UserMessages RestoreBackup(const BackupEntry& entry, const std::filesystem::path& cardRoot);

// The frames of a backup's files, decoded as `inspect --png` decodes them:
// logo.bin's two with the backup's model line (none when it names no
// writable model), the package's screen from its own header.
std::vector<InspectedFrame> BackupFrames(const BackupEntry& entry);

}  // namespace tavolet
