// The new-model dialog through its editor: the fields checked as the reader
// checks their line, the test pattern written, the save that keeps every
// other line, the edit and the removal; and the model list read again.

#include "session/ModelEditor.h"

#include "EditorFixtures.h"
#include "catalogue/Catalogue.h"
#include "imaging/LevelPicture.h"
#include "imaging/TestPattern.h"
#include "output/Backup.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "session/LogoEditor.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DeviceInfo Model(std::string name, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t flag = 0,
                 std::int32_t limit = 0, std::array<std::int32_t, 4> area = {}) {
    return ModelOfNumbers(std::move(name), {width, height, bits, flag, limit, area[0], area[1], area[2], area[3]});
}

// Windows-1251 "Книга".
const std::string kKniga1251 = "\xCA\xED\xE8\xE3\xE0";

// The catalogue in use, another file than the user's, and the user's place.
class ModelEditorTest : public ::testing::Test {
protected:
    fs::path InUse() const { return folder_ / "work/devices.ini"; }
    fs::path User() const { return folder_ / "config/tavolet/devices.ini"; }
    CatalogueFiles Files() const { return {InUse(), User()}; }
    ModelEditor Editor(const std::vector<DeviceInfo>& catalogue = {}) const { return ModelEditor(Files(), catalogue); }

    TempFolder folder_{"model-editor"};
};

void Fill(ModelEditor& editor, const char* name, const char* width, const char* height, std::int32_t depth = 4) {
    editor.SetText(ModelField::name, name);
    editor.SetText(ModelField::width, width);
    editor.SetText(ModelField::height, height);
    editor.SetDepth(depth);
}

TEST_F(ModelEditorTest, ChecksEveryFieldAsTheReaderDoesAndSaysWhatTheSaveAdds) {
    const std::vector<DeviceInfo> catalogue = {Model("Six", 600, 800, 4), Model(kKniga1251, 758, 1024, 4)};
    struct Case {
        const char* what;
        std::function<void(ModelEditor&)> fill;
        std::vector<std::string> reasons;  // after the reader's own for the line
        std::string line;
        bool readsAsModel = true;  // the test pattern can be written
        std::vector<std::string> notes = {};
    };
    const std::vector<Case> cases = {
        {"an empty form",
         [](ModelEditor&) {},
         {"поле 2 (ширина) — не число: \"\"", "поле 3 (высота) — не число: \"\"", "у модели нет имени"},
         ":::4:0:0:0:0:0:0",
         false},
        {"a sound card file model",
         [](ModelEditor& e) {
             Fill(e, "Reader", "600", "800");
             e.SetMessageArea({0, 760, 600, 40});
         },
         {},
         "Reader:600:800:4:0:0:0:760:600:40"},
        {"numbers as the reader takes them, written in decimal",
         [](ModelEditor& e) {
             Fill(e, "Reader", "0x258", " 800 ", 2);
             e.SetText(ModelField::messageLeft, "010");
         },
         {},
         "Reader:600:800:2:0:0:8:0:0:0"},
        {"a width that is no number",
         [](ModelEditor& e) { Fill(e, "Reader", "six hundred", "800"); },
         {"поле 2 (ширина) — не число: \"six hundred\""},
         "Reader:six hundred:800:4:0:0:0:0:0:0",
         false},
        {"no screen",
         [](ModelEditor& e) { Fill(e, "Reader", "600", "0"); },
         {"размер экрана 600 × 0: ширина и высота должны быть больше нуля"},
         "Reader:600:0:4:0:0:0:0:0:0",
         false},
        {"a message field that is no number",
         [](ModelEditor& e) {
             Fill(e, "Reader", "600", "800");
             e.SetText(ModelField::messageHeight, "-");
         },
         {"поле 10 (высота сообщения) — не число: \"-\""},
         "Reader:600:800:4:0:0:0:0:0:-",
         false},
        {"a package without its limit",
         [](ModelEditor& e) {
             Fill(e, "Pack", "300", "400", 2);
             e.SetKind(OutputKind::FirmwarePackage);
         },
         {"поле 6 (наибольший размер пакета) — не число: \"\""},
         "Pack:300:400:2:1::0:0:0:0",
         false},
        {"a package with its limit",
         [](ModelEditor& e) {
             Fill(e, "Pack", "300", "400", 2);
             e.SetKind(OutputKind::FirmwarePackage);
             e.SetText(ModelField::packageLimit, "262144");
         },
         {},
         "Pack:300:400:2:1:262144:0:0:0:0"},
        {"a card file model's limit is not its own field",
         [](ModelEditor& e) {
             Fill(e, "Reader", "600", "800");
             e.SetText(ModelField::packageLimit, "junk");
         },
         {},
         "Reader:600:800:4:0:0:0:0:0:0"},
        {"a colon in the name",
         [](ModelEditor& e) { Fill(e, "Reader: 6\"", "600", "800"); },
         {"поле 1 (имя) содержит двоеточие, а двоеточие в каталоге разделяет поля"},
         "Reader: 6\":600:800:4:0:0:0:0:0:0",
         false},
        {"a name that makes a comment",
         [](ModelEditor& e) { Fill(e, "#Reader", "600", "800"); },
         {"имя начинается с # или ;, а такая строка в каталоге — комментарий"},
         "#Reader:600:800:4:0:0:0:0:0:0",
         false},
        {"blanks are no name, though the reader takes them",
         [](ModelEditor& e) { Fill(e, "  ", "600", "800"); },
         {"у модели нет имени"},
         "  :600:800:4:0:0:0:0:0:0"},
        {"a name the catalogue has: its line is replaced",
         [](ModelEditor& e) { Fill(e, "Книга", "600", "800"); },
         {},
         "Книга:600:800:4:0:0:0:0:0:0",
         true,
         {"Модель \"Книга\" уже есть в каталоге: её строка будет заменена этой"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelEditor editor = Editor(catalogue);
        c.fill(editor);
        const ModelEditorView view = editor.View();
        // The reader's reasons come first, word for word.
        const std::vector<std::string> readers = CheckModelFields(editor.Fields()).reasons;
        ASSERT_LE(readers.size(), view.reasons.size());
        EXPECT_TRUE(std::equal(readers.begin(), readers.end(), view.reasons.begin()));
        EXPECT_EQ(view.reasons, c.reasons);
        EXPECT_EQ(view.line, c.line);
        EXPECT_EQ(view.canWritePattern, c.readsAsModel);
        EXPECT_EQ(view.canSave, c.readsAsModel && c.reasons.empty());
        EXPECT_EQ(view.notes, c.notes);
        EXPECT_EQ(editor.Model().has_value(), c.readsAsModel);
        if (view.canSave) {
            EXPECT_EQ(ModelOfCatalogueLine(view.line), editor.Model());
        }
        EXPECT_FALSE(view.canRemove);
    }
}

TEST_F(ModelEditorTest, ShowsTheScreenAndTheMessageAreaWhenTheirFieldsAreNumbers) {
    ModelEditor editor = Editor();
    EXPECT_FALSE(editor.View().screen);
    Fill(editor, "Reader", "758", "1024");
    EXPECT_EQ(editor.View().screen, (std::array<std::int32_t, 2>{758, 1024}));
    EXPECT_EQ(editor.View().messageArea, (ScreenArea{0, 0, 0, 0}));
    editor.SetMessageArea({10, 980, 700, 44});
    EXPECT_EQ(editor.Text(ModelField::messageTop), "980");
    EXPECT_EQ(editor.View().messageArea, (ScreenArea{10, 980, 700, 44}));
    editor.SetText(ModelField::messageWidth, "wide");
    EXPECT_FALSE(editor.View().messageArea);
    editor.SetText(ModelField::height, "-1024");
    EXPECT_FALSE(editor.View().screen);
}

TEST(AreaBetween, TakesBothCornersInAnyOrderAndStaysOnTheScreen) {
    struct Case {
        std::array<std::int32_t, 4> drag;
        ScreenArea area;
    };
    const Case cases[] = {
        {{10, 20, 109, 59}, {10, 20, 100, 40}},
        {{109, 59, 10, 20}, {10, 20, 100, 40}},
        {{5, 5, 5, 5}, {5, 5, 1, 1}},
        {{-50, 790, 700, 900}, {0, 790, 600, 10}},
        {{599, 799, 599, 799}, {599, 799, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaBetween(c.drag[0], c.drag[1], c.drag[2], c.drag[3], 600, 800), c.area);
    }
    EXPECT_EQ(AreaBetween(1, 1, 2, 2, 0, 800), ScreenArea{});
}

TEST_F(ModelEditorTest, WritesTheTestPatternOfTheModelAsTheFieldsStand) {
    const TempFolder backups("model-editor-backups");
    for (const OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const TempFolder card("model-editor-card");
        ModelEditor editor = Editor();
        Fill(editor, "Trial", "240", "320", 2);
        editor.SetKind(kind);
        editor.SetText(ModelField::packageLimit, "65536");
        editor.SetMessageArea({0, 300, 240, 20});
        const UserMessages messages = editor.WriteTestPattern(card.path(), backups.path(), nullptr);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().text, kTextWritten);
        const DeviceInfo model = *editor.Model();
        const InspectionReport report = InspectCardPath(
            kind == OutputKind::CardFiles ? CardLogoBinPath(card.path()) : CardPackagePath(card.path()), &model);
        ASSERT_TRUE(report.ok());
        const InspectedFrame& frame = report.frames.front();
        EXPECT_TRUE(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel) ==
                    DrawTestPattern(model)->picture);
        // Trying a model keeps no line of it.
        EXPECT_FALSE(fs::exists(User()));
    }
    // Fields the reader would not take write nothing.
    const TempFolder card("model-editor-card");
    ModelEditor editor = Editor();
    Fill(editor, "Trial", "240", "x");
    const UserMessages refused = editor.WriteTestPattern(card.path(), backups.path(), nullptr);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, UserMessage::Kind::Warning);
    EXPECT_EQ(refused[0].text, "поле 3 (высота) — не число: \"x\"");
    EXPECT_TRUE(fs::is_empty(card.path()));
}

TEST_F(ModelEditorTest, SavesIntoTheUsersCatalogueAndKeepsEveryOtherLine) {
    const std::string inUse = "# my readers\r\n" + kKniga1251 + ":600:800:4:0:0:0:760:600:40\r\nB:1:1:1:0:0:0:0:0:0";
    WriteFile(InUse(), inUse);
    ModelEditor editor = Editor({Model(kKniga1251, 600, 800, 4), Model("B", 1, 1, 1)});
    Fill(editor, "Моя книга", "1404", "1872");
    editor.SetMessageArea({0, 1812, 1404, 60});
    const CatalogueChange change = editor.Save();
    ASSERT_TRUE(change.ok()) << change.error;
    // The file's own encoding and line ends; the catalogue in use is left as it was.
    EXPECT_EQ(ReadFile(User()), inUse + "\r\n\xCC\xEE\xFF \xEA\xED\xE8\xE3\xE0:1404:1872:4:0:0:0:1812:1404:60\r\n");
    EXPECT_EQ(ReadFile(InUse()), inUse);
    ASSERT_EQ(change.notes.size(), 1u);
    EXPECT_EQ(change.notes[0],
              "Каталог " + InUse().string() + " скопирован в " + User().string() + ": ваши модели записываются туда");
}

TEST_F(ModelEditorTest, AnEditedModelTakesItsOldLinesPlaceRenamedOrNot) {
    const std::string before = "A:600:800:4:0:0:0:0:0:0\r\nPack:300:400:2:8:65536:0:0:0:0\nC:1:1:1:0:0:0:0:0:0\n";
    WriteFile(User(), before);
    const std::vector<DeviceInfo> catalogue = {Model("A", 600, 800, 4), Model("Pack", 300, 400, 2, 8, 65536),
                                               Model("C", 1, 1, 1)};
    const CatalogueFiles own{User(), User()};
    struct Case {
        const char* what;
        std::size_t edited;
        std::function<void(ModelEditor&)> change;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a number changed", 0, [](ModelEditor& e) { e.SetText(ModelField::height, "1024"); },
         "A:600:1024:4:0:0:0:0:0:0\r\nPack:300:400:2:8:65536:0:0:0:0\nC:1:1:1:0:0:0:0:0:0\n"},
        {"renamed, in its place with its own line end", 1,
         [](ModelEditor& e) { e.SetText(ModelField::name, "Package"); },
         "A:600:800:4:0:0:0:0:0:0\r\nPackage:300:400:2:8:65536:0:0:0:0\nC:1:1:1:0:0:0:0:0:0\n"},
        {"a package made card files", 1, [](ModelEditor& e) { e.SetKind(OutputKind::CardFiles); },
         "A:600:800:4:0:0:0:0:0:0\r\nPack:300:400:2:0:0:0:0:0:0\nC:1:1:1:0:0:0:0:0:0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(User(), before);
        ModelEditor editor(own, catalogue);
        editor.Edit(catalogue[c.edited]);
        EXPECT_TRUE(editor.View().canRemove);
        EXPECT_TRUE(editor.View().canSave);
        c.change(editor);
        const CatalogueChange change = editor.Save();
        ASSERT_TRUE(change.ok()) << change.error;
        EXPECT_TRUE(change.notes.empty());
        EXPECT_EQ(ReadFile(User()), c.after);
    }
    // Renamed onto another model's name, it would leave two of one name.
    WriteFile(User(), before);
    ModelEditor editor(own, catalogue);
    editor.Edit(catalogue[0]);
    editor.SetText(ModelField::name, "C");
    EXPECT_EQ(editor.View().reasons,
              std::vector<std::string>{"модель \"C\" уже есть в каталоге: у изменённой модели должно быть другое имя"});
    EXPECT_FALSE(editor.View().canSave);
    EXPECT_FALSE(editor.Save().ok());
    EXPECT_EQ(ReadFile(User()), before);
}

// A model whose grays were measured keeps them when edited, as long as its
// depth stays; another depth has other levels.
TEST_F(ModelEditorTest, AnEditedModelKeepsItsMeasuredGraysWhileItsDepthStays) {
    const std::string before = "A:600:800:2:0:0:0:0:0:0:grays=0,20.5,61,100\nC:1:1:1:0:0:0:0:0:0\n";
    DeviceInfo measured = Model("A", 600, 800, 2);
    measured.grays = {0, 20.5, 61, 100};
    const std::vector<DeviceInfo> catalogue = {measured, Model("C", 1, 1, 1)};
    const CatalogueFiles own{User(), User()};
    for (const auto& [depth, after] : {std::pair{2, "A:600:800:2:0:0:0:760:600:40:grays=0,20.5,61,100\n"},
                                       std::pair{4, "A:600:800:4:0:0:0:760:600:40\n"}}) {
        WriteFile(User(), before);
        ModelEditor editor(own, catalogue);
        editor.Edit(catalogue[0]);
        editor.SetMessageArea({0, 760, 600, 40});
        editor.SetDepth(depth);
        EXPECT_EQ(editor.View().line + "\n", after);
        ASSERT_TRUE(editor.Save().ok());
        EXPECT_EQ(ReadFile(User()), std::string(after) + "C:1:1:1:0:0:0:0:0:0\n") << depth;
    }
}

TEST_F(ModelEditorTest, RemovesTheEditedModelOnly) {
    const std::string inUse =
        "A:1:1:1:0:0:0:0:0:0\r\n# B:2:2:2:0:0:0:0:0:0\r\nB:2:2:2:0:0:0:0:0:0\r\nC:3:3:3:0:0:0:0:0:0";
    WriteFile(InUse(), inUse);
    const std::vector<DeviceInfo> catalogue = {Model("A", 1, 1, 1), Model("B", 2, 2, 2), Model("C", 3, 3, 3)};
    ModelEditor editor = Editor(catalogue);
    editor.Edit(catalogue[1]);
    // What is typed does not change which line goes.
    editor.SetText(ModelField::name, "C");
    const CatalogueChange change = editor.Remove();
    ASSERT_TRUE(change.ok()) << change.error;
    EXPECT_EQ(change.notes.size(), 1u);
    EXPECT_EQ(ReadFile(User()), "A:1:1:1:0:0:0:0:0:0\r\n# B:2:2:2:0:0:0:0:0:0\r\nC:3:3:3:0:0:0:0:0:0");
    // A new model has no line to remove.
    EXPECT_FALSE(Editor(catalogue).View().canRemove);
}

// Answers every question with a no, and counts them.
class Refusing final : public EditorQuestions {
public:
    bool ConfirmClearPictures() override { return ++asked, false; }
    bool ConfirmDropShutdown(const std::string&) override { return ++asked, false; }
    int asked = 0;
};

TEST(ModelListReadAgain, KeepsTheModelShownOrFollowsItsSuccessor) {
    const DeviceInfo a = Model("A", 600, 800, 4);
    const DeviceInfo b = Model("B", 300, 400, 2, 1, 65536);
    const DeviceInfo third = Model("C", 758, 1024, 4);
    struct Case {
        const char* what;
        std::vector<DeviceInfo> models;
        std::string follower;
        std::size_t item;  // the model list's item shown after, 0: none
        bool picture;
    };
    DeviceInfo aTaller = a;
    aTaller.height = 1024;
    DeviceInfo aRenamed = a;
    aRenamed.name = "A2";
    const std::vector<Case> cases = {
        {"another model added before it", {third, a, b}, "C", 2, true},
        {"the model shown changed", {aTaller, b}, "A", 1, true},
        {"the model shown renamed", {b, aRenamed}, "A2", 2, true},
        {"the model shown taken out", {b, third}, "", 0, false},
        {"the model shown taken out, the follower gone too", {b, third}, "Z", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogoEditor editor({a, b});
        Refusing no;
        ASSERT_TRUE(editor.ChooseModel(1, no));
        ASSERT_TRUE(editor.PutPicture(testsupport::RampPicture(64, 48)));
        editor.ReplaceModels(c.models, c.follower);
        EXPECT_EQ(editor.Models(), c.models);
        EXPECT_EQ(editor.View().modelIndex, c.item);
        EXPECT_EQ(editor.View().hasPicture[0], c.picture);
        if (c.item != 0) {
            EXPECT_EQ(*editor.Session().Device(), c.models[c.item - 1]);
        } else {
            EXPECT_EQ(editor.Session().Device(), nullptr);
        }
        EXPECT_EQ(no.asked, 0);
    }
    // The model's name in another encoding is the same model.
    LogoEditor editor({Model(kKniga1251, 600, 800, 4)});
    EXPECT_EQ(editor.ModelListIndexNamed("Книга"), 1u);
    EXPECT_EQ(editor.ModelListIndexNamed("Книги"), std::nullopt);
}

}  // namespace
}  // namespace tavolet
