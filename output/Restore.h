#pragma once

#include "output/Backup.h"
#include "output/CardFileCheck.h"
#include "output/UserMessage.h"

#include <filesystem>
#include <vector>

namespace tavolet {

// A backup whose files no longer match backup.ini is never written.
inline constexpr const char* kTextBackupDamaged = TAVOLET_TR_NOOP(
    "core", "Эта копия повреждена: её файлы не совпадают с записанными в backup.ini.\nНа карту ничего не записано");

// Writes the backup's files back onto the card as they are, through the card
// writers' own steps (temporary names, read-back, then the moves): logo.bin
// with logo.md5, then ZOVIDERE.PAK. A damaged backup is refused before the
// card is touched.
UserMessages RestoreBackup(const BackupEntry& entry, const std::filesystem::path& cardRoot);

// The frames of a backup's files, decoded as `inspect --png` decodes them:
// logo.bin's two with the backup's model line (none when it names no
// writable model), the package's screen from its own header.
std::vector<InspectedFrame> BackupFrames(const BackupEntry& entry);

}  // namespace tavolet
