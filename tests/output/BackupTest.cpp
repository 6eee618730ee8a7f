#include "output/Backup.h"

#include "OutputTestSupport.h"
#include "output/CardPaths.h"
#include "output/Restore.h"
#include "output/Sha256.h"

#include <map>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

using CardFiles = std::map<std::string, Bytes>;  // card-relative name → bytes

CardFiles FilesUnder(const fs::path& root) {
    CardFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = ReadFileBytes(entry.path());
    return files;
}

void PutFiles(const fs::path& root, const CardFiles& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((root / name).parent_path());
        WriteFileBytes(root / name, bytes);
    }
}

// A card logo of either kind, as some earlier program left it: logo.md5
// with a line end, which the writers never make, so that a restore that
// recomputed it would show.
struct KindCase {
    const char* name;
    CardFiles old;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

std::vector<KindCase> KindCases() {
    return {
        {"card logo files",
         {{"jinke/logo/logo.bin", testsupport::RandomBytes(960, 1)},
          {"jinke/logo/logo.md5", BytesOf("0123456789abcdef0123456789abcdef\r\n")}}},
        {"firmware package", {{"ZOVIDERE.PAK", testsupport::RandomBytes(700, 2)}}},
    };
}

class BackupTest : public ::testing::TestWithParam<KindCase> {
protected:
    BackupRequest Request(const std::string& date = "2027-01-02 03:04:05") const {
        return {backups.path(), "My reader:48:20:1:0:0:0:0:0:0", "READER", date};
    }
    TempFolder card{"card"};
    TempFolder backups{"backups"};
};

TEST_P(BackupTest, KeepsTheOldBytesBeforeAnOverwrite) {
    PutFiles(card.path(), GetParam().old);
    const BackupOutcome made = BackUpCardLogo(card.path(), Request());
    ASSERT_EQ(made.result, BackupOutcome::Result::Made) << made.problem;
    EXPECT_EQ(made.folder.filename(), "2027-01-02_03-04-05_My-reader");
    CardFiles kept = FilesUnder(made.folder);
    ASSERT_EQ(kept.count(kBackupIniName), 1u);
    kept.erase(kBackupIniName);
    EXPECT_EQ(kept, GetParam().old);

    const std::vector<BackupEntry> listed = ListBackups(backups.path());
    ASSERT_EQ(listed.size(), 1u);
    const BackupEntry& entry = listed.front();
    EXPECT_FALSE(entry.damaged());
    EXPECT_EQ(entry.date, "2027-01-02 03:04:05");
    EXPECT_EQ(entry.volumeLabel, "READER");
    EXPECT_EQ(entry.modelLine, "My reader:48:20:1:0:0:0:0:0:0");
    ASSERT_EQ(entry.files.size(), GetParam().old.size());
    for (const BackupFile& file : entry.files) {
        const Bytes& bytes = GetParam().old.at(file.name);
        EXPECT_EQ(file.size, bytes.size());
        EXPECT_EQ(file.sha256, Sha256Hex(bytes));
        EXPECT_EQ(file.state, BackupFile::State::Whole);
    }
    const std::optional<UserMessage> note = BackupNote(made);
    ASSERT_TRUE(note);
    EXPECT_NE(note->text.find(made.folder.string()), std::string::npos);
}

TEST_P(BackupTest, NoneWhenTheNewestHoldsTheSameBytes) {
    PutFiles(card.path(), GetParam().old);
    const BackupOutcome first = BackUpCardLogo(card.path(), Request());
    const BackupOutcome second = BackUpCardLogo(card.path(), Request("2027-01-02 03:04:06"));
    EXPECT_EQ(second.result, BackupOutcome::Result::AlreadyKept);
    EXPECT_EQ(second.folder, first.folder);
    EXPECT_EQ(ListBackups(backups.path()).size(), 1u);
    // Other bytes make a new one, listed first.
    CardFiles changed = GetParam().old;
    changed.begin()->second[0] ^= 1;
    PutFiles(card.path(), changed);
    const BackupOutcome third = BackUpCardLogo(card.path(), Request("2027-01-02 03:04:07"));
    EXPECT_EQ(third.result, BackupOutcome::Result::Made);
    EXPECT_EQ(ListBackups(backups.path()).front().folder, third.folder);
    // Only the newest counts: the old bytes again are kept once more.
    PutFiles(card.path(), GetParam().old);
    const BackupOutcome fourth = BackUpCardLogo(card.path(), Request("2027-01-02 03:04:08"));
    EXPECT_EQ(fourth.result, BackupOutcome::Result::Made);
    // A newest backup whose files no longer hold those bytes holds nothing.
    const fs::path keptFile = fourth.folder / GetParam().old.begin()->first;
    Bytes damaged = ReadFileBytes(keptFile);
    damaged[0] ^= 1;
    WriteFileBytes(keptFile, damaged);
    const BackupOutcome fifth = BackUpCardLogo(card.path(), Request("2027-01-02 03:04:09"));
    EXPECT_EQ(fifth.result, BackupOutcome::Result::Made);
    EXPECT_EQ(FilesUnder(card.path()), GetParam().old);
    EXPECT_EQ(ListBackups(backups.path()).size(), 4u);
}

TEST_P(BackupTest, AFolderThatCannotBeWrittenStopsTheWrite) {
    PutFiles(card.path(), GetParam().old);
    // A file where the folder should go: no one, root included, can make it.
    const fs::path blocked = backups.write("blocked", BytesOf("a file"));
    BackupRequest request = Request();
    request.backupsRoot = blocked / "backups";
    bool asked = false;
    bool wrote = false;
    const auto write = [&] {
        wrote = true;
        return UserMessages{{UserMessage::Kind::Info, kTextWritten}};
    };
    const UserMessages refused = WriteWithBackup(card.path(), &request, {}, write);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, UserMessage::Kind::Warning);
    EXPECT_NE(refused[0].text.find("blocked"), std::string::npos) << refused[0].text;
    EXPECT_FALSE(wrote);
    EXPECT_EQ(FilesUnder(card.path()), GetParam().old);
    // The user's yes writes anyway; no note.
    const UserMessages anyway = WriteWithBackup(
        card.path(), &request,
        [&](const std::string& problem) {
            asked = !problem.empty();
            return true;
        },
        write);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(anyway, (UserMessages{{UserMessage::Kind::Info, kTextWritten, card.path()}}));
}

TEST_P(BackupTest, RestoreGivesBackTheCardByteForByte) {
    PutFiles(card.path(), GetParam().old);
    const BackupOutcome made = BackUpCardLogo(card.path(), Request());
    // The card gets another logo of the same kind.
    CardFiles newer = GetParam().old;
    for (auto& [name, bytes] : newer) bytes = testsupport::RandomBytes(bytes.size() + 3, 9);
    PutFiles(card.path(), newer);

    const BackupEntry entry = ReadBackup(made.folder);
    const BackupRequest request = Request("2027-01-02 03:05:00");
    const UserMessages messages =
        WriteWithBackup(card.path(), &request, {}, [&] { return RestoreBackup(entry, card.path()); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], (UserMessage{UserMessage::Kind::Info, kTextWritten, card.path()}));
    EXPECT_EQ(FilesUnder(card.path()), GetParam().old);
    EXPECT_FALSE(testsupport::AnyTemporaryFileUnder(card.path()));

    // The logo it replaced was kept first, so the restore can be undone.
    const std::vector<BackupEntry> listed = ListBackups(backups.path());
    ASSERT_EQ(listed.size(), 2u);
    CardFiles undo = FilesUnder(listed.front().folder);
    undo.erase(kBackupIniName);
    EXPECT_EQ(undo, newer);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].text.find(listed.front().folder.string()), std::string::npos);
}

TEST_P(BackupTest, ADamagedBackupIsNotWritten) {
    PutFiles(card.path(), GetParam().old);
    const BackupOutcome made = BackUpCardLogo(card.path(), Request());
    const CardFiles before = FilesUnder(card.path());
    const std::string name = GetParam().old.begin()->first;
    Bytes bytes = ReadFileBytes(made.folder / name);
    bytes.back() ^= 0x80;
    WriteFileBytes(made.folder / name, bytes);
    const BackupEntry changed = ReadBackup(made.folder);
    EXPECT_TRUE(changed.damaged());
    EXPECT_EQ(changed.files.front().state, BackupFile::State::Changed);
    EXPECT_EQ(RestoreBackup(changed, card.path()), (UserMessages{{UserMessage::Kind::Warning, kTextBackupDamaged}}));
    fs::remove(made.folder / name);
    EXPECT_EQ(ReadBackup(made.folder).files.front().state, BackupFile::State::Missing);
    EXPECT_TRUE(ReadBackup(made.folder).damaged());
    fs::remove(made.folder / kBackupIniName);
    EXPECT_TRUE(ReadBackup(made.folder).damaged());
    EXPECT_EQ(FilesUnder(card.path()), before);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, BackupTest, ::testing::ValuesIn(KindCases()),
                         [](const auto& param) { return param.index == 0 ? "LogoFiles" : "Package"; });

// What the writer says of the card names it: the success text and a card
// that cannot be written. Its other words, and those after, name nothing.
TEST(WriteWithBackupTest, TheWritersWordOnTheCardNamesTheCard) {
    const fs::path card = "/media/card";
    const auto info = [](const char* text, const fs::path& folder = {}) {
        return UserMessage{UserMessage::Kind::Info, text, folder};
    };
    const auto warning = [](const char* text, const fs::path& folder = {}) {
        return UserMessage{UserMessage::Kind::Warning, text, folder};
    };
    const struct {
        UserMessages written;
        UserMessages shown;
    } cases[] = {
        {{info(kTextWritten)}, {info(kTextWritten, card)}},
        {{info(kTextWritten), info(kTextOldPackageLeft)}, {info(kTextWritten, card), info(kTextOldPackageLeft)}},
        {{warning(kTextCreateFailed)}, {warning(kTextCreateFailed, card)}},
        {{warning(kTextNoRoom)}, {warning(kTextNoRoom)}},
        {{warning(kTextVerifyFailed)}, {warning(kTextVerifyFailed)}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const UserMessages shown = WriteWithBackup(card, nullptr, {}, [&] { return c.written; });
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.shown[i].text);
            EXPECT_EQ(shown[i].cardFolder, c.shown[i].cardFolder) << shown[i].text;
        }
    }
}

// The card folder is the line after the text, printed as every path is.
TEST(UserMessageTest, TheCardFolderIsTheLineAfterTheText) {
    EXPECT_EQ(MessageText({UserMessage::Kind::Info, kTextWritten}), "Файл для прошивки записан");
    EXPECT_EQ(MessageText({UserMessage::Kind::Info, kTextWritten, "/media/card"}),
              "Файл для прошивки записан\nПапка карты: /media/card");
    EXPECT_EQ(MessageText({UserMessage::Kind::Warning, kTextCreateFailed, "/media/a\tb"}),
              "Ошибка создания файла.\nВозможно, SD-карта защищена от записи\nПапка карты: /media/a\\x09b");
}

TEST(BackupCardTest, NoneForACardWithoutALogo) {
    TempFolder card("card");
    TempFolder backups("backups");
    const BackupRequest request{backups.path() / "inside", "m:1:1:1:0:0:0:0:0:0", "", ""};
    // logo.bin without logo.md5 is no logo the reader takes.
    fs::create_directories(CardLogoFolder(card.path()));
    WriteFileBytes(CardLogoBinPath(card.path()), BytesOf("x"));
    fs::remove(CardLogoBinPath(card.path()));
    EXPECT_EQ(BackUpCardLogo(card.path(), request).result, BackupOutcome::Result::NothingToKeep);
    EXPECT_FALSE(fs::exists(backups.path() / "inside"));
    EXPECT_FALSE(BackupNote(BackUpCardLogo(card.path(), request)));
}

TEST(BackupIniTest, ReadsBackWhatItWrites) {
    BackupEntry entry;
    entry.date = "2027-01-02 03:04:05";
    entry.cardRoot = "/media/card";
    entry.volumeLabel = "BOOK";
    entry.modelLine = "Name with = and [x]:600:800:4:0:0:0:760:600:40";
    entry.files = {{"jinke/logo/logo.bin", 480000, std::string(64, 'a'), BackupFile::State::Missing},
                   {"jinke/logo/logo.md5", 32, std::string(64, 'b'), BackupFile::State::Missing}};
    const BackupEntry read = ParseBackupIni(BackupIniText(entry));
    EXPECT_EQ(read.date, entry.date);
    EXPECT_EQ(read.cardRoot, entry.cardRoot);
    EXPECT_EQ(read.volumeLabel, entry.volumeLabel);
    EXPECT_EQ(read.modelLine, entry.modelLine);
    ASSERT_EQ(read.files.size(), 2u);
    EXPECT_EQ(read.files[1].name, "jinke/logo/logo.md5");
    EXPECT_EQ(read.files[1].size, 32u);
    EXPECT_EQ(read.files[1].sha256, std::string(64, 'b'));
}

// backup.ini naming a file that is no card logo file is not followed.
TEST(BackupIniTest, AStrangeFileNameMakesTheBackupDamaged) {
    TempFolder folder("backup");
    folder.write(kBackupIniName, BytesOf("[backup]\ndate=1\n[../../etc/passwd]\nsize=1\nsha256=00\n"));
    EXPECT_TRUE(ReadBackup(folder.path()).damaged());
    EXPECT_FALSE(ReadBackup(folder.path()).problem.empty());
}

}  // namespace
}  // namespace tavolet
