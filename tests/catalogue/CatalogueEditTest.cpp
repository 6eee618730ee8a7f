// Models made in the program: checked as the reader checks their line, put
// into a catalogue's text with every other line kept, and saved into the
// user's catalogue.

#include "catalogue/CatalogueEdit.h"

#include "catalogue/Catalogue.h"
#include "support/TempFolder.h"
#include "text/NameText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

struct RecordingSink : CatalogueSink {
    std::vector<std::string> warnings;
    void fatal(const std::string&) override {}
    void warning(const std::string& text) override { warnings.push_back(text); }
    void modelAdded(const DeviceInfo&) override {}
};

void WriteFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReadBack {
    std::vector<DeviceInfo> models;
    std::vector<std::string> warnings;
};

// `content` as the catalogue reader reads a file of it.
ReadBack Read(const std::string& content) {
    TempFolder folder("catalogue-edit");
    const fs::path path = folder / "devices.ini";
    WriteFile(path, content);
    ReadBack read;
    RecordingSink sink;
    if (std::FILE* file = std::fopen(path.string().c_str(), "r")) {
        ReadDeviceCatalogue(file, read.models, sink);
        std::fclose(file);
    }
    read.warnings = sink.warnings;
    return read;
}

DeviceInfo Model(std::string name, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t flag = 0,
                 std::int32_t limit = 0) {
    return ModelOfNumbers(std::move(name), {width, height, bits, flag, limit, 0, 0, 0, 0});
}

ModelFields Fields(std::string name, std::array<std::string, kFieldsPerModel - 1> numbers) {
    return {std::move(name), std::move(numbers)};
}

const std::array<std::string, kFieldsPerModel - 1> kSoundNumbers = {"600", "800", "4",   "0", "0",
                                                                    "0",   "760", "600", "40"};

// The reasons the reader itself gives for `line` in a file, without its
// "Строка 1..." prefix.
std::vector<std::string> ReaderReasons(const std::string& line) {
    const ReadBack read = Read(line + "\n");
    std::vector<std::string> reasons;
    if (read.warnings.empty()) return reasons;
    const std::string& text = read.warnings.front();
    for (std::size_t start = text.find('\n'); start != std::string::npos;) {
        const std::size_t end = text.find('\n', start + 1);
        const std::string entry = text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        reasons.push_back(entry.substr(entry.find(": ") + 2));
        start = end;
    }
    return reasons;
}

TEST(ModelCheck, GivesTheReadersReasonsAndWhatWouldMakeTheLineAnother) {
    struct Case {
        const char* what;
        ModelFields fields;
        std::vector<std::string> reasons;  // empty: sound
        bool readers = true;               // the reasons are those the reader gives for the line
    };
    std::array<std::string, kFieldsPerModel - 1> noWidth = kSoundNumbers;
    noWidth[0] = "";
    std::array<std::string, kFieldsPerModel - 1> junk = kSoundNumbers;
    junk[0] = "six hundred";
    junk[2] = "5";
    std::array<std::string, kFieldsPerModel - 1> zero = kSoundNumbers;
    zero[1] = "0";
    std::array<std::string, kFieldsPerModel - 1> colonInNumber = kSoundNumbers;
    colonInNumber[7] = "6:00";
    std::array<std::string, kFieldsPerModel - 1> hex = kSoundNumbers;
    hex[0] = "0x258";
    const std::vector<Case> cases = {
        {"sound", Fields("Reader", kSoundNumbers), {}},
        {"the reader takes hexadecimal", Fields("Reader", hex), {}},
        {"a name in Windows-1251", Fields("\xCA\xED\xE8\xE3\xE0", kSoundNumbers), {}},
        {"an empty name, as the reader takes it", Fields("", kSoundNumbers), {}},
        {"an empty number", Fields("Reader", noWidth), {"поле 2 (ширина) — не число: \"\""}},
        {"no number and no layout",
         Fields("Reader", junk),
         {"поле 2 (ширина) — не число: \"six hundred\"",
          "глубину 5 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"}},
        {"no screen", Fields("Reader", zero), {"размер экрана 600 × 0: ширина и высота должны быть больше нуля"}},
        {"a colon in the name",
         Fields("Reader: 6\"", kSoundNumbers),
         {"поле 1 (имя) содержит двоеточие, а двоеточие в каталоге разделяет поля"},
         false},
        {"a colon in a number",
         Fields("Reader", colonInNumber),
         {"поле 9 (ширина сообщения) содержит двоеточие, а двоеточие в каталоге разделяет поля"},
         false},
        {"a line break in the name",
         Fields("Rea\nder", kSoundNumbers),
         {"поле 1 (имя) содержит перевод строки или нулевой байт"},
         false},
        {"a zero byte in the name",
         Fields(std::string("Rea\0der", 7), kSoundNumbers),
         {"поле 1 (имя) содержит перевод строки или нулевой байт"},
         false},
        {"a comment",
         Fields("# Reader", kSoundNumbers),
         {"имя начинается с # или ;, а такая строка в каталоге — комментарий"},
         false},
        {"a comment after blanks",
         Fields("  ;Reader", kSoundNumbers),
         {"имя начинается с # или ;, а такая строка в каталоге — комментарий"},
         false},
        // 1021 bytes and CR LF fill one read of the reader.
        {"the longest line", Fields(std::string(994, 'N'), kSoundNumbers), {}},
        {"longer than one read",
         Fields(std::string(995, 'N'), kSoundNumbers),
         {"строка из 1022 байт длиннее, чем каталог читает за раз (1023 вместе с концом строки)"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelCheck check = CheckModelFields(c.fields);
        EXPECT_EQ(check.reasons, c.reasons);
        EXPECT_EQ(check.sound(), c.reasons.empty());
        std::string line = c.fields.name;
        for (const std::string& number : c.fields.numbers) line += ":" + number;
        // Where the line stays one model line, the reasons are the reader's own.
        if (c.readers) {
            EXPECT_EQ(check.reasons, ReaderReasons(line));
        }
        if (check.sound()) {
            const ReadBack read = Read(line + "\n");
            ASSERT_EQ(read.models.size(), 1u);
            EXPECT_EQ(read.models[0], *check.model);
        }
    }
}

TEST(ModelCheck, AModelIsCheckedByTheLineItsFieldsMake) {
    EXPECT_TRUE(CheckModel(Model("Pack", 600, 800, 2, 1, 262144)).sound());
    EXPECT_EQ(CheckModel(Model("Pack", 600, 800, 2, 1, 262144)).model, Model("Pack", 600, 800, 2, 1, 262144));
    EXPECT_EQ(CheckModel(Model("Deep", 600, 800, 16)).reasons,
              std::vector<std::string>{"глубину 16 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"});
    const ModelFields fields = FieldsOf(Model("M", 1, 2, 3, 4, 5));
    EXPECT_EQ(fields.numbers, (std::array<std::string, 9>{"1", "2", "3", "4", "5", "0", "0", "0", "0"}));
}

TEST(CatalogueStyle, TakesTheFirstLineEndAndTellsWindows1251) {
    struct Case {
        const char* content;
        const char* lineEnd;
        bool windows1251;
    };
    const Case cases[] = {
        {"", "\n", false},
        {"A:1:1:1:0:0:0:0:0:0", "\n", false},
        {"A:1:1:1:0:0:0:0:0:0\r\nB:1:1:1:0:0:0:0:0:0\n", "\r\n", false},
        {"A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0:0\r\n", "\n", false},
        {"Книга:1:1:1:0:0:0:0:0:0\n", "\n", false},
        {"\xCA\xED\xE8\xE3\xE0:1:1:1:0:0:0:0:0:0\r\n", "\r\n", true},
    };
    for (const Case& c : cases) {
        const CatalogueStyle style = StyleOf(c.content);
        EXPECT_EQ(style.lineEnd, c.lineEnd) << c.content;
        EXPECT_EQ(style.windows1251, c.windows1251) << c.content;
    }
}

// Windows-1251 "Книга" and "Моя книга".
const std::string kKniga1251 = "\xCA\xED\xE8\xE3\xE0";
const std::string kMoyaKniga1251 = "\xCC\xEE\xFF \xEA\xED\xE8\xE3\xE0";

TEST(CatalogueEdit, PutsTheLineInAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string content;
        DeviceInfo model;
        std::string expected;
        std::string replacing = {};  // the name of the line it goes in place of; empty: its own
    };
    const DeviceInfo reader = Model("Reader", 758, 1024, 4);
    const std::vector<Case> cases = {
        {"an empty file", "", reader, "Reader:758:1024:4:0:0:0:0:0:0\n"},
        {"added after the last line", "# my readers\nA:1:1:1:0:0:0:0:0:0\n", reader,
         "# my readers\nA:1:1:1:0:0:0:0:0:0\nReader:758:1024:4:0:0:0:0:0:0\n"},
        {"added with the file's CR LF", "A:1:1:1:0:0:0:0:0:0\r\n", reader,
         "A:1:1:1:0:0:0:0:0:0\r\nReader:758:1024:4:0:0:0:0:0:0\r\n"},
        {"the last line gets its line end first", "A:1:1:1:0:0:0:0:0:0\r\nB:1:1:1:0:0:0:0:0:0", reader,
         "A:1:1:1:0:0:0:0:0:0\r\nB:1:1:1:0:0:0:0:0:0\r\nReader:758:1024:4:0:0:0:0:0:0\r\n"},
        {"replaced in its place, its own line end kept",
         "A:1:1:1:0:0:0:0:0:0\r\nReader:600:800:2:0:0:0:0:0:0\nB: 0x10 :1:1:0:0:0:0:0:0 \r\n", reader,
         "A:1:1:1:0:0:0:0:0:0\r\nReader:758:1024:4:0:0:0:0:0:0\nB: 0x10 :1:1:0:0:0:0:0:0 \r\n"},
        {"the first of two lines of the name, which the reader calls by it",
         "Reader:1:1:1:0:0:0:0:0:0\nReader:2:2:2:0:0:0:0:0:0\n", reader,
         "Reader:758:1024:4:0:0:0:0:0:0\nReader:2:2:2:0:0:0:0:0:0\n"},
        {"a last line without its end replaced without one", "A:1:1:1:0:0:0:0:0:0\nReader:1:1:1:0:0:0:0:0:0", reader,
         "A:1:1:1:0:0:0:0:0:0\nReader:758:1024:4:0:0:0:0:0:0"},
        {"a comment and a left-out line of the name stay", "#Reader:1:1:1:0:0:0:0:0:0\nReader:0:1:1:0:0:0:0:0:0\n",
         reader, "#Reader:1:1:1:0:0:0:0:0:0\nReader:0:1:1:0:0:0:0:0:0\nReader:758:1024:4:0:0:0:0:0:0\n"},
        {"a UTF-8 name into a Windows-1251 file", kKniga1251 + ":1:1:1:0:0:0:0:0:0\r\n",
         Model("Моя книга", 600, 800, 4),
         kKniga1251 + ":1:1:1:0:0:0:0:0:0\r\n" + kMoyaKniga1251 + ":600:800:4:0:0:0:0:0:0\r\n"},
        {"the same name in the other encoding is the same model",
         "A:1:1:1:0:0:0:0:0:0\n" + kKniga1251 + ":1:1:1:0:0:0:0:0:0\n", Model("Книга", 600, 800, 4),
         "A:1:1:1:0:0:0:0:0:0\n" + kKniga1251 + ":600:800:4:0:0:0:0:0:0\n"},
        {"a Windows-1251 name into a UTF-8 file", "Книга:1:1:1:0:0:0:0:0:0\n", Model(kMoyaKniga1251, 600, 800, 4),
         "Книга:1:1:1:0:0:0:0:0:0\nМоя книга:600:800:4:0:0:0:0:0:0\n"},
        {"what the code page lacks stays UTF-8", kKniga1251 + ":1:1:1:0:0:0:0:0:0\n", Model("電子書", 600, 800, 4),
         kKniga1251 + ":1:1:1:0:0:0:0:0:0\n電子書:600:800:4:0:0:0:0:0:0\n"},
        {"renamed, in the place of its old name's line",
         "A:1:1:1:0:0:0:0:0:0\r\n" + kKniga1251 + ":1:1:1:0:0:0:0:0:0\n", reader,
         "A:1:1:1:0:0:0:0:0:0\r\nReader:758:1024:4:0:0:0:0:0:0\n", "Книга"},
        {"renamed from a name the file lacks: added", "A:1:1:1:0:0:0:0:0:0\n", reader,
         "A:1:1:1:0:0:0:0:0:0\nReader:758:1024:4:0:0:0:0:0:0\n", "Gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string changed = WithModelLine(c.content, c.model, c.replacing);
        EXPECT_EQ(changed, c.expected);
        // The reader lists the model by the name as shown, once.
        const ReadBack read = Read(changed);
        int listed = 0;
        for (const DeviceInfo& model : read.models) {
            if (DisplayNameUtf8(model.name) != DisplayNameUtf8(c.model.name)) continue;
            ++listed;
            DeviceInfo expected = c.model;
            expected.name = model.name;
            EXPECT_EQ(model, expected);
        }
        EXPECT_GE(listed, 1);
    }
}

TEST(CatalogueEdit, TakesOutTheFirstModelLineOfTheNameOnly) {
    struct Case {
        const char* what;
        std::string content;
        std::string name;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the middle line, CR LF and all", "A:1:1:1:0:0:0:0:0:0\r\nB:1:1:1:0:0:0:0:0:0\r\nC:1:1:1:0:0:0:0:0:0", "B",
         "A:1:1:1:0:0:0:0:0:0\r\nC:1:1:1:0:0:0:0:0:0"},
        {"the last line without its end", "A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0:0", "B", "A:1:1:1:0:0:0:0:0:0\n"},
        {"by the name as shown", kKniga1251 + ":1:1:1:0:0:0:0:0:0\n# x\n", "Книга", "# x\n"},
        {"not a comment", "#B:1:1:1:0:0:0:0:0:0\n", "#B", std::nullopt},
        {"no such model", "A:1:1:1:0:0:0:0:0:0\n", "B", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithoutModelLine(c.content, c.name), c.expected);
    }
}

// A home with the user's catalogue's place and another catalogue beside it.
class UserCatalogue : public ::testing::Test {
protected:
    fs::path UserFile() const { return folder_ / "config/tavolet/devices.ini"; }
    fs::path OtherFile() const { return folder_ / "work/devices.ini"; }
    void SetUp() override { fs::create_directories(folder_ / "work"); }
    bool AnyTemporaryLeft() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
            if (entry.path().string().ends_with(".tavolet.tmp")) return true;
        }
        return false;
    }

    TempFolder folder_{"user-catalogue"};
};

TEST_F(UserCatalogue, SavesIntoTheCatalogueInUseWhenItIsTheUsersOwn) {
    fs::create_directories(UserFile().parent_path());
    WriteFile(UserFile(), "A:1:1:1:0:0:0:0:0:0\r\n");
    const CatalogueChange change = SaveModel({UserFile(), UserFile()}, Model("Reader", 600, 800, 4));
    ASSERT_TRUE(change.ok()) << change.error;
    EXPECT_TRUE(change.notes.empty());
    EXPECT_EQ(ReadFile(UserFile()), "A:1:1:1:0:0:0:0:0:0\r\nReader:600:800:4:0:0:0:0:0:0\r\n");
    EXPECT_FALSE(AnyTemporaryLeft());
}

TEST_F(UserCatalogue, CopiesAnotherCatalogueInUseFirstAndSaysSo) {
    const std::string other = "# example\r\n" + kKniga1251 + ":600:800:4:0:0:0:760:600:40\r\n";
    WriteFile(OtherFile(), other);
    const CatalogueChange change = SaveModel({OtherFile(), UserFile()}, Model("Моя книга", 1404, 1872, 4));
    ASSERT_TRUE(change.ok()) << change.error;
    EXPECT_EQ(ReadFile(UserFile()), other + kMoyaKniga1251 + ":1404:1872:4:0:0:0:0:0:0\r\n");
    EXPECT_EQ(ReadFile(OtherFile()), other);
    ASSERT_EQ(change.notes.size(), 1u);
    EXPECT_EQ(change.notes[0], "Каталог " + OtherFile().string() + " скопирован в " + UserFile().string() +
                                   ": ваши модели записываются туда");
}

TEST_F(UserCatalogue, KeepsAUsersCatalogueTheCopyWouldReplace) {
    fs::create_directories(UserFile().parent_path());
    WriteFile(UserFile(), "Mine:1:1:1:0:0:0:0:0:0\n");
    WriteFile(fs::path(UserFile()) += ".old", "older still\n");
    WriteFile(OtherFile(), "A:1:1:1:0:0:0:0:0:0\n");
    const CatalogueChange change = SaveModel({OtherFile(), UserFile()}, Model("Reader", 600, 800, 4));
    ASSERT_TRUE(change.ok()) << change.error;
    const fs::path kept = fs::path(UserFile()) += ".old2";
    EXPECT_EQ(ReadFile(kept), "Mine:1:1:1:0:0:0:0:0:0\n");
    EXPECT_EQ(ReadFile(fs::path(UserFile()) += ".old"), "older still\n");
    EXPECT_EQ(ReadFile(UserFile()), "A:1:1:1:0:0:0:0:0:0\nReader:600:800:4:0:0:0:0:0:0\n");
    ASSERT_EQ(change.notes.size(), 2u);
    EXPECT_EQ(change.notes[1], "Прежний " + UserFile().string() + " сохранён как " + kept.string());
}

TEST_F(UserCatalogue, StartsTheUsersCatalogueWhenNoneWasFound) {
    const CatalogueChange change = SaveModel({std::nullopt, UserFile()}, Model("Reader", 600, 800, 4));
    ASSERT_TRUE(change.ok()) << change.error;
    EXPECT_TRUE(change.notes.empty());
    EXPECT_EQ(ReadFile(UserFile()), "Reader:600:800:4:0:0:0:0:0:0\n");
}

TEST_F(UserCatalogue, RemovesAModelAndKeepsTheRest) {
    WriteFile(OtherFile(), "A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0:0\n");
    const CatalogueChange change = RemoveModel({OtherFile(), UserFile()}, "A");
    ASSERT_TRUE(change.ok()) << change.error;
    EXPECT_EQ(ReadFile(UserFile()), "B:1:1:1:0:0:0:0:0:0\n");
    EXPECT_EQ(change.notes.size(), 1u);
}

TEST_F(UserCatalogue, RefusesAndWritesNothing) {
    fs::create_directories(UserFile().parent_path());
    const std::string mine = "Mine:1:1:1:0:0:0:0:0:0\n";
    WriteFile(UserFile(), mine);
    std::string full;
    for (int i = 0; i < kMaxDevices; ++i) full += "M" + std::to_string(i) + ":1:1:1:0:0:0:0:0:0\n";
    WriteFile(OtherFile(), full);
    struct Case {
        const char* what;
        CatalogueFiles files;
        bool save;  // else remove
        DeviceInfo model;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"not sound",
         {UserFile(), UserFile()},
         true,
         Model("Deep", 600, 800, 5),
         "Модель \"Deep\" не записана:\nглубину 5 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"},
        {"no home",
         {UserFile(), std::nullopt},
         true,
         Model("Reader", 600, 800, 4),
         "Некуда записать каталог: не заданы ни XDG_CONFIG_HOME, ни HOME"},
        {"the catalogue in use is gone",
         {folder_ / "gone.ini", UserFile()},
         true,
         Model("Reader", 600, 800, 4),
         "Не могу прочитать " + (folder_ / "gone.ini").string()},
        {"no room for another model",
         {OtherFile(), UserFile()},
         true,
         Model("Reader", 600, 800, 4),
         "В " + OtherFile().string() + " уже 256 моделей, больше каталог не читает: новая модель не записана"},
        {"no such model to remove",
         {UserFile(), UserFile()},
         false,
         Model("Other", 1, 1, 1),
         "В " + UserFile().string() + " нет модели \"Other\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogueChange change = c.save ? SaveModel(c.files, c.model) : RemoveModel(c.files, c.model.name);
        EXPECT_EQ(change.error, c.error);
        EXPECT_EQ(ReadFile(UserFile()), mine);
        EXPECT_FALSE(fs::exists(fs::path(UserFile()) += ".old"));
        EXPECT_FALSE(AnyTemporaryLeft());
    }
    // A model already in the full catalogue is still replaced.
    EXPECT_TRUE(SaveModel({OtherFile(), UserFile()}, Model("M3", 600, 800, 4)).ok());
}

}  // namespace
}  // namespace tavolet
