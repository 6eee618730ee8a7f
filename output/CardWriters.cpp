#include "output/CardWriters.h"

#include "imaging/Framebuffer.h"
#include "imaging/WorkerThread.h"
#include "output/CardPaths.h"
#include "output/Md5.h"
#include "output/OutputFile.h"
#include "output/Package.h"
#include "output/ReadBack.h"
#include "platform/FileOps.h"

#include <future>
#include <new>
#include <optional>
#include <system_error>
#include <span>
#include <vector>

namespace tavolet {
namespace {

namespace fs = std::filesystem;

UserMessage Info(const char* text) { return {UserMessage::Kind::Info, text}; }
UserMessage Warning(const char* text) { return {UserMessage::Kind::Warning, text}; }
UserMessage Warning(std::string text) { return {UserMessage::Kind::Warning, std::move(text)}; }

// A frame size the writers can work with: positive, not larger than any
// real screen, and for a model whose depth has a pixel layout.
bool HasScreenLayout(const DeviceInfo& device, std::int32_t frameSize) {
    return frameSize > 0 && frameSize <= kMaxFramebufferBytes && FramebufferSize(device).has_value();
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

// What became of one card file under its temporary name.
struct FileOutcome {
    bool written = false;              // every byte written, flushed, synced, closed
    std::optional<UserMessage> check;  // the read-back's warning, if any
};

// Moves the written temporary file over its final name, or removes it when
// the move fails.
bool MoveIntoPlace(const fs::path& temporary, const fs::path& finalPath) {
    bool moved = false;
    if (!FileFaultInjected(FileStep::Rename, finalPath)) moved = platform::MoveOver(temporary, finalPath);
    if (!moved) platform::DeleteFileQuietly(temporary);
    return moved;
}

// MoveIntoPlace, then the folder is synced either way.
bool PlaceFile(const fs::path& temporary, const fs::path& finalPath) {
    const bool moved = MoveIntoPlace(temporary, finalPath);
    platform::SyncFolder(finalPath.parent_path());
    return moved;
}

// Finishes a file opened under its temporary name and reads it back; an
// unfinished one is removed and never takes the final name.
FileOutcome FinishAndCheck(OutputFile& file, bool wroteAll, const fs::path& temporary,
                           std::span<const std::uint8_t> bytes) {
    FileOutcome outcome;
    const bool finished = file.finish();
    outcome.written = wroteAll && finished;
    if (!outcome.written) {
        platform::DeleteFileQuietly(temporary);
        return outcome;
    }
    outcome.check = CheckOnCard(temporary, bytes);
    return outcome;
}

// Writes `bytes` under `temporary`, syncs and reads it back; the warning
// that stops the write, if any. A file that fails any step is removed.
std::optional<UserMessage> StageFile(const fs::path& temporary, std::span<const std::uint8_t> bytes) {
    OutputFile file;
    if (!file.open(temporary)) return Warning(kTextCreateFailed);
    const bool wroteAll = file.write(bytes.data(), bytes.size());
    const FileOutcome done = FinishAndCheck(file, wroteAll, temporary, bytes);
    if (!done.written) return Warning(kTextNoRoom);
    if (done.check) platform::DeleteFileQuietly(temporary);
    return done.check;
}

// StageFile of `bytes` while their digest is taken on this thread: the
// write, the sync and the read-back wait on the card, the digest on the
// processor. Without a second thread one follows the other.
std::optional<UserMessage> StageWhileHashing(const fs::path& temporary, std::span<const std::uint8_t> bytes,
                                             std::string& digest) {
    std::future<std::optional<UserMessage>> staged;
    if (kWorkerThreads) {
        try {
            staged = std::async(std::launch::async, [&temporary, bytes, parent = CurrentProcessor()] {
                MoveOffProcessor(parent);
                return StageFile(temporary, bytes);
            });
        } catch (const std::system_error&) {
            // No thread to be had: staged after the digest.
        }
    }
    digest = Md5Hex(bytes.data(), bytes.size());
    return staged.valid() ? staged.get() : StageFile(temporary, bytes);
}

// logo.md5's bytes as given (a restored backup), or none: then the MD5 of
// logo.bin, taken while logo.bin is written.
UserMessages PlaceLogoFiles(const fs::path& cardRoot, std::span<const std::uint8_t> logo,
                            std::optional<std::span<const std::uint8_t>> givenDigest);

UserMessages WriteLogoFiles(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                            const LogoJob& startup, const LogoJob& shutdown) {
    const std::size_t slotSize = static_cast<std::size_t>(frameSize);
    std::vector<std::uint8_t> logo(2 * slotSize, 0xFF);
    const std::span<std::uint8_t> frames(logo);
    {
        Bitmap scratch;
        RenderJob(startup, device, frames.first(slotSize), scratch);
        RenderJob(shutdown, device, frames.subspan(slotSize), scratch);
    }
    return PlaceLogoFiles(cardRoot, logo, std::nullopt);
}

// Stages both card logo files and moves them into place.
UserMessages PlaceLogoFiles(const fs::path& cardRoot, std::span<const std::uint8_t> logo,
                            std::optional<std::span<const std::uint8_t>> givenDigest) {
    const fs::path folder = CardLogoFolder(cardRoot);
    const fs::path binPath = CardLogoBinPath(cardRoot);
    const fs::path md5Path = CardLogoMd5Path(cardRoot);
    const fs::path binTemporary = CardTemporaryPath(binPath);
    const fs::path md5Temporary = CardTemporaryPath(md5Path);
    platform::CreateFolder(folder.parent_path());
    platform::CreateFolder(folder);
    // Left by a run that was interrupted.
    platform::DeleteFileQuietly(binTemporary);
    platform::DeleteFileQuietly(md5Temporary);

    // The reader takes logo.bin only with a matching logo.md5, so neither
    // file replaces the old one until both new ones are whole on the card:
    // a full, protected or faulty card keeps its old logo untouched.
    std::string digest;
    const std::optional<UserMessage> staged =
        givenDigest ? StageFile(binTemporary, logo) : StageWhileHashing(binTemporary, logo, digest);
    if (staged) return {*staged};
    if (const std::optional<UserMessage> problem =
            StageFile(md5Temporary, givenDigest ? *givenDigest : AsBytes(digest))) {
        platform::DeleteFileQuietly(binTemporary);
        return {*problem};
    }
    // Between the two moves the pair does not match (the reader then installs
    // nothing); both moves come before the folder's sync to keep that short.
    const bool binPlaced = MoveIntoPlace(binTemporary, binPath);
    const bool md5Placed = binPlaced ? MoveIntoPlace(md5Temporary, md5Path) : false;
    if (!binPlaced) platform::DeleteFileQuietly(md5Temporary);
    platform::SyncFolder(folder);
    if (!binPlaced || !md5Placed) return {Warning(kTextCreateFailed)};
    if (HasOldPackage(cardRoot)) return {Info(kTextWritten), Info(kTextOldPackageLeft)};
    return {Info(kTextWritten)};
}

UserMessages WritePackageFile(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                              const LogoJob& startup) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(frameSize), 0xFF);
    RenderJob(startup, device, frame);

    const fs::path packagePath = CardPackagePath(cardRoot);
    const fs::path packageTemporary = CardTemporaryPath(packagePath);
    // The list must go before anything else; the old package stays until the
    // new one takes its place.
    platform::DeleteFileQuietly(CardPackageListPath(cardRoot));
    platform::DeleteFileQuietly(packageTemporary);

    OutputFile package;
    package.keepCopy();  // header and filled payload, to compare after the write
    if (!package.open(packageTemporary)) return {Warning(kTextCreateFailed)};
    const std::optional<std::string> problem = BuildPictureResource(
        package, frame.data(), frameSize, device.width, device.height, device.bitsPerPixel, device.maxPackageSize);
    // Closed in every case; an error in the flush or close of a package that
    // was otherwise written means the card does not hold it.
    const FileOutcome done = FinishAndCheck(package, !problem, packageTemporary, package.copy());
    if (problem) return {Warning(*problem)};
    if (!done.written) return {Warning(kTextWriteFailed)};
    // A package that failed its check still takes its name: the warning says so.
    const bool placed = PlaceFile(packageTemporary, packagePath);
    if (done.check) return {*done.check};
    if (!placed) return {Warning(kTextCreateFailed)};
    return {Info(kTextWritten)};
}

}  // namespace

UserMessages WriteCardLogoFiles(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                const LogoJob& startup, const LogoJob& shutdown) {
    if (!HasScreenLayout(device, frameSize)) return {Warning(kTextNoScreenLayout)};
    try {
        return WriteLogoFiles(cardRoot, device, frameSize, startup, shutdown);
    } catch (const std::bad_alloc&) {
        return {Warning(kTextOutOfMemory)};
    }
}

UserMessages WriteFirmwarePackageToCard(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                                        const LogoJob& startup) {
    if (!HasScreenLayout(device, frameSize)) return {Warning(kTextNoScreenLayout)};
    try {
        return WritePackageFile(cardRoot, device, frameSize, startup);
    } catch (const std::bad_alloc&) {
        return {Warning(kTextOutOfMemory)};
    }
}

UserMessages WriteCardLogoBytes(const fs::path& cardRoot, std::span<const std::uint8_t> logoBin,
                                std::span<const std::uint8_t> logoMd5) {
    return PlaceLogoFiles(cardRoot, logoBin, logoMd5);
}

UserMessages WritePackageBytes(const fs::path& cardRoot, std::span<const std::uint8_t> package) {
    const fs::path packagePath = CardPackagePath(cardRoot);
    const fs::path packageTemporary = CardTemporaryPath(packagePath);
    platform::DeleteFileQuietly(CardPackageListPath(cardRoot));
    platform::DeleteFileQuietly(packageTemporary);
    if (const std::optional<UserMessage> problem = StageFile(packageTemporary, package)) return {*problem};
    if (!PlaceFile(packageTemporary, packagePath)) return {Warning(kTextCreateFailed)};
    return {Info(kTextWritten)};
}

bool HasOldPackage(const fs::path& cardRoot) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(CardPackagePath(cardRoot), error);
    return fs::exists(status) && !fs::is_directory(status);
}

UserMessages RemoveOldPackage(const fs::path& cardRoot) {
    const fs::path list = CardPackageListPath(cardRoot);
    const fs::path package = CardPackagePath(cardRoot);
    std::error_code error;
    const bool hadList = fs::exists(fs::symlink_status(list, error));
    if (!hadList && !HasOldPackage(cardRoot)) return {};
    // The list first: without its package it would point the reader at nothing.
    bool removed = true;
    for (const fs::path& file : {list, package}) {
        fs::remove(file, error);
        if (error || fs::exists(fs::symlink_status(file, error))) removed = false;
    }
    platform::SyncFolder(cardRoot);
    return {removed ? Info(kTextOldPackageRemoved) : Warning(kTextOldPackageNotRemoved)};
}

bool CanWriteLogo(const DeviceInfo& device) {
    const std::optional<std::int32_t> frameSize = FramebufferSize(device);
    return frameSize && HasScreenLayout(device, *frameSize);
}

UserMessages WriteLogo(const fs::path& cardRoot, const DeviceInfo& device, std::span<const LogoJob> jobs) {
    const std::optional<std::int32_t> frameSize = FramebufferSize(device);
    if (!frameSize) return {Warning(kTextNoScreenLayout)};
    const LogoJob empty;
    const LogoJob& startup = jobs.size() > 0 ? jobs[0] : empty;
    const LogoJob& shutdown = jobs.size() > 1 ? jobs[1] : empty;
    switch (device.kind) {
    case OutputKind::CardFiles: return WriteCardLogoFiles(cardRoot, device, *frameSize, startup, shutdown);
    case OutputKind::FirmwarePackage: return WriteFirmwarePackageToCard(cardRoot, device, *frameSize, startup);
    }
    return {Warning(kTextNoScreenLayout)};
}

}  // namespace tavolet
