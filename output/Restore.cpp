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

CardFileContent Read(const BackupEntry& entry, const char* name) {
    return ReadCardFile(entry.folder / fs::u8path(name));
}

}  // namespace

CardPlan PlanRestore(const BackupEntry& entry) {
    if (entry.damaged()) return RefusedPlan(kTextBackupDamaged);
    // Read whole before anything is written, so that a file gone since the
    // listing stops the restore with the card untouched.
    const bool logoFiles = Holds(entry, kLogoBinShownPath) && Holds(entry, kLogoMd5ShownPath);
    const bool package = Holds(entry, kPackageFileName);
    CardFileContent bin, md5, pak;
    if (logoFiles) {
        bin = Read(entry, kLogoBinShownPath);
        md5 = Read(entry, kLogoMd5ShownPath);
    }
    if (package) pak = Read(entry, kPackageFileName);
    for (const CardFileContent* content : {&bin, &md5, &pak}) {
        if (!content->ok()) return RefusedPlan(content->error);
    }
    // A backup.ini naming logo.bin without logo.md5 (or the other way) has nothing to write.
    if (!logoFiles) return package ? PlanPackageBytes(std::move(pak.bytes)) : CardPlan{};
    CardPlan plan = PlanLogoFileBytes(std::move(bin.bytes), std::move(md5.bytes));
    // A package then on the card is the one restored, not an old one left.
    if (package) AppendPlan(plan, PlanPackageBytes(std::move(pak.bytes)));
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
