#include "output/CardWriters.h"

#include "OutputTestSupport.h"
#include "imaging/Framebuffer.h"
#include "output/CardPaths.h"
#include "output/Lzss.h"
#include "output/UserMessage.h"

#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#ifdef __linux__
#include <cstdio>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::AnyTemporaryFileUnder;
using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::CardNameOf;
using testsupport::Device;
using testsupport::ExpectedD3CbPackage;
using testsupport::FaultPlan;
using testsupport::OpenSslMd5Hex;
using testsupport::ReadFileBytes;
using testsupport::Slot;
using testsupport::SmallCard;
using testsupport::StepName;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

UserMessages Success() { return {{UserMessage::Kind::Info, kTextWritten}}; }
UserMessages Warnings(std::initializer_list<const char*> texts) {
    UserMessages messages;
    for (const char* text : texts) messages.push_back({UserMessage::Kind::Warning, text});
    return messages;
}

std::int32_t FrameSizeOf(const DeviceInfo& device) { return FramebufferSize(device).value(); }

void SetGray(Bitmap& bitmap, int x, int y, std::uint8_t gray) {
    std::uint8_t* pixel = bitmap.row(y) + 3 * x;
    pixel[0] = pixel[1] = pixel[2] = gray;
}

// 4 x 2 pixels: levels 0 1 0 0 over 0 0 1 0 at 1 bit per pixel.
Bitmap BlackAndWhitePicture() {
    Bitmap picture(4, 2);
    SetGray(picture, 1, 0, 255);
    SetGray(picture, 2, 1, 255);
    return picture;
}

Bitmap GradientPicture(int width, int height, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.row(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height);
            pixel[2] = static_cast<std::uint8_t>(generator());
        }
    }
    return picture;
}

// What the writers must store for a slot: its render into a 0xFF frame.
Bytes RenderedFrame(const Slot& slot, const DeviceInfo& device) {
    Bytes frame(static_cast<std::size_t>(FrameSizeOf(device)), 0xFF);
    Bitmap preview;
    RenderLogo(slot.settings, slot.hasPicture ? &slot.source : nullptr, preview, slot.place, device, frame);
    return frame;
}

struct CardFiles {
    fs::path bin, md5;
    explicit CardFiles(const fs::path& root)
        : bin(root / "jinke" / "logo" / "logo.bin"), md5(root / "jinke" / "logo" / "logo.md5") {}
};

fs::path PackageOf(const fs::path& root) { return root / "ZOVIDERE.PAK"; }
fs::path ListOf(const fs::path& root) { return root / "ZOVIDERE.LST"; }

void ExpectDigestFileOf(const fs::path& md5File, const Bytes& content) {
    const Bytes digest = ReadFileBytes(md5File);
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(std::string(digest.begin(), digest.end()), OpenSslMd5Hex(content.data(), content.size()));
}

// ---- card logo files ----

struct FaultCase {
    FileStep step;
    int occurrence;
    UserMessages expected;
};

TEST(WriteCardLogoFiles, EmptySlotIsAllWhite) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    struct Case {
        bool pictureInStartup;
        Bytes expected;
    };
    for (const Case& c : {Case{true, {0xD3, 0xCB, 0xFF, 0xFF}}, Case{false, {0xFF, 0xFF, 0xD3, 0xCB}}}) {
        TempFolder card;
        Slot withPicture(BlackAndWhitePicture(), {2, 0});
        Slot empty;
        Slot& startup = c.pictureInStartup ? withPicture : empty;
        Slot& shutdown = c.pictureInStartup ? empty : withPicture;
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()), Success());
        const CardFiles files(card.path());
        EXPECT_EQ(ReadFileBytes(files.bin), c.expected);
        ExpectDigestFileOf(files.md5, c.expected);
    }
}

TEST(WriteCardLogoFiles, BothFramebuffersOfARealScreen) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 600, 800, 4);
    const std::int32_t frameSize = FrameSizeOf(device);
    Slot startup(GradientPicture(500, 700, 1), {50, 40}, RenderSettings{18, 12, true});
    Slot shutdown(GradientPicture(600, 333, 2), {0, 467}, RenderSettings{15, 15, false});
    TempFolder card;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), device, frameSize, startup.job(), shutdown.job()), Success());

    const Bytes bin = ReadFileBytes(CardFiles(card.path()).bin);
    ASSERT_EQ(bin.size(), 2u * static_cast<std::size_t>(frameSize));
    Bytes expected = RenderedFrame(startup, device);
    const Bytes second = RenderedFrame(shutdown, device);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(bin == expected);
    ExpectDigestFileOf(CardFiles(card.path()).md5, bin);
}

TEST(WriteCardLogoFiles, ReplacesOldFiles) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    TempFolder card;
    const CardFiles files(card.path());
    fs::create_directories(files.bin.parent_path());
    WriteFileBytes(files.bin, Bytes(100000, 0x12));
    WriteFileBytes(files.md5, BytesOf("0123456789abcdef0123456789abcdef\r\n"));
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()), Success());
    EXPECT_EQ(ReadFileBytes(files.bin), Bytes({0xD3, 0xCB, 0xFF, 0xFF}));
    ExpectDigestFileOf(files.md5, {0xD3, 0xCB, 0xFF, 0xFF});
}

// A card that already holds a whole logo made earlier.
struct OldLogo {
    Bytes bin = {0x00, 0x00, 0xFF, 0xFF};
    Bytes md5 = BytesOf(OpenSslMd5Hex(bin.data(), bin.size()));
    void putOn(const fs::path& card) const {
        const CardFiles files(card);
        fs::create_directories(files.bin.parent_path());
        WriteFileBytes(files.bin, bin);
        WriteFileBytes(files.md5, md5);
    }
};

// After a failed write the card holds exactly what it held before: the old
// pair, or no logo at all, and no temporary file.
void ExpectCardUnchanged(const fs::path& card, const std::optional<OldLogo>& old, const std::string& context) {
    const CardFiles files(card);
    if (old) {
        ASSERT_TRUE(fs::exists(files.bin) && fs::exists(files.md5)) << context;
        EXPECT_EQ(ReadFileBytes(files.bin), old->bin) << context;
        EXPECT_EQ(ReadFileBytes(files.md5), old->md5) << context;
    } else {
        EXPECT_FALSE(fs::exists(files.bin)) << context;
        EXPECT_FALSE(fs::exists(files.md5)) << context << ": a lone digest file";
    }
    EXPECT_FALSE(AnyTemporaryFileUnder(card)) << context;
}

TEST(WriteCardLogoFiles, AFailureAtAnyStepBeforeTheMovesLeavesTheCardsLogoAsItWas) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 600, 800, 4);
    const FaultCase cases[] = {
        {FileStep::Open, 1, Warnings({kTextCreateFailed})},
        {FileStep::Write, 1, Warnings({kTextNoRoom})},
        {FileStep::Flush, 1, Warnings({kTextNoRoom})},
        {FileStep::Close, 1, Warnings({kTextNoRoom})},
        {FileStep::ReadBack, 1, Warnings({kTextVerifyUnreadable})},
        {FileStep::Open, 2, Warnings({kTextCreateFailed})},
        {FileStep::Write, 2, Warnings({kTextNoRoom})},
        {FileStep::Flush, 2, Warnings({kTextNoRoom})},
        {FileStep::Close, 2, Warnings({kTextNoRoom})},
        {FileStep::ReadBack, 2, Warnings({kTextVerifyUnreadable})},
        {FileStep::Rename, 1, Warnings({kTextCreateFailed})},
    };
    for (const std::optional<OldLogo>& old : {std::optional<OldLogo>{}, std::optional<OldLogo>{OldLogo{}}}) {
        for (const auto& c : cases) {
            TempFolder card;
            if (old) old->putOn(card.path());
            Slot startup(GradientPicture(300, 200, 4), {10, 10});
            Slot shutdown;
            FaultPlan fault(c.step, c.occurrence);
            const std::string context = StepName(c.step) + " #" + std::to_string(c.occurrence) +
                                        (old ? ", over an old logo" : ", on an empty card");
            EXPECT_EQ(WriteCardLogoFiles(card.path(), device, FrameSizeOf(device), startup.job(), shutdown.job()),
                      c.expected)
                << context;
            EXPECT_TRUE(fault.fired()) << context;
            ExpectCardUnchanged(card.path(), old, context);
        }
    }
}

// ---- firmware package ----

// ---- temporary names ----

// The files of a card under their final names, those that exist.
std::map<std::string, Bytes> FinalFiles(const fs::path& card) {
    std::map<std::string, Bytes> files;
    const CardFiles logo(card);
    for (const fs::path& file : {logo.bin, logo.md5, PackageOf(card)})
        if (fs::exists(file)) files[file.filename().string()] = ReadFileBytes(file);
    return files;
}

TEST(Writers, EachFinalNameHoldsTheWholeOldOrTheWholeNewFileWhateverStepFails) {
    const DeviceInfo cardDevice = Device(OutputKind::CardFiles, 8, 2, 1);
    const DeviceInfo packageDevice = Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000);
    auto writeBoth = [&](const fs::path& card) {
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        WriteCardLogoFiles(card, cardDevice, 2, startup.job(), shutdown.job());
        WriteFirmwarePackageToCard(card, packageDevice, 2, startup.job());
    };
    TempFolder fresh;
    writeBoth(fresh.path());
    const std::map<std::string, Bytes> newer = FinalFiles(fresh.path());
    ASSERT_EQ(newer.size(), 3u);

    for (const FileStep step :
         {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::ReadBack, FileStep::Rename}) {
        for (int occurrence = 1; occurrence <= 4; ++occurrence) {
            TempFolder card;
            const CardFiles logo(card.path());
            fs::create_directories(logo.bin.parent_path());
            const std::map<std::string, Bytes> older = {
                {"logo.bin", Bytes(4, 0x11)}, {"logo.md5", Bytes(32, 'a')}, {"ZOVIDERE.PAK", Bytes(5376, 0x22)}};
            WriteFileBytes(logo.bin, older.at("logo.bin"));
            WriteFileBytes(logo.md5, older.at("logo.md5"));
            WriteFileBytes(PackageOf(card.path()), older.at("ZOVIDERE.PAK"));
            {
                FaultPlan fault(step, occurrence);
                writeBoth(card.path());
            }
            const std::string context = StepName(step) + " #" + std::to_string(occurrence);
            const std::map<std::string, Bytes> left = FinalFiles(card.path());
            for (const auto& [name, bytes] : left)
                EXPECT_TRUE(bytes == older.at(name) || bytes == newer.at(name)) << name << ", " << context;
            ASSERT_EQ(left.size(), 3u) << context;
            // The logo files change as a pair, but for a failure between
            // their two moves.
            const bool binIsNew = left.at("logo.bin") == newer.at("logo.bin");
            const bool md5IsNew = left.at("logo.md5") == newer.at("logo.md5");
            if (!(step == FileStep::Rename && occurrence == 2)) {
                EXPECT_EQ(binIsNew, md5IsNew) << context;
            }
            EXPECT_FALSE(AnyTemporaryFileUnder(card.path())) << context;
        }
    }
}

TEST(Writers, TemporaryFilesOfAnInterruptedRunAreRemovedFirst) {
    TempFolder card;
    const CardFiles logo(card.path());
    fs::create_directories(logo.bin.parent_path());
    for (const fs::path& file : {logo.bin, logo.md5, PackageOf(card.path())})
        WriteFileBytes(CardTemporaryPath(file), Bytes(100, 0x5A));
    std::vector<std::string> opened;
    const FileFaultHook previous = SetFileFaultHook([&](FileStep step, const fs::path& path) {
        if (step == FileStep::Open) opened.push_back(path.filename().string() + (fs::exists(path) ? " there" : ""));
        return false;
    });
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
              Success());
    EXPECT_EQ(
        WriteFirmwarePackageToCard(card.path(), Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2, startup.job()),
        Success());
    SetFileFaultHook(previous);
    // Gone before each new file was opened under the same name.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"logo.bin.tavolet.tmp", "logo.md5.tavolet.tmp", "ZOVIDERE.PAK.tavolet.tmp"}));
    EXPECT_FALSE(AnyTemporaryFileUnder(card.path()));
    EXPECT_EQ(ReadFileBytes(logo.bin), Bytes({0xD3, 0xCB, 0xFF, 0xFF}));
    EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), ExpectedD3CbPackage());
}

TEST(Writers, ANewLogoBinBesideTheOldDigestDoesNotMatchIt) {
    // Between the two renames the card holds the new logo.bin and the old
    // logo.md5: the reader finds they do not match and installs nothing.
    TempFolder card;
    const CardFiles logo(card.path());
    fs::create_directories(logo.bin.parent_path());
    const Bytes old = {0x00, 0x00, 0xFF, 0xFF};
    WriteFileBytes(logo.bin, old);
    WriteFileBytes(logo.md5, BytesOf(OpenSslMd5Hex(old.data(), old.size())));
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    FaultPlan stopBeforeTheDigest(FileStep::Rename, 2);
    EXPECT_EQ(WriteCardLogoFiles(card.path(), Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
              Warnings({kTextCreateFailed}));
    const Bytes bin = ReadFileBytes(logo.bin);
    EXPECT_EQ(bin, Bytes({0xD3, 0xCB, 0xFF, 0xFF}));
    EXPECT_EQ(ReadFileBytes(logo.md5), BytesOf(OpenSslMd5Hex(old.data(), old.size())));
    EXPECT_NE(ReadFileBytes(logo.md5), BytesOf(OpenSslMd5Hex(bin.data(), bin.size())));
}

TEST(WriteFirmwarePackageToCard, TheEightByTwoExampleByteForByte) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000);
    TempFolder card;
    WriteFileBytes(ListOf(card.path()), BytesOf("old list"));
    WriteFileBytes(PackageOf(card.path()), Bytes(20000, 0x33));
    Slot startup(BlackAndWhitePicture(), {2, 0});
    EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, 2, startup.job()), Success());
    EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), ExpectedD3CbPackage());
    EXPECT_FALSE(fs::exists(ListOf(card.path())));
}

TEST(WriteFirmwarePackageToCard, CarriesTheStartupFramebuffer) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 600, 800, 4, 200000);
    TempFolder card;
    Slot startup(GradientPicture(400, 300, 3), {100, 250}, RenderSettings{15, 20, true});
    EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, FrameSizeOf(device), startup.job()), Success());
    const Bytes package = ReadFileBytes(PackageOf(card.path()));
    const Bytes expected = RenderedFrame(startup, device);
    ASSERT_GT(package.size(), 1024u + 4128u);
    Bytes decoded(expected.size());
    const LzssDecodeResult result =
        LzssDecode(package.data() + 1024 + 4128, package.size() - 1024 - 4128, decoded.data(), decoded.size());
    EXPECT_EQ(result.produced, expected.size());
    EXPECT_TRUE(decoded == expected);
}

TEST(WriteFirmwarePackageToCard, ATooLargePictureLeavesNoPackageAndTheOldList) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 8, 2, 1, 4131);
    TempFolder card;
    WriteFileBytes(ListOf(card.path()), BytesOf("old list"));
    Slot startup(BlackAndWhitePicture(), {2, 0});
    EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, 2, startup.job()), Warnings({kTextTooLarge}));
    EXPECT_FALSE(fs::exists(PackageOf(card.path()))) << "an unfinished package never takes its name";
    EXPECT_FALSE(AnyTemporaryFileUnder(card.path()));
    EXPECT_EQ(ReadFileBytes(ListOf(card.path())), BytesOf("old list"));
}

// The list goes only once the new package has its name: a write that fails
// at any step before leaves the old package with its list. (A package that
// fails its read-back still takes its name.)
TEST(WriteFirmwarePackageToCard, AFailedWriteKeepsTheOldPackageWithItsList) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000);
    const FaultCase cases[] = {
        {FileStep::Open, 1, Warnings({kTextCreateFailed})},   {FileStep::Write, 1, Warnings({kTextWriteFailed})},
        {FileStep::Flush, 1, Warnings({kTextWriteFailed})},   {FileStep::Close, 1, Warnings({kTextWriteFailed})},
        {FileStep::Rename, 1, Warnings({kTextCreateFailed})},
    };
    for (const FaultCase& c : cases) {
        TempFolder card;
        WriteFileBytes(ListOf(card.path()), BytesOf("old list"));
        WriteFileBytes(PackageOf(card.path()), Bytes(3000, 0x34));
        Slot startup(BlackAndWhitePicture(), {2, 0});
        FaultPlan fault(c.step, c.occurrence);
        const std::string context = StepName(c.step) + " #" + std::to_string(c.occurrence);
        EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, 2, startup.job()), c.expected) << context;
        EXPECT_TRUE(fault.fired()) << context;
        EXPECT_EQ(ReadFileBytes(ListOf(card.path())), BytesOf("old list")) << context;
        EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), Bytes(3000, 0x34)) << context;
        EXPECT_FALSE(AnyTemporaryFileUnder(card.path())) << context;
    }
}

// ---- both writers ----

struct BadScreen {
    const char* name;
    DeviceInfo device;
    std::int32_t frameSize;
};

TEST(Writers, AScreenWithoutFramebufferTouchesNothing) {
    const BadScreen cases[] = {
        {"frame size 0", Device(OutputKind::CardFiles, 8, 2, 1, 5000), 0},
        {"negative frame size", Device(OutputKind::CardFiles, 8, 2, 1, 5000), -2},
        {"depth 5", Device(OutputKind::CardFiles, 8, 2, 5, 5000), 8},
        {"depth 0", Device(OutputKind::CardFiles, 8, 2, 0, 5000), 8},
        {"depth 24", Device(OutputKind::CardFiles, 8, 2, 24, 5000), 48},
        {"zero width", Device(OutputKind::CardFiles, 0, 2, 1, 5000), 2},
        {"frame size beyond any screen", Device(OutputKind::CardFiles, 8, 2, 1, 5000), INT32_MAX},
    };
    for (const auto& c : cases) {
        TempFolder card;
        WriteFileBytes(ListOf(card.path()), BytesOf("old list"));
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        EXPECT_EQ(WriteCardLogoFiles(card.path(), c.device, c.frameSize, startup.job(), shutdown.job()),
                  Warnings({kTextNoScreenLayout}))
            << c.name;
        EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), c.device, c.frameSize, startup.job()),
                  Warnings({kTextNoScreenLayout}))
            << c.name;
        EXPECT_FALSE(fs::exists(card.path() / "jinke")) << c.name;
        EXPECT_FALSE(fs::exists(PackageOf(card.path()))) << c.name;
        EXPECT_TRUE(fs::exists(ListOf(card.path()))) << c.name;
    }
}

TEST(Writers, AMissingCardGivesTheCreateError) {
    TempFolder parent;
    const fs::path absent = parent.path() / "no-card";
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(absent, Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
              Warnings({kTextCreateFailed}));
    EXPECT_EQ(WriteFirmwarePackageToCard(absent, Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2, startup.job()),
              Warnings({kTextCreateFailed}));
    EXPECT_FALSE(fs::exists(absent));
}

TEST(WriteFirmwarePackageToCard, NoFailingFileStepIsReportedAsSuccess) {
    const DeviceInfo packageDevice = Device(OutputKind::FirmwarePackage, 600, 800, 4, 250000);
    const FaultCase packageCases[] = {
        {FileStep::Open, 1, Warnings({kTextCreateFailed})}, {FileStep::Write, 1, Warnings({kTextWriteFailed})},
        {FileStep::Write, 2, Warnings({kTextWriteFailed})}, {FileStep::Flush, 1, Warnings({kTextWriteFailed})},
        {FileStep::Close, 1, Warnings({kTextWriteFailed})}, {FileStep::Rename, 1, Warnings({kTextCreateFailed})},
    };
    for (const auto& c : packageCases) {
        TempFolder card;
        Slot startup(GradientPicture(300, 200, 5), {10, 10});
        FaultPlan fault(c.step, c.occurrence);
        EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), packageDevice, FrameSizeOf(packageDevice), startup.job()),
                  c.expected)
            << "package, " << StepName(c.step) << " #" << c.occurrence;
        EXPECT_TRUE(fault.fired());
    }
}

// ---- read-back after writing ----

TEST(WriteCardLogoFiles, AByteAlteredOnTheWayToLogoBinIsCaughtBeforeItTakesItsName) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 600, 800, 4);
    const std::int32_t frameSize = FrameSizeOf(device);
    const std::uint64_t size = 2ull * static_cast<std::uint64_t>(frameSize);
    for (const std::uint64_t at : {std::uint64_t{0}, size / 2 + 12345, size - 1}) {
        TempFolder card;
        OldLogo().putOn(card.path());
        Slot startup(GradientPicture(500, 700, 8), {50, 40});
        Slot shutdown;
        testsupport::CorruptedByte corrupt("logo.bin", at);
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, frameSize, startup.job(), shutdown.job()),
                  Warnings({kTextVerifyFailed}))
            << at;
        EXPECT_EQ(corrupt.flipped(), 1);
        ExpectCardUnchanged(card.path(), OldLogo(), "logo.bin altered at " + std::to_string(at));
    }
}

TEST(WriteCardLogoFiles, AByteAlteredOnTheWayToLogoMd5IsCaughtBeforeEitherTakesItsName) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    for (const std::uint64_t at : {0, 31}) {
        TempFolder card;
        OldLogo().putOn(card.path());
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        testsupport::CorruptedByte corrupt("logo.md5", at);
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()),
                  Warnings({kTextVerifyFailed}));
        EXPECT_EQ(corrupt.flipped(), 1);
        ExpectCardUnchanged(card.path(), OldLogo(), "logo.md5 altered at " + std::to_string(at));
    }
}

TEST(WriteCardLogoFiles, TheFirstFailureEndsTheWriteWithOneWarning) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    {
        TempFolder card;
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        testsupport::CorruptedByte corruptBin("logo.bin", 1);
        testsupport::CorruptedByte corruptMd5("logo.md5", 5);
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()),
                  Warnings({kTextVerifyFailed}));
        EXPECT_EQ(corruptBin.flipped(), 1);
        EXPECT_EQ(corruptMd5.flipped(), 0) << "logo.md5 is not written after a failed logo.bin";
        ExpectCardUnchanged(card.path(), std::nullopt, "both altered");
    }
    {
        TempFolder card;
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        FaultPlan shortWrite(FileStep::Write, 1);
        FaultPlan noDigestFile(FileStep::Open, 2);
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()), Warnings({kTextNoRoom}));
        EXPECT_TRUE(shortWrite.fired());
        EXPECT_FALSE(noDigestFile.fired());
        ExpectCardUnchanged(card.path(), std::nullopt, "short logo.bin");
    }
}

TEST(WriteFirmwarePackageToCard, AByteAlteredOnTheWayIsCaught) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000);
    // The name, the checksum, the first payload byte, a fill byte, the last byte.
    for (const std::uint64_t at : {0, 14, 1024, 1024 + 4131 + 7, 5375}) {
        TempFolder card;
        Slot startup(BlackAndWhitePicture(), {2, 0});
        testsupport::CorruptedByte corrupt("ZOVIDERE.PAK", at);
        EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, 2, startup.job()), Warnings({kTextVerifyFailed}))
            << at;
        EXPECT_EQ(corrupt.flipped(), 1);
        Bytes altered = ExpectedD3CbPackage();
        altered[at] ^= 0xFF;
        EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), altered);
    }
}

TEST(WriteFirmwarePackageToCard, APackageThatCannotBeReadBackIsNotASuccess) {
    const DeviceInfo device = Device(OutputKind::FirmwarePackage, 600, 800, 4, 250000);
    TempFolder card;
    Slot startup(GradientPicture(300, 200, 9), {10, 10});
    FaultPlan fault(FileStep::ReadBack, 1);
    EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, FrameSizeOf(device), startup.job()),
              Warnings({kTextVerifyUnreadable}));
    EXPECT_TRUE(fault.fired());
}

TEST(Writers, ASuccessIsReadBackOnce) {
    // Each written file is read back exactly once, after it was closed; the
    // logo files take their names only when both were read back.
    TempFolder card;
    std::vector<std::string> steps;
    const FileFaultHook previous = SetFileFaultHook([&](FileStep step, const fs::path& path) {
        steps.push_back(StepName(step) + " " + CardNameOf(path));
        return false;
    });
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
              Success());
    EXPECT_EQ(
        WriteFirmwarePackageToCard(card.path(), Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2, startup.job()),
        Success());
    SetFileFaultHook(previous);
    const std::vector<std::string> expected = {
        "open logo.bin",      "write logo.bin",         "flush logo.bin",      "close logo.bin",
        "read-back logo.bin", "open logo.md5",          "write logo.md5",      "flush logo.md5",
        "close logo.md5",     "read-back logo.md5",     "rename logo.bin",     "rename logo.md5",
        "open ZOVIDERE.PAK",  "write ZOVIDERE.PAK",     "write ZOVIDERE.PAK",  "flush ZOVIDERE.PAK",
        "close ZOVIDERE.PAK", "read-back ZOVIDERE.PAK", "rename ZOVIDERE.PAK",
    };
    EXPECT_EQ(steps, expected);
}

TEST(WritersOnSmallCard, AFullCardIsNeverReportedAsSuccess) {
    {
        SmallCard card;
        if (!card.mounted()) GTEST_SKIP() << card.reason();
        // logo.bin takes 480000 bytes; the card holds 64 KiB.
        const DeviceInfo device = Device(OutputKind::CardFiles, 600, 800, 4);
        Slot startup(GradientPicture(500, 700, 6), {50, 50});
        Slot shutdown;
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, FrameSizeOf(device), startup.job(), shutdown.job()),
                  Warnings({kTextNoRoom}));
        EXPECT_FALSE(fs::exists(CardFiles(card.path()).bin));
        EXPECT_FALSE(AnyTemporaryFileUnder(card.path()));
    }
    {
        SmallCard card;
        ASSERT_TRUE(card.mounted());
        // Noise at 8 bits per pixel does not compress: a package of about
        // 200 KiB.
        const DeviceInfo device = Device(OutputKind::FirmwarePackage, 480, 400, 8, 1 << 20);
        Slot startup(GradientPicture(480, 400, 7), {0, 0});
        EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), device, FrameSizeOf(device), startup.job()),
                  Warnings({kTextWriteFailed}));
    }
    {
        // A card already full: room for neither file.
        SmallCard card;
        ASSERT_TRUE(card.mounted());
        const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
        Slot startup(BlackAndWhitePicture(), {2, 0});
        Slot shutdown;
        fs::create_directories(card.path() / "jinke" / "logo");
        WriteFileBytes(CardFiles(card.path()).bin, {});
        testsupport::FillUp(card.path() / "filler.bin");
        const UserMessages messages = WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job());
        EXPECT_EQ(messages, Warnings({kTextNoRoom}));
        EXPECT_EQ(ReadFileBytes(CardFiles(card.path()).bin), Bytes{});
        EXPECT_FALSE(fs::exists(CardFiles(card.path()).md5));
    }
    {
        // The same with logo.bin really written under its temporary name: it
        // takes the four pages of a 16 KiB card to the byte, logo.md5 finds
        // none left, and neither takes its name.
        SmallCard card(false, "16k");
        ASSERT_TRUE(card.mounted());
        const DeviceInfo device = Device(OutputKind::CardFiles, 128, 64, 8);
        Slot startup(GradientPicture(100, 60, 10), {10, 2});
        Slot shutdown;
        EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 8192, startup.job(), shutdown.job()),
                  Warnings({kTextNoRoom}));
        ExpectCardUnchanged(card.path(), std::nullopt, "16 KiB card");
    }
}

TEST(WritersOnSmallCard, AReadOnlyCardGivesTheCreateError) {
    SmallCard card(true);
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
              Warnings({kTextCreateFailed}));
    EXPECT_EQ(
        WriteFirmwarePackageToCard(card.path(), Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2, startup.job()),
        Warnings({kTextCreateFailed}));
}

// ---- an old package beside the card logo files ---------------------------------

UserMessages SuccessWithOldPackage() {
    return {{UserMessage::Kind::Info, kTextWritten}, {UserMessage::Kind::Info, kTextOldPackageLeft}};
}

TEST(OldPackage, TheCardFileWriterSaysThatAnOldPackageIsLeft) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    TempFolder card;
    WriteFileBytes(PackageOf(card.path()), Bytes(100, 0x42));
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    EXPECT_TRUE(HasOldPackage(card.path()));
    EXPECT_EQ(WriteLogo(card.path(), device, std::vector<LogoJob>{startup.job(), shutdown.job()}),
              SuccessWithOldPackage());
    EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), Bytes(100, 0x42)) << "left to the user";
}

TEST(OldPackage, NoWordWithoutAPackageOrAfterAFailedWrite) {
    const DeviceInfo device = Device(OutputKind::CardFiles, 8, 2, 1);
    Slot startup(BlackAndWhitePicture(), {2, 0});
    Slot shutdown;
    TempFolder card;
    WriteFileBytes(ListOf(card.path()), BytesOf("list"));
    fs::create_directories(PackageOf(card.path()));  // a folder of that name is no package
    EXPECT_FALSE(HasOldPackage(card.path()));
    EXPECT_EQ(WriteCardLogoFiles(card.path(), device, 2, startup.job(), shutdown.job()), Success());

    TempFolder other;
    WriteFileBytes(PackageOf(other.path()), Bytes(10, 0x42));
    FaultPlan fault(FileStep::Open, 1);
    EXPECT_EQ(WriteCardLogoFiles(other.path(), device, 2, startup.job(), shutdown.job()),
              Warnings({kTextCreateFailed}));
}

TEST(OldPackage, RemovalDeletesThePackageAndItsList) {
    TempFolder card;
    WriteFileBytes(PackageOf(card.path()), Bytes(100, 0x42));
    WriteFileBytes(ListOf(card.path()), BytesOf("ZOVIDERE.PAK"));
    WriteFileBytes(card.path() / "other.txt", BytesOf("kept"));
    EXPECT_EQ(RemoveOldPackage(card.path()), (UserMessages{{UserMessage::Kind::Info, kTextOldPackageRemoved}}));
    EXPECT_FALSE(fs::exists(PackageOf(card.path())));
    EXPECT_FALSE(fs::exists(ListOf(card.path())));
    EXPECT_TRUE(fs::exists(card.path() / "other.txt"));
    EXPECT_FALSE(HasOldPackage(card.path()));
    EXPECT_EQ(RemoveOldPackage(card.path()), UserMessages{}) << "nothing left to remove";

    WriteFileBytes(PackageOf(card.path()), Bytes(10, 0x42));
    EXPECT_EQ(RemoveOldPackage(card.path()), (UserMessages{{UserMessage::Kind::Info, kTextOldPackageRemoved}}))
        << "a package without its list";
    EXPECT_FALSE(fs::exists(PackageOf(card.path())));
}

TEST(OldPackage, ARemovalThatFailsIsReported) {
    TempFolder card;
    WriteFileBytes(PackageOf(card.path()), Bytes(10, 0x42));
    fs::create_directories(ListOf(card.path()) / "inside");  // cannot be removed as a file
    EXPECT_EQ(RemoveOldPackage(card.path()), Warnings({kTextOldPackageNotRemoved}));
}

#ifdef __linux__
// A card that turned read-only: the package stays and the user is told.
TEST(OldPackage, ARemovalFromAReadOnlyCardIsReported) {
    if (::geteuid() != 0) {
        TempFolder card;
        WriteFileBytes(PackageOf(card.path()), Bytes(10, 0x42));
        fs::permissions(card.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const UserMessages messages = RemoveOldPackage(card.path());
        fs::permissions(card.path(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(messages, Warnings({kTextOldPackageNotRemoved}));
        EXPECT_TRUE(fs::exists(PackageOf(card.path())));
        return;
    }
    // Root removes files from a read-only folder: the file system itself is made read-only.
    SmallCard card;
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    WriteFileBytes(PackageOf(card.path()), Bytes(10, 0x42));
    WriteFileBytes(ListOf(card.path()), BytesOf("list"));
    ASSERT_EQ(::mount("tmpfs", card.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_EQ(RemoveOldPackage(card.path()), Warnings({kTextOldPackageNotRemoved}));
    EXPECT_TRUE(fs::exists(PackageOf(card.path())));
    EXPECT_TRUE(fs::exists(ListOf(card.path())));
}
#endif

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The address space of a forked child is limited so that the buffers cannot
// be taken; the writers must say so instead of crashing.
std::size_t AddressSpaceInUse() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * 4096;
}

void ExitWithMessagesCheck(const UserMessages& messages) {
    std::exit(messages == Warnings({kTextOutOfMemory}) ? 0 : 1);
}

TEST(WritersDeathTest, AnAllocationFailureIsReported) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const DeviceInfo cardDevice = Device(OutputKind::CardFiles, 8000, 8000, 8);  // 64 MB per logo
    const DeviceInfo packageDevice = Device(OutputKind::FirmwarePackage, 8000, 8000, 8, 1 << 20);
    TempFolder card;
    auto limitMemory = [] {
        const rlim_t limit = AddressSpaceInUse() + 48 * 1024 * 1024;
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
    };
    EXPECT_EXIT(
        {
            limitMemory();
            ExitWithMessagesCheck(
                WriteCardLogoFiles(card.path(), cardDevice, FrameSizeOf(cardDevice), LogoJob{}, LogoJob{}));
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            limitMemory();
            ExitWithMessagesCheck(
                WriteFirmwarePackageToCard(card.path(), packageDevice, FrameSizeOf(packageDevice), LogoJob{}));
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(card.path() / "jinke"));
    EXPECT_FALSE(fs::exists(PackageOf(card.path())));
}
#endif

}  // namespace
}  // namespace tavolet
