// Pictures given in the reader's levels (the card's logo opened, the test
// pattern) reach the card exactly, whatever the slot's settings were.

#include "EditorFixtures.h"
#include "imaging/Framebuffer.h"
#include "imaging/TestPattern.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "session/LogoEditor.h"
#include "support/TempFolder.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Model;
using testsupport::TempFolder;

LevelPicture RandomLevels(const DeviceInfo& device, std::uint32_t seed) {
    LevelPicture picture{device.width, device.height, device.bitsPerPixel, {}};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, picture.TopLevel());
    picture.levels.resize(static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height));
    for (std::uint8_t& l : picture.levels) l = static_cast<std::uint8_t>(level(random));
    return picture;
}

class TestQuestions final : public EditorQuestions {
public:
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

// A picture and settings far from neutral in the current slot, so that any
// of them left in force would show.
void Disturb(LogoEditor& editor) {
    editor.PutPicture(testsupport::RampPicture(50, 30));
    editor.Set("brightness", 3);
    editor.Set("contrast", 28);
    editor.Set("dither", true);
    editor.Set("tone", true);
    editor.Set("scale", true);
    editor.Set("fit", "fill");
}

// The frames on the card, as the checker reads them.
std::vector<LevelPicture> FramesOnCard(const fs::path& card, const DeviceInfo& device) {
    const InspectionReport report = InspectCardPath(card, &device);
    EXPECT_TRUE(report.ok());
    std::vector<LevelPicture> frames;
    for (const InspectedFrame& f : report.frames)
        frames.push_back(LevelsOfFrame(f.bytes, f.width, f.height, f.bitsPerPixel));
    return frames;
}

// The levels a framebuffer of the model stores: a truncated last byte drops
// its pixels, which stay white.
LevelPicture AsStored(LevelPicture picture, const DeviceInfo& device) {
    const auto stored = static_cast<std::size_t>(*FramebufferSize(device)) *
                        static_cast<std::size_t>(PixelsPerByte(device.bitsPerPixel));
    for (std::size_t i = stored; i < picture.levels.size(); ++i)
        picture.levels[i] = static_cast<std::uint8_t>(picture.TopLevel());
    return picture;
}

struct ScreenCase {
    int width;
    int height;
    int bpp;
};

const ScreenCase kScreens[] = {{37, 23, 1}, {37, 23, 2},  {37, 23, 3}, {37, 23, 4}, {37, 23, 8},
                               {8, 2, 1},   {101, 57, 3}, {64, 48, 4}, {33, 7, 8}};

TEST(LevelPictures, ReachTheCardExactlyWhateverTheSettings) {
    for (const ScreenCase& screen : kScreens) {
        for (const OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage}) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                         std::to_string(screen.bpp) + (kind == OutputKind::CardFiles ? " files" : " package"));
            const DeviceInfo device = Model(kind, screen.width, screen.height, screen.bpp, "Exact");
            LogoEditor editor({device});
            TempFolder backups("backups");
            editor.SetBackupsFolder(backups.path());
            TestQuestions questions;
            ASSERT_TRUE(editor.ChooseModel(1, questions));
            std::vector<LevelPicture> wanted;
            for (std::size_t i = 0; i < OutputSlotCount(device); ++i) {
                const auto slot = static_cast<LogoSlot>(i);
                editor.SelectSlot(slot);
                Disturb(editor);
                wanted.push_back(RandomLevels(device, static_cast<std::uint32_t>(i + 7)));
                ASSERT_TRUE(editor.PutLevels(wanted.back()));
                EXPECT_TRUE(editor.Session().Slot(slot).levels);
                EXPECT_EQ(editor.Session().Slot(slot).place, (Placement{0, 0}));
                EXPECT_FALSE(editor.View().canTurn);
                editor.Turn(1);
                EXPECT_FALSE(editor.MoveBy(5, 5));
                EXPECT_TRUE(editor.Session().Slot(slot).settings == kLevelSettings);
            }
            TempFolder card("card");
            const UserMessages messages = editor.Create(card.path());
            ASSERT_FALSE(messages.empty());
            ASSERT_EQ(messages.front().kind, UserMessage::Kind::Info) << messages.front().text;
            const std::vector<LevelPicture> frames = FramesOnCard(card.path(), device);
            ASSERT_EQ(frames.size(), wanted.size());
            for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i] == AsStored(wanted[i], device));
        }
    }
}

TEST(LevelPictures, AreRefusedWhenTheyDoNotCoverTheScreen) {
    const DeviceInfo device = Model(OutputKind::CardFiles, 20, 10, 4, "M");
    LogoSession session;
    EXPECT_FALSE(session.PutLevels(LogoSlot::startup, RandomLevels(device, 1)));  // no model yet
    session.ChooseModel(device);
    LevelPicture other = RandomLevels(Model(OutputKind::CardFiles, 21, 10, 4, "M"), 1);
    EXPECT_FALSE(session.PutLevels(LogoSlot::startup, other));
    LevelPicture tooDeep = RandomLevels(device, 1);
    tooDeep.levels[3] = 16;
    EXPECT_FALSE(session.PutLevels(LogoSlot::startup, tooDeep));
    EXPECT_FALSE(session.Slot(LogoSlot::startup).HasPicture());
}

TEST(LevelPictures, StayExactOnlyOnTheSameScreen) {
    const DeviceInfo a = Model(OutputKind::CardFiles, 20, 10, 4, "A");
    DeviceInfo b = a;
    b.name = "B";
    const DeviceInfo c = Model(OutputKind::CardFiles, 40, 20, 4, "C");
    LogoSession session;
    session.ChooseModel(a);
    ASSERT_TRUE(session.PutLevels(LogoSlot::startup, RandomLevels(a, 3)));
    session.ChooseModel(b);
    EXPECT_TRUE(session.Slot(LogoSlot::startup).levels);
    session.ChooseModel(c);
    EXPECT_FALSE(session.Slot(LogoSlot::startup).levels);
    EXPECT_TRUE(session.Rotate(LogoSlot::startup, 1));
}

TEST(CardLogoOpened, GivesTheFramesWrittenAsSlotPictures) {
    for (const ScreenCase& screen : {ScreenCase{37, 23, 1}, ScreenCase{37, 23, 3}, ScreenCase{64, 48, 8}}) {
        for (const OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage}) {
            const DeviceInfo device = Model(kind, screen.width, screen.height, screen.bpp, "Open");
            TempFolder card("card");
            TempFolder backups("backups");
            LogoEditor writer({device});
            writer.SetBackupsFolder(backups.path());
            TestQuestions questions;
            writer.ChooseModel(1, questions);
            writer.PutPicture(testsupport::RampPicture(30, 20));
            writer.Set("dither", true);
            ASSERT_EQ(writer.Create(card.path()).front().kind, UserMessage::Kind::Info);
            const std::vector<LevelPicture> frames = FramesOnCard(card.path(), device);

            LogoEditor reader({device});
            reader.ChooseModel(1, questions);
            EXPECT_TRUE(reader.OpenCardLogo(card.path()).empty());
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const auto slot = static_cast<LogoSlot>(i);
                EXPECT_TRUE(reader.Session().Slot(slot).levels);
                EXPECT_TRUE(*reader.Session().Slot(slot).working.get() == GraysOfLevels(frames[i]));
                EXPECT_TRUE(reader.Session().Slot(slot).preview == GraysOfLevels(frames[i]));
            }
            EXPECT_FALSE(reader.View().canTurn);
        }
    }
}

TEST(CardLogoOpened, AFileThatDoesNotFitIsRefusedWithTheChecksWords) {
    const DeviceInfo device = Model(OutputKind::CardFiles, 16, 8, 4, "Open");
    TempFolder card("card");
    fs::create_directories(CardLogoFolder(card.path()));
    std::ofstream(CardLogoBinPath(card.path()), std::ios::binary) << std::string(100, 'x');
    std::ofstream(CardLogoMd5Path(card.path()), std::ios::binary) << "00";
    LogoEditor editor({device});
    TestQuestions questions;
    editor.ChooseModel(1, questions);
    editor.PutPicture(testsupport::RampPicture(16, 8));
    const std::uint64_t before = editor.View().revision;
    const UserMessages refused = editor.OpenCardLogo(card.path());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, UserMessage::Kind::Warning);
    const InspectionReport report = InspectCardPath(CardLogoBinPath(card.path()), &device);
    ASSERT_FALSE(report.failures().empty());
    EXPECT_NE(refused[0].text.find(report.failures().front()), std::string::npos) << refused[0].text;
    EXPECT_EQ(editor.View().revision, before);
    EXPECT_FALSE(editor.Session().Slot(LogoSlot::startup).levels);
    // No file at all.
    TempFolder empty("empty");
    EXPECT_EQ(editor.OpenCardLogo(empty.path()).size(), 1u);
}

// Also on a model with measured grays, whose accurate tone would take the
// pattern's ideal grays to other levels: a picture in levels is in levels.
TEST(TestPatternSlot, IsWrittenAsDrawn) {
    DeviceInfo measured = Model(OutputKind::CardFiles, 241, 119, 3, "Pattern");
    measured.grays = {0, 2, 5, 9, 16, 30, 60, 100};
    for (const DeviceInfo& device : {Model(OutputKind::CardFiles, 241, 119, 3, "Pattern"), measured}) {
        SCOPED_TRACE(device.grays.size());
        LogoEditor editor({device});
        TempFolder backups("backups");
        editor.SetBackupsFolder(backups.path());
        TestQuestions questions;
        EXPECT_FALSE(editor.PutTestPattern());  // no model
        editor.ChooseModel(1, questions);
        editor.Set("brightness", 2);
        ASSERT_TRUE(editor.PutTestPattern());
        const LevelPicture drawn = DrawTestPattern(device)->picture;
        EXPECT_TRUE(editor.Session().Slot(LogoSlot::startup).preview == GraysOfLevels(drawn));
        TempFolder card("card");
        ASSERT_EQ(editor.Create(card.path()).front().kind, UserMessage::Kind::Info);
        EXPECT_TRUE(FramesOnCard(card.path(), device).front() == AsStored(drawn, device));
    }
}

}  // namespace
}  // namespace tavolet
