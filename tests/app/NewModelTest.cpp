// Models made in the window: the model dialog (new, from a card's
// proposal, edited, removed), the models a card's logo fits, and the first
// start without a catalogue.

#include "TestSupport.h"
#include "app/IdentifyDialog.h"
#include "app/MessageAreaOutline.h"
#include "app/NewModelDialog.h"
#include "catalogue/Catalogue.h"
#include "imaging/LevelPicture.h"
#include "imaging/TestPattern.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "output/CardWriters.h"
#include "translations/Translations.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tavolet;
using namespace tavolet::testing;

namespace fs = std::filesystem;

namespace {

const char* const kModelsCatalogue =
    "# the readers at home\r\n"
    "Six:600:800:4:0:0:0:760:600:40\r\n"
    "Ten:1404:1872:4:0:0:0:1812:1404:60\r\n"
    "Ten turned:1872:1404:4:0:0:0:0:0:0\r\n"
    "Package:600:800:2:1:262144:0:770:600:30\r\n";

enum ModelsItem { kSix = 1, kTen, kTenTurned, kPackage };

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DeviceInfo Screen(const char* name, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t flag = 0,
                  std::int32_t limit = 0) {
    return ModelOfNumbers(name, {width, height, bits, flag, limit, 0, 0, 0, 0});
}

// The writer's white logo for `model` on the card.
void PutLogo(const fs::path& card, const DeviceInfo& model) {
    const LogoJob white;
    const LogoJob jobs[] = {white, white};
    QCOMPARE(WriteLogo(card, model, jobs).front().text, kTextWritten);
}

// Types `text` into the field as a user would, in place of what it holds.
void Type(QWidget& dialog, const char* field, const QString& text) {
    auto* edit = Named<QLineEdit>(dialog, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Key by key, as a keyboard of any layout sends them.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

QString TextOf(QWidget& dialog, const char* field) { return Named<QLineEdit>(dialog, field)->text(); }

QPushButton* SaveButton(QWidget& dialog) {
    return Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

// A left-button drag across the outline between two screen pixels.
void DrawArea(QWidget& dialog, QPointF from, QPointF to) {
    auto* outline = Named<MessageAreaOutline>(dialog, "messageAreaOutline");
    const QPointF start = *outline->WidgetPointOf(from.x(), from.y());
    const QPointF end = *outline->WidgetPointOf(to.x(), to.y());
    // Events of their own: QTest's would round the points to whole widget pixels.
    const auto send = [outline](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, outline->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(outline, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        send(QEvent::MouseMove, start + (end - start) * step / 4, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

class NewModelTest : public CardWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    // What the test does in the model and identify dialogs; the card dialog
    // takes the card, the first line.
    std::function<void(QDialog&)> onModelDialog;
    std::function<void(QDialog&)> onIdentifyDialog;
    QStringList dialogsRun;

    fs::path UserCatalogue() const { return ToFsPath(home->path()) / "config/tavolet/devices.ini"; }
    fs::path FolderCatalogue() const { return ToFsPath(folder->file(QStringLiteral("devices.ini"))); }
    QAction* action(const char* name) { return named<QAction>(name); }

    void AnswerDialogs(FakeServices& services) {
        services.runModal = [this](QDialog& dialog) {
            dialog.show();
            if (qobject_cast<CardDriveDialog*>(&dialog)) {
                dialogsRun << QStringLiteral("card");
                return Answer(0)(dialog);
            }
            dialogsRun << dialog.objectName();
            const auto& hands =
                dialog.objectName() == QLatin1String("newModelDialog") ? onModelDialog : onIdentifyDialog;
            if (hands) hands(dialog);
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        };
    }

    void StartHome() {
        // The user's own catalogue and the backups go to the test's folder.
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home->filePath(QStringLiteral("data"))));
        onModelDialog = {};
        onIdentifyDialog = {};
        dialogsRun.clear();
    }

    // The texts of the boxes shown so far.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const MessageBoxRequest& box : fakes->presenter.boxes) texts << box.text;
        return texts;
    }

private slots:
    void init() {
        StartHome();
        StartWindow(kModelsCatalogue);
        StartCard();
        AnswerDialogs(*fakes);
    }
    void cleanup() {
        StopCard();
        home.reset();
    }

    void menuItems() {
        const auto menuOf = [this](const char* menu) { return named<QMenu>(menu)->actions(); };
        QVERIFY(menuOf("fileMenu").contains(action("newModelAction")));
        QVERIFY(menuOf("fileMenu").contains(action("editModelAction")));
        QVERIFY(menuOf("cardMenu").contains(action("identifyModelAction")));
        QCOMPARE(action("newModelAction")->text(), QStringLiteral("Новая модель…"));
        QCOMPARE(action("editModelAction")->text(), QStringLiteral("Изменить модель…"));
        QCOMPARE(action("identifyModelAction")->text(), QStringLiteral("Узнать модель по карте…"));
        // A model is edited once there is one.
        QVERIFY(!action("editModelAction")->isEnabled());
        ChooseModel(form(), kTen);
        QVERIFY(action("editModelAction")->isEnabled());
    }

    // Checked as typed, the reader's reasons under the fields; saved into
    // the user's catalogue, a copy of the one in use, and chosen.
    void newModelIsCheckedAsTypedAndSaved() {
        onModelDialog = [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Новая модель"));
            auto* reasons = Named<QLabel>(dialog, "modelReasons");
            QVERIFY(!SaveButton(dialog)->isEnabled());
            QVERIFY(!Named<QPushButton>(dialog, "testPatternButton")->isEnabled());
            QVERIFY(reasons->text().contains(QStringLiteral("поле 2 (ширина) — не число: \"\"")));
            QVERIFY(!Named<QPushButton>(dialog, "removeModelButton")->isVisible());
            QVERIFY(SaveScreenshot(&dialog, QStringLiteral("new-model-empty.png"), QStringLiteral("newmodel")));

            Type(dialog, "modelName", QStringLiteral("Моя книга"));
            Type(dialog, "modelWidth", QStringLiteral("7S8"));
            Type(dialog, "modelHeight", QStringLiteral("1024"));
            QCOMPARE(reasons->text(),
                     QStringLiteral("Модель нельзя сохранить:\n• поле 2 (ширина) — не число: \"7S8\""));
            QVERIFY(reasons->isVisible());
            QVERIFY(!SaveButton(dialog)->isEnabled());
            QVERIFY(SaveScreenshot(&dialog, QStringLiteral("new-model-reason.png"), QStringLiteral("newmodel")));

            Type(dialog, "modelWidth", QStringLiteral("758"));
            QVERIFY(!reasons->isVisible());
            QVERIFY(SaveButton(dialog)->isEnabled());
            // The area drawn on the outline fills the four fields.
            DrawArea(dialog, {-10, 700.5}, {800, 1100});
            QCOMPARE(TextOf(dialog, "messageLeft"), QStringLiteral("0"));
            QCOMPARE(TextOf(dialog, "messageTop"), QStringLiteral("700"));
            QCOMPARE(TextOf(dialog, "messageWidth"), QStringLiteral("758"));
            QCOMPARE(TextOf(dialog, "messageHeight"), QStringLiteral("324"));
            QCOMPARE(Named<QLabel>(dialog, "catalogueLine")->text(),
                     QStringLiteral("Строка каталога: Моя книга:758:1024:4:0:0:0:700:758:324"));
            QVERIFY(SaveScreenshot(&dialog, QStringLiteral("new-model-message-area.png"), QStringLiteral("newmodel")));
            QTest::mouseClick(SaveButton(dialog), Qt::LeftButton);
        };
        action("newModelAction")->trigger();
        QCOMPARE(dialogsRun, QStringList{QStringLiteral("newModelDialog")});
        const std::string before = kModelsCatalogue;
        QCOMPARE(ReadFile(UserCatalogue()), before + "Моя книга:758:1024:4:0:0:0:700:758:324\r\n");
        QCOMPARE(ReadFile(FolderCatalogue()), before);
        QVERIFY2(BoxTexts().join(QLatin1Char('|')).contains(QStringLiteral("скопирован в ")),
                 qPrintable(BoxTexts().join(QLatin1Char('|'))));
        // The list offers it, chosen; it names the user's catalogue now.
        auto* list = named<QComboBox>("modelList");
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->currentIndex(), 5);
        QCOMPARE(list->currentText(), QStringLiteral("Моя книга"));
        QCOMPARE(form().Session().Device()->messageHeight, 324);
        QVERIFY(list->toolTip().contains(QString::fromStdString(UserCatalogue().string())));
    }

    // The test pattern of the model as typed goes onto the card at once; the
    // catalogue is not touched.
    void testPatternOfTheNewModel() {
        onModelDialog = [](QDialog& dialog) {
            Type(dialog, "modelName", QStringLiteral("Trial"));
            Type(dialog, "modelWidth", QStringLiteral("300"));
            Type(dialog, "modelHeight", QStringLiteral("400"));
            auto* kind = Named<QComboBox>(dialog, "modelKind");
            QTest::keyClick(kind, Qt::Key_Down);
            auto* depth = Named<QComboBox>(dialog, "modelDepth");
            depth->setCurrentIndex(depth->findData(2));
            QVERIFY(Named<QLineEdit>(dialog, "packageLimit")->isEnabled());
            QVERIFY(Named<QLabel>(dialog, "modelReasons")
                        ->text()
                        .contains(QStringLiteral("поле 6 (наибольший размер пакета) — не число")));
            QVERIFY(!Named<QPushButton>(dialog, "testPatternButton")->isEnabled());
            Type(dialog, "packageLimit", QStringLiteral("262144"));
            QTest::mouseClick(Named<QPushButton>(dialog, "testPatternButton"), Qt::LeftButton);
            // The dialog stays, to keep the model or not.
            QVERIFY(dialog.isVisible());
        };
        action("newModelAction")->trigger();
        QCOMPARE(dialogsRun, (QStringList{QStringLiteral("newModelDialog"), QStringLiteral("card")}));
        const DeviceInfo trial = Screen("Trial", 300, 400, 2, 1, 262144);
        const InspectionReport report = InspectCardPath(CardPackagePath(card), &trial);
        QVERIFY(report.ok());
        const InspectedFrame& frame = report.frames.front();
        QVERIFY(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel) ==
                DrawTestPattern(trial)->picture);
        QVERIFY2(BoxTexts().join(QLatin1Char('|')).contains(QStringLiteral("Файл для прошивки записан")),
                 qPrintable(BoxTexts().join(QLatin1Char('|'))));
        QVERIFY(!fs::exists(UserCatalogue()));
        QCOMPARE(named<QComboBox>("modelList")->count(), 5);
    }

    // The model shown, edited in place and kept chosen; then removed.
    void editAndRemoveTheModelShown() {
        ChooseModel(form(), kTen);
        onModelDialog = [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Модель «Ten»"));
            QCOMPARE(TextOf(dialog, "modelName"), QStringLiteral("Ten"));
            QCOMPARE(TextOf(dialog, "modelHeight"), QStringLiteral("1872"));
            QCOMPARE(TextOf(dialog, "messageTop"), QStringLiteral("1812"));
            QCOMPARE(Named<QComboBox>(dialog, "modelDepth")->currentData().toInt(), 4);
            QVERIFY(!Named<QLineEdit>(dialog, "packageLimit")->isEnabled());
            QVERIFY(Named<QPushButton>(dialog, "removeModelButton")->isVisible());
            Type(dialog, "messageHeight", QStringLiteral("64"));
            Type(dialog, "messageTop", QStringLiteral("1808"));
            QTest::mouseClick(SaveButton(dialog), Qt::LeftButton);
        };
        action("editModelAction")->trigger();
        std::string expected = kModelsCatalogue;
        const std::string ten = "Ten:1404:1872:4:0:0:0:1812:1404:60";
        expected.replace(expected.find(ten), ten.size(), "Ten:1404:1872:4:0:0:0:1808:1404:64");
        QCOMPARE(ReadFile(UserCatalogue()), expected);
        QCOMPARE(named<QComboBox>("modelList")->currentIndex(), int(kTen));
        QCOMPARE(form().Session().Device()->messageHeight, 64);

        fakes->presenter.answer = true;
        onModelDialog = [](QDialog& dialog) {
            QTest::mouseClick(Named<QPushButton>(dialog, "removeModelButton"), Qt::LeftButton);
        };
        action("editModelAction")->trigger();
        QCOMPARE(fakes->presenter.questions.back().text, QStringLiteral("Удалить модель «Ten» из каталога ") +
                                                             QString::fromStdString(UserCatalogue().string()) +
                                                             QStringLiteral("?"));
        expected.erase(expected.find("Ten:"), std::string("Ten:1404:1872:4:0:0:0:1808:1404:64\r\n").size());
        QCOMPARE(ReadFile(UserCatalogue()), expected);
        auto* list = named<QComboBox>("modelList");
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(form().Session().Device(), nullptr);
    }

    void identifyChoosesTheOneModelAtOnce() {
        PutLogo(card, Screen("any", 600, 800, 4));
        action("identifyModelAction")->trigger();
        QCOMPARE(dialogsRun, QStringList{QStringLiteral("card")});
        QCOMPARE(named<QComboBox>("modelList")->currentIndex(), int(kSix));
        QVERIFY(fakes->presenter.boxes.empty());
    }

    // 1404 × 1872 and 1872 × 1404 have one frame size: the user chooses.
    void identifyOffersTheModelsThatFit() {
        PutLogo(card, Screen("any", 1404, 1872, 4));
        onIdentifyDialog = [](QDialog& dialog) {
            auto* list = Named<QListWidget>(dialog, "identifyList");
            QCOMPARE(list->item(0)->text(), QStringLiteral("Подходят модели каталога:"));
            QVERIFY(list->item(1)->text().startsWith(QStringLiteral("Ten — 1404 × 1872, 4 бит на точку")));
            QVERIFY(list->item(2)->text().startsWith(QStringLiteral("Ten turned — 1872 × 1404")));
            QVERIFY(Named<QLabel>(dialog, "cardFiles")->text().startsWith(QStringLiteral("jinke/logo/logo.bin: ")));
            QVERIFY(!Named<QPushButton>(dialog, "newModelButton")->isVisible());
            QVERIFY(SaveScreenshot(&dialog, QStringLiteral("identify-several.png"), QStringLiteral("newmodel")));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::mouseClick(Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
        action("identifyModelAction")->trigger();
        QCOMPARE(dialogsRun, (QStringList{QStringLiteral("card"), QStringLiteral("identifyDialog")}));
        QCOMPARE(named<QComboBox>("modelList")->currentIndex(), int(kTenTurned));
    }

    // A package no model takes: its line, the new model dialog filled with it.
    void identifyProposesANewModel() {
        PutLogo(card, Screen("any", 758, 1024, 2, 1, 1 << 20));
        onIdentifyDialog = [](QDialog& dialog) {
            auto* list = Named<QListWidget>(dialog, "identifyList");
            QVERIFY(list->item(1)->text().startsWith(QStringLiteral("My reader:758:1024:2:1:")));
            QVERIFY(!Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
            QVERIFY(Named<QLabel>(dialog, "identifyNotes")->text().contains(QStringLiteral("степени двойки")));
            QTest::mouseClick(Named<QPushButton>(dialog, "newModelButton"), Qt::LeftButton);
        };
        QString limit;
        onModelDialog = [&limit](QDialog& dialog) {
            QCOMPARE(TextOf(dialog, "modelName"), QStringLiteral("My reader"));
            QCOMPARE(TextOf(dialog, "modelWidth"), QStringLiteral("758"));
            QCOMPARE(TextOf(dialog, "modelHeight"), QStringLiteral("1024"));
            QCOMPARE(Named<QComboBox>(dialog, "modelDepth")->currentData().toInt(), 2);
            QCOMPARE(Named<QComboBox>(dialog, "modelKind")->currentIndex(), 1);
            limit = TextOf(dialog, "packageLimit");
            QVERIFY(SaveButton(dialog)->isEnabled());
            QVERIFY(SaveScreenshot(&dialog, QStringLiteral("new-model-proposal.png"), QStringLiteral("newmodel")));
            QTest::mouseClick(SaveButton(dialog), Qt::LeftButton);
        };
        action("identifyModelAction")->trigger();
        QCOMPARE(dialogsRun, (QStringList{QStringLiteral("card"), QStringLiteral("identifyDialog"),
                                          QStringLiteral("newModelDialog")}));
        QCOMPARE(QString::fromStdString(ReadFile(UserCatalogue())), QString::fromLatin1(kModelsCatalogue) +
                                                                        QStringLiteral("My reader:758:1024:2:1:") +
                                                                        limit + QStringLiteral(":0:0:0:0\r\n"));
        QCOMPARE(named<QComboBox>("modelList")->currentText(), QStringLiteral("My reader"));
    }

    void identifyAnEmptyCard() {
        action("identifyModelAction")->trigger();
        QCOMPARE(fakes->presenter.boxes.size(), std::size_t{1});
        QCOMPARE(fakes->presenter.boxes[0].icon, MessageIcon::Warning);
        QVERIFY(fakes->presenter.boxes[0].text.contains(QStringLiteral("jinke/logo/logo.bin")));
        QVERIFY(fakes->presenter.boxes[0].text.contains(QStringLiteral("ZOVIDERE.PAK")));
        // A logo.bin no screen explains: what it holds, and why no line is proposed.
        fs::create_directories(CardLogoFolder(card));
        std::ofstream(CardLogoBinPath(card), std::ios::binary) << std::string(1001, '\xFF');
        action("identifyModelAction")->trigger();
        QCOMPARE(fakes->presenter.boxes.size(), std::size_t{2});
        QVERIFY2(fakes->presenter.boxes[1].text.startsWith(QStringLiteral("По заставке на карте модель не узнать.")),
                 qPrintable(fakes->presenter.boxes[1].text));
        QVERIFY(fakes->presenter.boxes[1].text.contains(QStringLiteral("1001")));
        QCOMPARE(dialogsRun, (QStringList{QStringLiteral("card"), QStringLiteral("card")}));
    }
};

// The first start: no catalogue anywhere. The box offers to make the first
// model, in the window's own dialogs.
class FirstStartTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTemporaryDir> cardDir;
    QString previous;
    FakeServices fakes;

    fs::path UserCatalogue() const { return ToFsPath(dir->path()) / "config/tavolet/devices.ini"; }

    std::unique_ptr<MainWindow> Start(std::function<void(QDialog&)> hands) {
        fakes.listDrives = [this] {
            return std::vector<platform::DriveLine>{Drive(ToFsPath(cardDir->path()), platform::DriveRemovable)};
        };
        fakes.runModal = [hands](QDialog& dialog) {
            dialog.show();
            if (qobject_cast<CardDriveDialog*>(&dialog)) {
                QTest::mouseClick(Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
            } else {
                hands(dialog);
            }
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        };
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet")).clear();
        return std::make_unique<MainWindow>(fakes.services());
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        cardDir = std::make_unique<QTemporaryDir>();
        previous = QDir::currentPath();
        QDir::setCurrent(dir->path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir->filePath(QStringLiteral("data"))));
        fakes.presenter = {};
    }
    void cleanup() {
        QDir::setCurrent(previous);
        cardDir.reset();
        dir.reset();
    }

    // The places tried, as before, with the two ways on; none taken: the end.
    void theBoxOffersTheFirstModel() {
        const std::unique_ptr<MainWindow> window = Start([](QDialog&) {});
        QVERIFY(window->StartFailed());
        QCOMPARE(fakes.presenter.boxes.size(), std::size_t{1});
        const MessageBoxRequest& box = fakes.presenter.boxes[0];
        QCOMPARE(box.caption, QStringLiteral("Ошибка"));
        QVERIFY(box.text.startsWith(QStringLiteral("Не могу открыть devices.ini\nИскал здесь:\n")));
        QCOMPARE(box.choices,
                 (QStringList{QStringLiteral("Новая модель…"), QStringLiteral("Узнать модель по карте…")}));
        const std::unique_ptr<QMessageBox> shown = MessageBoxFor(box);
        shown->show();
        QVERIFY(SaveScreenshot(shown.get(), QStringLiteral("first-start.png"), QStringLiteral("newmodel")));
        QCOMPARE(shown->buttons().size(), 3);
    }

    // A new model saved: the window starts with it chosen.
    void aNewModelStartsTheWindow() {
        fakes.presenter.picks = {0};
        const std::unique_ptr<MainWindow> window = Start([](QDialog& dialog) {
            Type(dialog, "modelName", QStringLiteral("Первая"));
            Type(dialog, "modelWidth", QStringLiteral("600"));
            Type(dialog, "modelHeight", QStringLiteral("800"));
            QTest::mouseClick(SaveButton(dialog), Qt::LeftButton);
        });
        QVERIFY(!window->StartFailed());
        QCOMPARE(ReadFile(UserCatalogue()), std::string("Первая:600:800:4:0:0:0:0:0:0\n"));
        QCOMPARE(window->Editor().View().modelIndex, std::size_t{1});
        // Nothing was copied: only the first box was shown.
        QCOMPARE(fakes.presenter.boxes.size(), std::size_t{1});
    }

    // From the card: a card without a logo says so and the box comes back;
    // then the card's package proposes the model.
    void theCardTellsTheFirstModel() {
        fakes.presenter.picks = {1};
        const std::unique_ptr<MainWindow> window =
            Start([](QDialog& dialog) { QFAIL(qPrintable(dialog.objectName())); });
        QVERIFY(window->StartFailed());
        // Without a logo: the box, the warning, the box again.
        QCOMPARE(fakes.presenter.boxes.size(), std::size_t{3});
        QVERIFY(fakes.presenter.boxes[1].text.contains(QStringLiteral("ZOVIDERE.PAK")));
        QCOMPARE(fakes.presenter.boxes[2].choices.size(), 2);

        fakes.presenter = {};
        fakes.presenter.picks = {1};
        PutLogo(ToFsPath(cardDir->path()), Screen("any", 240, 320, 1, 1, 65536));
        const std::unique_ptr<MainWindow> second = Start([](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("identifyDialog")) {
                QTest::mouseClick(Named<QPushButton>(dialog, "newModelButton"), Qt::LeftButton);
            } else {
                QTest::mouseClick(SaveButton(dialog), Qt::LeftButton);
            }
        });
        QVERIFY(!second->StartFailed());
        QCOMPARE(second->Session().Device()->width, 240);
        QVERIFY(ReadFile(UserCatalogue()).starts_with("My reader:240:320:1:1:"));
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The core's own texts in the window's language, as the program shows them.
    InstallTranslations(platform::Language::Russian);
    int failed = 0;
    {
        NewModelTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        FirstStartTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "NewModelTest.moc"
