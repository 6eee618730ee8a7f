#include "output/CardWriters.h"

#include "imaging/Framebuffer.h"
#include "output/CardPaths.h"
#include "output/Md5.h"
#include "output/OutputFile.h"
#include "output/Package.h"
#include "output/ReadBack.h"
#include "platform/FileOps.h"

#include <new>
#include <optional>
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

// Packs one slot into `frame` (already filled with 0xFF). A job without a
// preview bitmap renders into a scratch one, so the framebuffer is the same.
void RenderSlot(const LogoJob& job, const DeviceInfo& device, std::span<std::uint8_t> frame) {
    Bitmap scratch;
    Bitmap& preview = job.preview != nullptr ? *job.preview : scratch;
    RenderLogo(job.settings, job.source, preview, job.place, device, frame);
}

// Writes `bytes` and closes; true only when every byte reached the card.
bool WriteWholeFile(OutputFile& file, const void* bytes, std::size_t size) {
    const bool written = file.write(bytes, size);
    const bool finished = file.finish();
    return written && finished;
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

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

UserMessages WriteLogoFiles(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                            const LogoJob& startup, const LogoJob& shutdown) {
    const std::size_t slotSize = static_cast<std::size_t>(frameSize);
    std::vector<std::uint8_t> logo(2 * slotSize, 0xFF);
    const std::span<std::uint8_t> frames(logo);
    RenderSlot(startup, device, frames.first(slotSize));
    RenderSlot(shutdown, device, frames.subspan(slotSize));

    const fs::path folder = CardLogoFolder(cardRoot);
    const fs::path binPath = CardLogoBinPath(cardRoot);
    const fs::path md5Path = CardLogoMd5Path(cardRoot);
    platform::CreateFolder(folder.parent_path());
    platform::CreateFolder(folder);
    platform::DeleteFileQuietly(binPath);
    platform::DeleteFileQuietly(md5Path);

    OutputFile bin;
    if (!bin.open(binPath)) return {Warning(kTextCreateFailed)};
    const bool binWritten = WriteWholeFile(bin, logo.data(), logo.size());

    // The digest file is written even after a short logo.bin, with the digest
    // of the whole buffer, so the reader sees the two do not match.
    UserMessages messages;
    std::optional<UserMessage> binCheck;
    if (!binWritten)
        messages.push_back(Warning(kTextNoRoom));
    else if ((binCheck = CheckOnCard(binPath, logo)))
        messages.push_back(*binCheck);
    OutputFile md5;
    if (!md5.open(md5Path)) {
        messages.push_back(Warning(kTextCreateFailed));
        return messages;
    }
    const std::string digest = Md5Hex(logo.data(), logo.size());
    const bool md5Written = WriteWholeFile(md5, digest.data(), digest.size());
    const std::optional<UserMessage> md5Check = md5Written ? CheckOnCard(md5Path, BytesOf(digest)) : std::nullopt;

    if (binWritten && !binCheck && md5Written && !md5Check)
        messages.push_back(Info(kTextWritten));
    else if (binWritten && !md5Written)
        messages.push_back(Warning(kTextNoRoom));
    else if (md5Check && !binCheck)  // one box about the check is enough
        messages.push_back(*md5Check);
    return messages;
}

UserMessages WritePackageFile(const fs::path& cardRoot, const DeviceInfo& device, std::int32_t frameSize,
                              const LogoJob& startup) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(frameSize), 0xFF);
    RenderSlot(startup, device, frame);

    const fs::path packagePath = CardPackagePath(cardRoot);
    platform::DeleteFileQuietly(CardPackageListPath(cardRoot));
    platform::DeleteFileQuietly(packagePath);

    OutputFile package;
    package.keepCopy();  // header and filled payload, to compare after the write
    if (!package.open(packagePath)) return {Warning(kTextCreateFailed)};
    const std::optional<std::string> problem = BuildPictureResource(
        package, frame.data(), frameSize, device.width, device.height, device.bitsPerPixel, device.maxPackageSize);
    // Closed in every case; an error in the flush or close of a package that
    // was otherwise written means the card does not hold it.
    const bool finished = package.finish();
    if (problem) return {Warning(*problem)};
    if (!finished) return {Warning(kTextWriteFailed)};
    if (const auto check = CheckOnCard(packagePath, package.copy())) return {*check};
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
