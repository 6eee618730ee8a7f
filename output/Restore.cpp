#include "output/Restore.h"

#include "catalogue/Catalogue.h"
#include "output/CardPaths.h"
#include "output/CardWriters.h"

#include <algorithm>

namespace tavolet {

namespace {

namespace fs = std::filesystem;

bool Holds(const BackupEntry& entry, const char* name) {
    return std::any_of(entry.files.begin(), entry.files.end(), [&](const BackupFile& f) { return f.name == name; });
}

}  // namespace

CardPlan PlanRestore(const BackupEntry& entry) {
    if (entry.damaged()) return RefusedPlan(kTextBackupDamaged);
    // Read whole before anything is written, so that a file gone since the
    // listing stops the restore with the card untouched.
    BackupFileBytes files;
    for (const BackupFile& file : entry.files) {
        if (!IsCardLogoFile(file.name)) continue;
        CardFileContent content = ReadCardFile(entry.folder / fs::u8path(file.name));
        if (!content.ok()) return RefusedPlan(content.error);
        files[file.name] = std::move(content.bytes);
    }
    return PlanRestoreFiles(std::move(files));
}

CardPlan PlanRestoreFiles(BackupFileBytes files) {
    const auto bin = files.find(kLogoBinShownPath);
    const auto md5 = files.find(kLogoMd5ShownPath);
    const auto pak = files.find(kPackageFileName);
    // A backup naming logo.bin without logo.md5 (or the other way) has nothing to write.
    if (bin == files.end() || md5 == files.end())
        return pak != files.end() ? PlanPackageBytes(std::move(pak->second)) : CardPlan{};
    CardPlan plan = PlanLogoFileBytes(std::move(bin->second), std::move(md5->second));
    // A package then on the card is the one restored, not an old one left.
    if (pak != files.end()) AppendPlan(plan, PlanPackageBytes(std::move(pak->second)));
    return plan;
}

UserMessages RestoreBackup(const BackupEntry& entry, const fs::path& cardRoot) {
    return CarryOutCardPlan(cardRoot, PlanRestore(entry));
}

std::vector<InspectedFrame> BackupFrames(const BackupEntry& entry) {
    std::vector<InspectedFrame> frames;
    const std::optional<DeviceInfo> model = ModelOfCatalogueLine(entry.modelLine);
    if (Holds(entry, kLogoBinShownPath) && model) {
        for (InspectedFrame& frame : InspectCardPath(entry.folder / fs::u8path(kLogoBinShownPath), &*model).frames)
            frames.push_back(std::move(frame));
    }
    if (Holds(entry, kPackageFileName)) {
        for (InspectedFrame& frame : InspectCardPath(entry.folder / kPackageFileName, nullptr).frames)
            frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace tavolet
