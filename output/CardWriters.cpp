#include "output/CardWriters.h"

#include "imaging/WorkerThread.h"
#include "output/CardPaths.h"
#include "output/Md5.h"
#include "output/OutputFile.h"
#include "output/ReadBack.h"
#include "platform/FileOps.h"

#include <future>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <system_error>
#include <vector>

namespace tavolet {
namespace {

namespace fs = std::filesystem;

UserMessage Info(const char* text) { return {UserMessage::Kind::Info, text}; }
UserMessage Warning(std::string text) { return {UserMessage::Kind::Warning, std::move(text)}; }

// A card file there, not a folder.
bool IsFileThere(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return fs::exists(status) && !fs::is_directory(status);
}

// Reads a finished file back from the card; the warning to show when it does
// not hold `written`.
std::optional<UserMessage> CheckOnCard(const fs::path& path, std::span<const std::uint8_t> written) {
    switch (ReadBackAndCompare(path, written)) {
    case ReadBackResult::Same: return std::nullopt;
    case ReadBackResult::Different: return Warning(kTextVerifyFailed);
    case ReadBackResult::Unreadable: break;
    }
    return Warning(kTextVerifyUnreadable);
}

// Moves the written temporary file over its final name, or removes it when
// the move fails.
bool MoveIntoPlace(const fs::path& temporary, const fs::path& finalPath) {
    bool moved = false;
    if (!FileFaultInjected(FileStep::Rename, finalPath)) moved = platform::MoveOver(temporary, finalPath);
    if (!moved) platform::DeleteFileQuietly(temporary);
    return moved;
}

// The writes a file goes to the card in.
std::vector<std::span<const std::uint8_t>> WritesOf(const CardPlanFile& file) {
    const std::span<const std::uint8_t> bytes(file.bytes);
    if (file.headerBytes == 0 || file.headerBytes >= bytes.size()) return {bytes};
    return {bytes.first(file.headerBytes), bytes.subspan(file.headerBytes)};
}

// Writes `file` under `temporary`, flushed, synced and closed; the warning
// that stops the write, if any. A file that could not be written whole is
// removed.
std::optional<UserMessage> Stage(const fs::path& temporary, const CardPlanFile& file) {
    OutputFile out;
    if (!out.open(temporary)) return Warning(kTextCreateFailed);
    bool wroteAll = true;
    for (const std::span<const std::uint8_t> part : WritesOf(file)) {
        if (!out.write(part.data(), part.size())) {
            wroteAll = false;
            break;
        }
    }
    // Closed in every case; a flush or close that fails means the card does not hold it.
    const bool finished = out.finish();
    if (wroteAll && finished) return std::nullopt;
    platform::DeleteFileQuietly(temporary);
    return Warning(file.writeFailure);
}

// Stage and the read-back after it; a file that fails either is removed.
std::optional<UserMessage> StageAndCheck(const fs::path& temporary, const CardPlanFile& file) {
    if (std::optional<UserMessage> problem = Stage(temporary, file)) return problem;
    std::optional<UserMessage> check = CheckOnCard(temporary, file.bytes);
    if (check) platform::DeleteFileQuietly(temporary);
    return check;
}

// StageAndCheck of `file` while `digest` takes its MD5 on this thread: the
// write, the sync and the read-back wait on the card, the digest on the
// processor. Without a second thread one follows the other.
std::optional<UserMessage> StageWhileHashing(const fs::path& temporary, const CardPlanFile& file,
                                             CardPlanFile& digest) {
    std::future<std::optional<UserMessage>> staged;
    if (kWorkerThreads) {
        try {
            staged = std::async(std::launch::async, [&temporary, &file, parent = CurrentProcessor()] {
                MoveOffProcessor(parent);
                return StageAndCheck(temporary, file);
            });
        } catch (const std::system_error&) {
            // No thread to be had: staged after the digest.
        }
    }
    const std::string hex = Md5Hex(file.bytes.data(), file.bytes.size());
    digest.bytes.assign(hex.begin(), hex.end());
    return staged.valid() ? staged.get() : StageAndCheck(temporary, file);
}

// The file whose digest is left to be taken from `file`, if any.
std::optional<std::size_t> PendingDigestOf(const CardPlan& plan, std::size_t file) {
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        if (plan.files[i].digestOf == file && plan.files[i].bytes.empty()) return i;
    }
    return std::nullopt;
}

// One run of a plan on one card.
class PlanRun {
public:
    PlanRun(const fs::path& cardRoot, CardPlan plan) : cardRoot_(cardRoot), plan_(std::move(plan)) {}

    UserMessages Run() {
        const std::vector<CardStep>& steps = plan_.steps;
        if (steps.empty()) return {};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const bool hashing = StagesWhileHashing(i);
            if (std::optional<UserMessage> problem = hashing ? StageHashing(steps[i]) : Carry(steps[i], i))
                return GiveUp(*problem);
            if (hashing) ++i;  // its check is done
        }
        if (toldLater_) return {*toldLater_};
        UserMessages messages{Info(kTextWritten)};
        const std::vector<std::string>& left = plan_.removableOnRequest;
        if (!left.empty() && IsFileThere(At(left.back()))) messages.push_back(Info(kTextOldPackageLeft));
        return messages;
    }

private:
    fs::path At(const std::string& relative) const { return cardRoot_ / fs::u8path(relative); }

    // A stage whose file's digest is still to be taken, and the check after
    // it, run while the digest is taken.
    bool StagesWhileHashing(std::size_t index) const {
        const std::vector<CardStep>& steps = plan_.steps;
        if (steps[index].action != CardAction::Stage || index + 1 == steps.size()) return false;
        const CardStep& next = steps[index + 1];
        return next.action == CardAction::Verify && next.file == steps[index].file &&
               PendingDigestOf(plan_, steps[index].file).has_value();
    }

    std::optional<UserMessage> StageHashing(const CardStep& step) {
        const CardPlanFile& file = plan_.files[step.file];
        if (std::optional<UserMessage> problem =
                StageWhileHashing(At(step.temporary), file, plan_.files[*PendingDigestOf(plan_, step.file)]))
            return problem;
        staged_.push_back(At(step.temporary));
        return std::nullopt;
    }

    std::optional<UserMessage> Carry(const CardStep& step, std::size_t index) {
        switch (step.action) {
        case CardAction::MakeFolder: platform::CreateFolder(At(step.path)); return std::nullopt;
        case CardAction::Remove: platform::DeleteFileQuietly(At(step.path)); return std::nullopt;
        case CardAction::Stage: {
            // A digest not taken while its file was written is taken now.
            if (plan_.files[step.file].digestOf) TakeDigests(plan_);
            if (std::optional<UserMessage> problem = Stage(At(step.temporary), plan_.files[step.file])) return problem;
            staged_.push_back(At(step.temporary));
            return std::nullopt;
        }
        case CardAction::Verify: {
            std::optional<UserMessage> check = CheckOnCard(At(step.temporary), plan_.files[step.file].bytes);
            if (check && step.replaceAnyway) {
                toldLater_ = std::move(check);
                return std::nullopt;
            }
            return check;
        }
        case CardAction::Replace: return Replace(step, index);
        case CardAction::Refuse: return Warning(step.refusal);
        }
        return std::nullopt;
    }

    // The folders that took a name are synced after the last of the replaces
    // that follow one another, so that the pair's mismatch between them stays short.
    std::optional<UserMessage> Replace(const CardStep& step, std::size_t index) {
        const fs::path temporary = At(step.temporary);
        const fs::path finalPath = At(step.path);
        std::erase(staged_, temporary);
        const bool moved = MoveIntoPlace(temporary, finalPath);
        toSync_.insert(finalPath.parent_path());
        const std::vector<CardStep>& steps = plan_.steps;
        const bool lastOfThem = index + 1 == steps.size() || steps[index + 1].action != CardAction::Replace;
        if (moved && !lastOfThem) return std::nullopt;
        for (const fs::path& folder : toSync_) platform::SyncFolder(folder);
        toSync_.clear();
        if (moved) return std::nullopt;
        return toldLater_.value_or(Warning(kTextCreateFailed));
    }

    UserMessages GiveUp(UserMessage problem) {
        for (const fs::path& temporary : staged_) platform::DeleteFileQuietly(temporary);
        return {std::move(problem)};
    }

    const fs::path& cardRoot_;
    CardPlan plan_;
    std::vector<fs::path> staged_;  // written under their temporary names, not yet in place
    std::set<fs::path> toSync_;
    std::optional<UserMessage> toldLater_;  // a failed check told after the replace
};

}  // namespace

UserMessages CarryOutCardPlan(const fs::path& cardRoot, CardPlan plan) {
    try {
        return PlanRun(cardRoot, std::move(plan)).Run();
    } catch (const std::bad_alloc&) {
        return {Warning(kTextOutOfMemory)};
    }
}

UserMessages WriteCardLogoFiles(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown) {
    return CarryOutCardPlan(cardRoot, PlanCardLogoFiles(device, frameSize, startup, shutdown));
}

UserMessages WriteFirmwarePackageToCard(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                        const LogoJob& startup) {
    return CarryOutCardPlan(cardRoot, PlanPackage(device, frameSize, startup));
}

UserMessages WriteLogo(const fs::path& cardRoot, const DeviceInfo& device, std::span<const LogoJob> jobs) {
    return CarryOutCardPlan(cardRoot, PlanLogoWrite(device, jobs));
}

bool HasOldPackage(const fs::path& cardRoot) { return IsFileThere(CardPackagePath(cardRoot)); }

UserMessages RemoveOldPackage(const fs::path& cardRoot) {
    const std::vector<std::string>& names = OldPackageFiles();
    std::error_code error;
    const bool hadList = fs::exists(fs::symlink_status(cardRoot / fs::u8path(names.front()), error));
    if (!hadList && !HasOldPackage(cardRoot)) return {};
    bool removed = true;
    for (const std::string& name : names) {
        const fs::path file = cardRoot / fs::u8path(name);
        fs::remove(file, error);
        if (error || fs::exists(fs::symlink_status(file, error))) removed = false;
    }
    platform::SyncFolder(cardRoot);
    return {removed ? Info(kTextOldPackageRemoved) : Warning(kTextOldPackageNotRemoved)};
}

}  // namespace tavolet
