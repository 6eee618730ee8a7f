// The check a dry run makes on the card: the room the writers take, and
// folders they can write in, without writing anything; and that its verdict
// is the writers' own on a real small card.

#include "output/CardRoom.h"

#include "OutputTestSupport.h"
#include "output/CardPaths.h"
#include "output/CardWriters.h"
#include "output/UserMessage.h"

#include <random>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using platform::VolumeSpace;
using testsupport::Bytes;
using testsupport::Device;
using testsupport::Slot;
using testsupport::SmallCard;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

TEST(CardRoom, BlocksOfAFile) {
    EXPECT_EQ(BlocksOf(0, 4096), 0u);
    EXPECT_EQ(BlocksOf(1, 4096), 1u);
    EXPECT_EQ(BlocksOf(4096, 4096), 1u);
    EXPECT_EQ(BlocksOf(4097, 4096), 2u);
    EXPECT_EQ(BlocksOf(480000, 32768), 15u);
    EXPECT_EQ(BlocksOf(7, 0), 7u) << "an unknown block size counts bytes";
}

TEST(CardRoom, NeededSpaceAsATable) {
    struct Row {
        std::uint64_t block;
        std::vector<std::uint64_t> written;
        std::vector<std::uint64_t> removed;
        std::uint64_t folders;
        std::uint64_t available;
        bool fits;
        const char* why;
    };
    const Row rows[] = {
        {4096, {16384, 32}, {}, 0, 5 * 4096, true, "four blocks for logo.bin, a started one for logo.md5"},
        {4096, {16384, 32}, {}, 0, 5 * 4096 - 1, false, "a part of a block is no block"},
        {4096, {16385, 0}, {}, 0, 5 * 4096, true, "one byte more starts a block; an empty file takes none"},
        {4096, {16385, 1}, {}, 0, 5 * 4096, false, "each file is rounded up on its own"},
        {4096, {16384, 32}, {}, 2, 6 * 4096, false, "each new folder takes a block"},
        {4096, {16384, 32}, {}, 2, 7 * 4096, true, "two folders and five blocks"},
        {32768, {480000, 32}, {}, 0, 16 * 32768, true, "32 KiB clusters: 15 and 1"},
        {32768, {480000, 32}, {}, 0, 15 * 32768 + 32767, false, "32 KiB clusters: a cluster short"},
        {4096, {16384, 32}, {16384}, 0, 4096, true, "a leftover temporary file is deleted before the write"},
        {4096, {5376}, {100}, 0, 4096, true, "a leftover's block comes back before the package"},
        {4096, {5376}, {100}, 0, 0, false, "a leftover's block alone is not enough"},
        {0, {10}, {}, 0, 10, true, "an unknown block size counts bytes"},
        {512, {}, {}, 0, 0, true, "nothing to write"},
    };
    for (const Row& row : rows) {
        const RoomNeed need{row.written, row.removed, row.folders};
        EXPECT_EQ(HasRoom(need, VolumeSpace{row.available, row.block}), row.fits) << row.why;
    }
}

OutputPlan LogoFilesPlan(std::uint64_t binSize) {
    OutputPlan plan;
    plan.files = {{kLogoBinShownPath, binSize}, {kLogoMd5ShownPath, 32}};
    return plan;
}

OutputPlan PackagePlan(std::uint64_t size) {
    OutputPlan plan;
    plan.files = {{kPackageFileName, size}};
    plan.package = true;
    plan.packageSize = size;
    return plan;
}

TEST(CardRoom, WhatTheWritersTakeOnThisCard) {
    TempFolder card;
    const OutputPlan plan = LogoFilesPlan(16384);
    RoomNeed need = RoomNeededFor(card.path(), plan);
    EXPECT_EQ(need.written, (std::vector<std::uint64_t>{16384, 32}));
    EXPECT_EQ(need.newFolders, 2u);
    EXPECT_TRUE(need.removedFirst.empty());
    fs::create_directory(card / kLogoFolderName);
    EXPECT_EQ(RoomNeededFor(card.path(), plan).newFolders, 1u);
    // Old files stay until the new ones are written: they give nothing back.
    fs::create_directory(CardLogoFolder(card.path()));
    WriteFileBytes(CardLogoBinPath(card.path()), Bytes(16384));
    WriteFileBytes(CardTemporaryPath(CardLogoMd5Path(card.path())), Bytes(20));
    need = RoomNeededFor(card.path(), plan);
    EXPECT_EQ(need.newFolders, 0u);
    EXPECT_EQ(need.removedFirst, (std::vector<std::uint64_t>{20}));

    // ZOVIDERE.LST goes only after the new package has its name.
    WriteFileBytes(CardPackageListPath(card.path()), Bytes(100));
    WriteFileBytes(CardPackagePath(card.path()), Bytes(9000));
    need = RoomNeededFor(card.path(), PackagePlan(5376));
    EXPECT_EQ(need.written, (std::vector<std::uint64_t>{5376}));
    EXPECT_EQ(need.removedFirst, (std::vector<std::uint64_t>{}));
    WriteFileBytes(CardTemporaryPath(CardPackagePath(card.path())), Bytes(300));
    need = RoomNeededFor(card.path(), PackagePlan(5376));
    EXPECT_EQ(need.removedFirst, (std::vector<std::uint64_t>{300}));
}

TEST(CardRoom, AFullCardGetsTheWritersTexts) {
    TempFolder card;
    std::vector<fs::path> asked;
    const auto full = [&](const fs::path& folder) {
        asked.push_back(folder);
        return std::optional<VolumeSpace>(VolumeSpace{5 * 4096 - 1, 4096});
    };
    // logo.bin's blocks and logo.md5's, and one for each folder made.
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(16384), full), std::string(kTextNoRoom));
    fs::create_directories(CardLogoFolder(card.path()));
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(16384), full), std::string(kTextNoRoom));
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(12288), full), std::nullopt);
    EXPECT_EQ(asked.back(), CardLogoFolder(card.path())) << "the space where the files go";
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(5 * 4096), full), std::string(kTextWriteFailed));
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(4 * 4096), full), std::nullopt);
    // A plan already refused, or no way to tell: nothing more to say.
    OutputPlan refused = PackagePlan(1 << 20);
    refused.problem = kTextTooLarge;
    refused.files.clear();
    EXPECT_EQ(CheckCardForPlan(card.path(), refused, full), std::nullopt);
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(1 << 20), [](const fs::path&) { return std::nullopt; }),
              std::nullopt);
}

TEST(CardRoom, FoldersTheWritersCannotWriteIn) {
    TempFolder card;
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(100)), std::nullopt);
    EXPECT_EQ(CheckCardForPlan(card / "gone", PackagePlan(100)), std::string(kTextCreateFailed));
    WriteFileBytes(card / kLogoFolderName, Bytes(1));
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(100)), std::string(kTextCreateFailed)) << "jinke is a file";
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(100)), std::nullopt);
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
    fs::remove(card / kLogoFolderName);
    fs::create_directories(CardLogoFolder(card.path()));
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(CardLogoFolder(card.path()), readOnly);
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(100)), std::string(kTextCreateFailed)) << "jinke/logo";
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(100)), std::nullopt);
    fs::permissions(CardLogoFolder(card.path()), fs::perms::owner_all);
    fs::remove(CardLogoFolder(card.path()));
    fs::permissions(card / kLogoFolderName, readOnly);
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(100)), std::string(kTextCreateFailed)) << "jinke";
    fs::permissions(card / kLogoFolderName, fs::perms::owner_all);
    fs::permissions(card.path(), readOnly);
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(100)), std::string(kTextCreateFailed)) << "the card";
    EXPECT_EQ(CheckCardForPlan(card.path(), LogoFilesPlan(100)), std::nullopt) << "jinke is writable";
    fs::permissions(card.path(), fs::perms::owner_all);
#endif
}

// Noise does not compress: a package of several pages.
Bitmap NoisePicture(int width, int height) {
    std::mt19937 generator(5);
    Bitmap picture(width, height);
    for (std::size_t i = 0; i < picture.rowBytes() * static_cast<std::size_t>(height); ++i)
        picture.data()[i] = static_cast<std::uint8_t>(generator());
    return picture;
}

std::string Describe(const UserMessages& messages) {
    std::string text;
    for (const UserMessage& message : messages) text += message.text + "; ";
    return text;
}

// The check's verdict on `card` must be what the writers then do there.
void ExpectCheckAgreesWithWriter(const fs::path& card, const DeviceInfo& device, const Slot& startup,
                                 const char* context, bool writable) {
    const std::vector<LogoJob> jobs = {startup.job(), Slot().job()};
    const OutputPlan plan = PlanLogo(device, jobs);
    ASSERT_FALSE(plan.problem) << context;
    const std::optional<std::string> verdict = CheckCardForPlan(card, plan);
    EXPECT_EQ(!verdict, writable) << context << ": " << verdict.value_or("");
    const UserMessages written = WriteLogo(card, device, jobs);
    const UserMessages expected = {verdict ? UserMessage{UserMessage::Kind::Warning, *verdict}
                                           : UserMessage{UserMessage::Kind::Info, kTextWritten}};
    EXPECT_EQ(written, expected) << context << ": " << Describe(written);
}

#ifdef _WIN32
// MoveFileExW refuses to replace a read-only file on Windows (Wine replaces
// it, so only the check is tested here).
TEST(CardRoom, ReadOnlyFilesTheWritersCannotReplace) {
    TempFolder card;
    const fs::path package = CardPackagePath(card.path());
    WriteFileBytes(package, Bytes(10));
    fs::permissions(package, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(100)), std::string(kTextCreateFailed));
    fs::permissions(package, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(CheckCardForPlan(card.path(), PackagePlan(100)), std::nullopt);
}
#endif

std::string PagesOf(std::uint64_t pages) { return std::to_string(pages * 4096); }

TEST(CardRoomOnSmallCard, TheCheckSaysWhatTheLogoWriterDoes) {
    // logo.bin 16384 bytes (four pages), logo.md5 one page.
    const DeviceInfo device = Device(OutputKind::CardFiles, 128, 64, 8);
    const Slot startup(NoisePicture(100, 60), {10, 2});
    struct Case {
        const char* what;
        std::uint64_t pages;
        std::uint64_t leftover;  // bytes of an interrupted run's logo.bin
        bool oldFiles;
        bool writable;
    };
    const Case cases[] = {
        {"room to the page", 5, 0, false, true},
        {"a page short", 4, 0, false, false},
        {"a leftover temporary file gives its pages back", 5, 16384, false, true},
        {"old files stay until the new ones are written", 9, 0, true, false},
        {"room for old and new files", 10, 0, true, true},
    };
    for (const Case& c : cases) {
        SmallCard card(false, PagesOf(c.pages));
        if (!card.mounted()) GTEST_SKIP() << card.reason();
        fs::create_directories(CardLogoFolder(card.path()));
        if (c.leftover) WriteFileBytes(CardTemporaryPath(CardLogoBinPath(card.path())), Bytes(c.leftover));
        if (c.oldFiles) {
            WriteFileBytes(CardLogoBinPath(card.path()), Bytes(16384));
            WriteFileBytes(CardLogoMd5Path(card.path()), Bytes(32));
        }
        ExpectCheckAgreesWithWriter(card.path(), device, startup, c.what, c.writable);
    }
    SmallCard card(false, PagesOf(7));
    ASSERT_TRUE(card.mounted());
    ExpectCheckAgreesWithWriter(card.path(), device, startup, "folders made", true);
}

TEST(CardRoomOnSmallCard, TheCheckSaysWhatThePackageWriterDoes) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 160, 120, 8, 1 << 20);
    const Slot startup(NoisePicture(160, 120), {0, 0});
    const std::vector<LogoJob> jobs = {startup.job()};
    const std::uint64_t pages = BlocksOf(PlanLogo(device, jobs).packageSize, 4096);
    ASSERT_GT(pages, 2u);
    {
        SmallCard card(false, PagesOf(pages));
        if (!card.mounted()) GTEST_SKIP() << card.reason();
        ExpectCheckAgreesWithWriter(card.path(), device, startup, "room to the page", true);
    }
    {
        SmallCard card(false, PagesOf(pages - 1));
        ASSERT_TRUE(card.mounted());
        ExpectCheckAgreesWithWriter(card.path(), device, startup, "a page short", false);
    }
    {
        SmallCard card(false, PagesOf(pages));
        ASSERT_TRUE(card.mounted());
        WriteFileBytes(CardPackageListPath(card.path()), Bytes(4096));
        ExpectCheckAgreesWithWriter(card.path(), device, startup, "ZOVIDERE.LST stays until the package is in place",
                                    false);
    }
}

TEST(CardRoomOnSmallCard, AReadOnlyCard) {
    SmallCard card(true);
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    EXPECT_EQ(platform::FolderWriteAccess(card.path()), platform::FolderAccess::ReadOnlyVolume);
    const Slot startup(NoisePicture(8, 2), {0, 0});
    ExpectCheckAgreesWithWriter(card.path(), Device(OutputKind::CardFiles, 8, 2, 1), startup, "logo", false);
    ExpectCheckAgreesWithWriter(card.path(), Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), startup, "package",
                                false);
}

}  // namespace
}  // namespace tavolet
