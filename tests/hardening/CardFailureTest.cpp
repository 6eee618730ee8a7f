// Failing cards for real: read-only and full file systems mounted for the
// test, and a card that goes away before or during the write. Every case
// checks what the user is told, that nothing outside the card changed, and
// that a healthy card is written correctly afterwards in the same process.

#include "hardening/HardeningSupport.h"
#include "imaging/Framebuffer.h"
#include "output/OutputFile.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace tavolet::hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::BytesOf;
using testsupport::FaultPlan;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// A tmpfs of `size` mounted on `folder` (which must exist) for the test.
class MountedCard {
public:
    MountedCard(const fs::path& folder, const std::string& size) : folder_(folder) {
#ifdef __linux__
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0) {
            mounted_ = true;
            return;
        }
        reason_ =
            std::string("cannot mount a tmpfs (") + std::strerror(errno) + "): run as root or under 'unshare -rm'";
#else
        (void)size;
        reason_ = "mounts are only tried on Linux";
#endif
    }
    // A read-only bind mount of `source` on `folder`.
    struct ReadOnlyBind {};
    MountedCard(ReadOnlyBind, const fs::path& source, const fs::path& folder) : folder_(folder) {
#ifdef __linux__
        if (::mount(source.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            reason_ = std::string("cannot bind-mount (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
        if (!remountReadOnly(true))
            reason_ = std::string("cannot make the bind mount read-only (") + std::strerror(errno) + ")";
#else
        (void)source;
        reason_ = "mounts are only tried on Linux";
#endif
    }
    ~MountedCard() { unmount(); }
    MountedCard(const MountedCard&) = delete;
    MountedCard& operator=(const MountedCard&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }

    bool remountReadOnly(bool bind = false) {
#ifdef __linux__
        const unsigned long flags = MS_REMOUNT | MS_RDONLY | (bind ? MS_BIND : 0);
        return ::mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0;
#else
        (void)bind;
        return false;
#endif
    }
    // As a card pulled out: lazily, so files still open stay usable.
    void unmount() {
#ifdef __linux__
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
#endif
        mounted_ = false;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

// Runs `body` once the data hook sees the first block of `fileName`.
class OnFirstBlock {
public:
    OnFirstBlock(std::string fileName, std::function<void()> body) {
        previous_ = SetFileDataHook([this, fileName = std::move(fileName), body = std::move(body)](
                                        const fs::path& path, std::uint64_t offset, std::span<std::uint8_t>) {
            if (!fired_ && offset == 0 && testsupport::CardNameOf(path) == fileName) {
                fired_ = true;
                body();
            }
        });
    }
    ~OnFirstBlock() { SetFileDataHook(std::move(previous_)); }
    bool fired() const { return fired_; }

private:
    FileDataHook previous_;
    bool fired_ = false;
};

void PutOldFiles(const fs::path& card) {
    fs::create_directories(LogoBinOf(card).parent_path());
    WriteFileBytes(LogoBinOf(card), Bytes(1000, 0x12));
    WriteFileBytes(LogoMd5Of(card), BytesOf("0123456789abcdef0123456789abcdef"));
    WriteFileBytes(ListOf(card), BytesOf("old list"));
    WriteFileBytes(PackageOf(card), Bytes(3000, 0x34));
}

UserMessages WriteLogo(const fs::path& card, const DeviceInfo& device, Slot& startup) {
    Slot shutdown;
    return WriteCardLogoFiles(card, device, FramebufferSize(device).value(), startup.job(), shutdown.job());
}

UserMessages WritePackage(const fs::path& card, const DeviceInfo& device, Slot& startup) {
    return WriteFirmwarePackageToCard(card, device, FramebufferSize(device).value(), startup.job());
}

void NoteSeamOnly(const std::string& reason) {
    std::printf("[   NOTE   ] %s; the seam variant of this case runs instead\n", reason.c_str());
}

// ---- a read-only card ----

void ExpectReadOnlyCardRefused(Sandbox& box, const std::string& context) {
    const std::vector<std::string> cardBefore = Snapshot(box.card());
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextCreateFailed}), context + ", logo");
    ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextCreateFailed}),
               context + ", package");
    // Nothing could be deleted either: the old files are still there.
    EXPECT_EQ(Snapshot(box.card()), cardBefore) << context;
    EXPECT_EQ(ReadFileBytes(PackageOf(box.card())), Bytes(3000, 0x34)) << context;
    box.expectUntouched(context);
    ExpectHealthyCardStillWorks(context);
}

TEST(ReadOnlyCard, TmpfsRemountedReadOnly) {
    Sandbox box;
    MountedCard card(box.card(), "64k");
    if (!card.mounted()) {
        NoteSeamOnly(card.reason());
        GTEST_SKIP() << card.reason();
    }
    PutOldFiles(box.card());
    ASSERT_TRUE(card.remountReadOnly()) << std::strerror(errno);
    box.remember();
    ExpectReadOnlyCardRefused(box, "tmpfs remounted read-only");
}

TEST(ReadOnlyCard, ReadOnlyBindMountOfAFolder) {
    Sandbox box;
    const fs::path source = box.path() / "source";
    fs::create_directory(source);
    PutOldFiles(source);
    MountedCard card(MountedCard::ReadOnlyBind{}, source, box.card());
    if (!card.mounted() || !card.reason().empty()) {
        NoteSeamOnly(card.reason());
        GTEST_SKIP() << card.reason();
    }
    box.remember();  // the source folder is outside the card: it must not change
    ExpectReadOnlyCardRefused(box, "read-only bind mount");
}

TEST(ReadOnlyCard, SeamVariant) {
    // What a write-protected card does to the file layer: creating fails.
    Sandbox box;
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    {
        FaultPlan refused(FileStep::Open, 1);
        ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextCreateFailed}), "seam, logo");
        EXPECT_FALSE(fs::exists(LogoBinOf(box.card())));
    }
    {
        FaultPlan refused(FileStep::Open, 1);
        ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextCreateFailed}),
                   "seam, package");
        EXPECT_FALSE(fs::exists(PackageOf(box.card())));
    }
    box.expectUntouched("seam");
    ExpectHealthyCardStillWorks("read-only seam");
}

// ---- a full card ----

TEST(FullCard, LogoBinDoesNotFit) {
    Sandbox box;
    MountedCard card(box.card(), "8k");
    if (!card.mounted()) {
        NoteSeamOnly(card.reason());
        GTEST_SKIP() << card.reason();
    }
    const DeviceInfo device = Device(OutputKind::CardFiles, 600, 800, 4);  // logo.bin 480000 bytes
    Slot startup(NoisePicture(500, 700, 1), {50, 50});
    ExpectTold(WriteLogo(box.card(), device, startup), Warnings({kTextNoRoom}), "8 KiB card");
    // No part of logo.bin under its name, and no temporary file left.
    EXPECT_FALSE(fs::exists(LogoBinOf(box.card())));
    EXPECT_FALSE(testsupport::AnyTemporaryFileUnder(box.card()));
    box.expectUntouched("8 KiB card");
    ExpectHealthyCardStillWorks("8 KiB card");
}

TEST(FullCard, RoomForLogoBinButNotForLogoMd5) {
    Sandbox box;
    MountedCard card(box.card(), "16k");  // four pages
    if (!card.mounted()) {
        NoteSeamOnly(card.reason());
        GTEST_SKIP() << card.reason();
    }
    const DeviceInfo device = Device(OutputKind::CardFiles, 128, 64, 8);  // logo.bin exactly 16384 bytes
    Slot startup(NoisePicture(100, 60, 2), {10, 2});
    Slot shutdown(NoisePicture(128, 64, 3), {0, 0});
    const UserMessages told = WriteCardLogoFiles(box.card(), device, 8192, startup.job(), shutdown.job());
    ExpectTold(told, Warnings({kTextNoRoom}), "16 KiB card");
    // logo.bin fitted under its temporary name, but without its digest file
    // it never takes its own.
    EXPECT_FALSE(fs::exists(LogoBinOf(box.card())));
    EXPECT_FALSE(fs::exists(LogoMd5Of(box.card())));
    EXPECT_FALSE(testsupport::AnyTemporaryFileUnder(box.card()));
    box.expectUntouched("16 KiB card");
    ExpectHealthyCardStillWorks("16 KiB card");
}

TEST(FullCard, PackageDoesNotFit) {
    Sandbox box;
    MountedCard card(box.card(), "4k");
    if (!card.mounted()) {
        NoteSeamOnly(card.reason());
        GTEST_SKIP() << card.reason();
    }
    WriteFileBytes(ListOf(box.card()), BytesOf("old list"));
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);  // a package of 5376 bytes
    ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextWriteFailed}), "4 KiB card");
    EXPECT_EQ(ReadFileBytes(ListOf(box.card())), BytesOf("old list")) << "the list stays with a package not written";
    EXPECT_FALSE(fs::exists(PackageOf(box.card()))) << "no part of the package under its name";
    EXPECT_FALSE(testsupport::AnyTemporaryFileUnder(box.card()));

    // A real screen's package on a 64 KiB card.
    MountedCard bigger(box.card(), "64k");
    ASSERT_TRUE(bigger.mounted());
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 480, 400, 8, 1 << 20);
    Slot noise(NoisePicture(480, 400, 4), {0, 0});
    ExpectTold(WritePackage(box.card(), device, noise), Warnings({kTextWriteFailed}), "64 KiB card");
    bigger.unmount();
    card.unmount();
    box.expectUntouched("full card, package");
    ExpectHealthyCardStillWorks("full card, package");
}

TEST(FullCard, SeamVariant) {
    Sandbox box;
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    {
        FaultPlan full(FileStep::Flush, 1);
        ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextNoRoom}), "seam, logo.bin");
    }
    {
        FaultPlan full(FileStep::Flush, 2);
        ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextNoRoom}), "seam, logo.md5");
    }
    {
        FaultPlan full(FileStep::Write, 2);
        ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextWriteFailed}),
                   "seam, package");
    }
    box.expectUntouched("full seam");
    ExpectHealthyCardStillWorks("full seam");
}

// ---- a card that goes away ----

TEST(DisappearingCard, FolderRemovedBeforeTheWrite) {
    Sandbox box;
    fs::remove(box.card());
    box.remember();
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextCreateFailed}), "logo");
    ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextCreateFailed}), "package");
    EXPECT_FALSE(fs::exists(box.card())) << "the writers must not create the card root";
    box.expectUntouched("card folder removed");
    ExpectHealthyCardStillWorks("card folder removed");
}

TEST(DisappearingCard, FolderRemovedDuringTheWrite) {
    // The open file stays writable, but it is gone from the card: only the
    // read-back can tell.
    Sandbox box;
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    {
        OnFirstBlock pull("logo.bin", [&] { fs::remove_all(box.card()); });
        ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextVerifyUnreadable}), "logo");
        EXPECT_TRUE(pull.fired());
    }
    EXPECT_FALSE(fs::exists(box.card()));
    fs::create_directory(box.card());
    {
        OnFirstBlock pull("ZOVIDERE.PAK", [&] { fs::remove_all(box.card()); });
        ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextVerifyUnreadable}),
                   "package");
        EXPECT_TRUE(pull.fired());
    }
    EXPECT_FALSE(fs::exists(box.card()));
    box.expectUntouched("card folder removed during the write");
    ExpectHealthyCardStillWorks("card folder removed during the write");
}

TEST(DisappearingCard, CardUnmountedDuringTheWrite) {
    Sandbox box;
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    {
        MountedCard card(box.card(), "64k");
        if (!card.mounted()) {
            NoteSeamOnly(card.reason() + " (seam: DisappearingCard.FolderRemovedDuringTheWrite)");
            GTEST_SKIP() << card.reason();
        }
        OnFirstBlock pull("logo.bin", [&] { card.unmount(); });
        ExpectTold(WriteLogo(box.card(), SmallCardModel(), startup), Warnings({kTextVerifyUnreadable}), "logo");
        EXPECT_TRUE(pull.fired());
    }
    // The mount point left behind is on this computer's disk: nothing there.
    EXPECT_TRUE(Snapshot(box.card()).empty());
    {
        MountedCard card(box.card(), "64k");
        ASSERT_TRUE(card.mounted());
        OnFirstBlock pull("ZOVIDERE.PAK", [&] { card.unmount(); });
        ExpectTold(WritePackage(box.card(), SmallPackageModel(), startup), Warnings({kTextVerifyUnreadable}),
                   "package");
        EXPECT_TRUE(pull.fired());
    }
    EXPECT_TRUE(Snapshot(box.card()).empty());
    box.expectUntouched("card unmounted during the write");
    ExpectHealthyCardStillWorks("card unmounted during the write");
}

TEST(DisappearingCard, AnUnmountedCardLeavesAFolderThatIsNoMountPoint) {
    Sandbox box;
    MountedCard card(box.card(), "64k");
    if (!card.mounted()) {
        // Without a mount the folder is a plain one, which is what the check
        // must say about it.
        NoteSeamOnly(card.reason());
        EXPECT_EQ(platform::IsMountPoint(box.card()), std::optional<bool>(false));
        GTEST_SKIP() << card.reason();
    }
    EXPECT_EQ(platform::IsMountPoint(box.card()), std::optional<bool>(true));
    card.unmount();
    // The folder is still there, empty, on the computer's own disk: the
    // writers cannot know (a plain folder is a valid card root for them), so
    // the window asks IsMountPoint before it writes to a drive from the list.
    EXPECT_TRUE(fs::is_directory(box.card()));
    EXPECT_EQ(platform::IsMountPoint(box.card()), std::optional<bool>(false));
}

}  // namespace
}  // namespace tavolet::hardening
