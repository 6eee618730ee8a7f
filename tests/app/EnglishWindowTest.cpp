#include "TestSupport.h"
#include "app/Application.h"
#include "platform/Mounts.h"
#include "translations/Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// Every text a user can see on `root` and its children, with where it is:
// the menus' titles and every command's text and tooltip included.
QStringList VisibleTexts(QWidget* root) {
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName() + QLatin1String(": ");
        texts << name + w->windowTitle() << name + w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << name + label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << name + button->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) texts << name + memo->toPlainText();
        if (auto* menu = qobject_cast<QMenu*>(w)) texts << name + menu->title();
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                texts << name + list->itemText(i) << name + list->itemData(i, Qt::ToolTipRole).toString();
            }
        }
        for (const QAction* action : w->actions()) {
            const QString where = name + action->objectName() + QLatin1String(": ");
            texts << where + action->text() << where + action->toolTip();
        }
    }
    return texts;
}

// The texts among `texts` that hold Cyrillic letters.
QStringList Cyrillic(const QStringList& texts) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return texts.filter(cyrillic);
}

QStringList Russian(QWidget* root) { return Cyrillic(VisibleTexts(root)); }

// Each menu's title and each command's text, by object name.
struct ShownText {
    const char* name;
    const char* text;
};
const ShownText kMenuTexts[] = {
    {"fileMenu", "&File"},
    {"viewMenu", "&View"},
    {"pictureMenu", "&Picture"},
    {"cardMenu", "&Card"},
    {"helpMenu", "&Help"},
    {"openAction", "Open file"},
    {"pasteAction", "Paste picture"},
    {"quitAction", "Quit"},
    {"createAction", "Create logo"},
    {"zoomFitAction", "Whole screen"},
    {"zoom100Action", "Actual pixels (1:1)"},
    {"zoomInAction", "Zoom in"},
    {"zoomOutAction", "Zoom out"},
    {"readerViewAction", "As on the reader's screen"},
    {"calibrateAction", "Screen grays from a photo…"},
    {"nextSlotAction", "Other logo"},
    {"turnRightAction", "Rotate clockwise"},
    {"turnLeftAction", "Rotate counter-clockwise"},
    {"turn180Action", "Rotate 180°"},
    {"smoothAction", "Smooth scaling"},
    {"accurateAction", "Accurate tones"},
    {"fit:width", "Width"},
    {"fit:whole", "Whole picture"},
    {"fit:fill", "Fill the screen"},
    {"ditherAction", "Smooth colours (dithering)"},
    {"aboutAction", "About Tavolet"},
    {"aboutQtAction", "About Qt"},
    {"shortcutsAction", "Keyboard shortcuts"},
};

}  // namespace

// The window as an English user sees it (the test runs with TAVOLET_LANG=en
// and starts through the application class, as the program does).
class EnglishWindowTest : public WindowTest {
    Q_OBJECT

private:
    void Save(QWidget* widget, const char* name) {
        QVERIFY2(SaveScreenshot(widget, QLatin1String(name), QStringLiteral("en")), name);
    }
    // Tooltips may name a shortcut after the text.
    void CheckTipStart(QWidget* widget, const char* start) {
        QVERIFY2(widget->toolTip().startsWith(QString::fromUtf8(start)), qPrintable(widget->toolTip()));
    }
    // The boxes and questions recorded so far, wherever they hold Russian.
    QStringList RussianInBoxes() {
        QStringList texts;
        for (const auto* list : {&presenter().boxes, &presenter().questions}) {
            for (const MessageBoxRequest& box : *list) texts << box.caption << box.text;
        }
        return Cyrillic(texts);
    }
    // The box the last command showed, after triggering `action`.
    MessageBoxRequest BoxOf(const char* action) {
        presenter().boxes.clear();
        named<QAction>(action)->trigger();
        return presenter().boxes.size() == 1 ? presenter().boxes[0] : MessageBoxRequest{};
    }

private slots:
    void initTestCase() {
        QCOMPARE(CurrentLanguage(), platform::Language::English);
        StartWindow();
        // Whatever the catalogue had to say at start, it said in English.
        QCOMPARE(RussianInBoxes(), QStringList());
    }
    void cleanupTestCase() { StopWindow(); }

    void startStrip() {
        auto* models = named<QComboBox>("modelList");
        QCOMPARE(models->itemText(0), QStringLiteral("   -- Choose your reader --"));
        CheckTipStart(models, "Models from ");
        QCOMPARE(named<QPlainTextEdit>("instructionText")->toPlainText(),
                 QStringLiteral("\nPlease choose the model \nof your reader."));
        CheckTipStart(named("openButton"), "Open file");
        auto* create = named<QToolButton>("createButton");
        QCOMPARE(create->text(), QStringLiteral("Create logo"));
        CheckTipStart(create, "Create logo");
        QWidget* startup = named("startupAdjustments");
        QWidget* shutdown = named("shutdownAdjustments");
        CheckTipStart(Named(*startup, "ditherButton"), "Smooth colours (dithering)");
        CheckTipStart(Named<QSlider>(*startup, "brightnessSlider"), "Brightness");
        CheckTipStart(Named<QSlider>(*shutdown, "contrastSlider"), "Contrast");
        QCOMPARE(named<QFileDialog>("openDialog")->windowTitle(), QStringLiteral("Choose a picture"));
        // The percentage follows the view; the words are what is checked here.
        const QString whole = named<QComboBox>("zoomList")->itemText(0);
        QVERIFY2(QRegularExpression(QStringLiteral("^Whole screen \\(\\d+%\\)$")).match(whole).hasMatch(),
                 qPrintable(whole));
        QCOMPARE(Russian(&form()), QStringList());
        Save(&form(), "start.png");
    }

    void menus() {
        for (const ShownText& shown : kMenuTexts) {
            const QString expected = QString::fromUtf8(shown.text);
            if (auto* menu = form().findChild<QMenu*>(QLatin1String(shown.name))) {
                QCOMPARE(menu->title(), expected);
            } else {
                QCOMPARE(named<QAction>(shown.name)->text(), expected);
            }
        }
        // The fit commands' heading, in the picture menu and the canvas's menu.
        for (const char* menu : {"pictureMenu", "canvasMenu"}) {
            QStringList headings;
            for (const QAction* action : named<QMenu>(menu)->actions()) {
                if (action->isSeparator()) headings << action->text();
            }
            QVERIFY2(headings.contains(QStringLiteral("Fit to the screen")), menu);
        }
        CheckTipStart(named("turnRightButton"), "Rotate clockwise");
        QCOMPARE(named<QAbstractButton>("bestQualityCheck")->text(), QStringLiteral("Best quality"));
        QCOMPARE(named<QLabel>("fitLabel")->text(), QStringLiteral("Fit:"));
        QCOMPARE(named<QComboBox>("fitList")->itemText(2), QStringLiteral("Fill the screen"));
    }

    void aboutAndShortcutBoxes() {
        const MessageBoxRequest about = BoxOf("aboutAction");
        const QString version = named<QLabel>("versionLabel")->text().remove(QStringLiteral("Tavolet v"));
        QCOMPARE(about.caption, QStringLiteral("Tavolet"));
        QCOMPARE(about.text, QStringLiteral("Tavolet %1\n"
                                            "Boot logos for e-book readers: a picture in the reader's own gray levels."
                                            "\n\nLicence: not stated (see the copyright file)")
                                 .arg(version));
        const MessageBoxRequest keys = BoxOf("shortcutsAction");
        QCOMPARE(keys.text, QStringLiteral("Tavolet's keys:\n\n"
                                           "Ctrl+O — Open file\n"
                                           "Ctrl+V — Paste picture\n"
                                           "Ctrl+Q — Quit\n"
                                           "Ctrl+S — Create logo\n"
                                           "Ctrl+0 — Whole screen\n"
                                           "Ctrl+1 — Actual pixels (1:1)\n"
                                           "Ctrl++, Ctrl+= — Zoom in\n"
                                           "Ctrl+- — Zoom out\n"
                                           "Ctrl+Tab — Other logo\n"
                                           "Ctrl+R — Rotate clockwise\n"
                                           "Ctrl+Shift+R — Rotate counter-clockwise\n"
                                           "Ctrl+D — Smooth colours (dithering)\n"
                                           "F1 — Keyboard shortcuts\n"
                                           "Arrow keys move the picture by 1 pixel, Shift+arrows by 10\n"
                                           "The text can be dragged on the screen with the mouse or moved with "
                                           "Alt+arrows (Alt+Shift: by 10 pixels)\n"
                                           "Ctrl+mouse wheel — zoom in or out\n"
                                           "Tab — to the next control"));
    }

    void twoLogoModel() {
        ChooseModel(form(), kTwo);
        auto* startup = named<QToolButton>("startupLogoButton");
        auto* shutdown = named<QToolButton>("shutdownLogoButton");
        QCOMPARE(startup->text().trimmed(), QStringLiteral("Startup logo"));
        QCOMPARE(shutdown->text(), QStringLiteral("Shutdown logo"));
        CheckTipStart(shutdown, "Shutdown logo");
        QCOMPARE(named<QLabel>("messageCaption")->text(), QStringLiteral("Message area"));
        const QString steps = named<QPlainTextEdit>("instructionText")->toPlainText();
        QVERIFY2(steps.startsWith(QStringLiteral("1. Prepare the pictures for the startup and the shutdown logo")),
                 qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("\"Create logo\"")), qPrintable(steps));
        auto* budget = named<QLabel>("budgetLine");
        QTRY_VERIFY2(budget->text().endsWith(QStringLiteral(" bytes")), qPrintable(budget->text()));
        // The two logo buttons' captions fit them, beside the check marks.
        for (QToolButton* button : {startup, shutdown}) {
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 40);
        }
        QCOMPARE(Russian(&form()), QStringList());
        Save(&form(), "two_logo_model.png");
    }

    void oneLogoModel() {
        ChooseModel(form(), kOne);
        const QString steps = named<QPlainTextEdit>("instructionText")->toPlainText();
        QVERIFY2(steps.startsWith(QStringLiteral("1. Prepare the picture for the logo")), qPrintable(steps));
        auto* budget = named<QLabel>("budgetLine");
        QTRY_VERIFY2(budget->text().startsWith(QStringLiteral("ZOVIDERE.PAK: ")), qPrintable(budget->text()));
        QVERIFY2(budget->text().contains(QStringLiteral(" of 262,144 bytes")), qPrintable(budget->text()));
        QCOMPARE(Russian(&form()), QStringList());
        Save(&form(), "one_logo_model.png");
    }

    void messageBoxes() {
        presenter().boxes.clear();
        OpenPicture(Picture(QStringLiteral("p.bmp"), 30, 20));
        QVERIFY(presenter().boxes.empty());
        QVERIFY(named("createButton")->isEnabled());
        // Create with no card in the list, the drive dialog answered OK.
        fakes->runModal = [](QDialog&) { return int(QDialog::Accepted); };
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        fakes->runModal = [](QDialog&) { return int(QDialog::Rejected); };
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter().boxes[0].text,
                 QStringLiteral("No SD card found.\nConnect a card reader with the SD card"));
        // A file that is no picture.
        QFile broken(folder->file(QStringLiteral("broken.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        OpenPicture(broken.fileName());
        QCOMPARE(presenter().boxes.size(), std::size_t{2});
        QVERIFY2(presenter().boxes[1].text.startsWith(QStringLiteral("Cannot read the file")),
                 qPrintable(presenter().boxes[1].text));
        QCOMPARE(RussianInBoxes(), QStringList());
        QCOMPARE(Russian(&form()), QStringList());
    }

    void driveDialog() {
        auto mount = [](const char* point, const char* device, platform::DriveType kind, const char* label,
                        std::uint64_t capacity) {
            platform::MountedDrive m;
            m.entry = platform::MountEntry{point, "vfat", "/dev/x", false, device};
            m.type = kind;
            m.writable = true;
            m.label = label;
            m.capacity = capacity;
            return m;
        };
        const std::vector<platform::DriveLine> lines = platform::BuildMountDriveLines(
            {mount("/media/someone/VODOR", "8:17", platform::DriveRemovable, "VODOR", 7948206080ull),
             mount("/mnt/backup", "8:1", platform::DriveFixed, "", 1000204886016ull),
             mount("/mnt/tiny", "8:33", platform::DriveRemovable, "", 512)},
            "/home/user");
        presenter().boxes.clear();
        presenter().questions.clear();
        WindowServices services = fakes->services();
        services.listDrives = [lines] { return lines; };
        QString folderTitle;
        fakes->chooseFile = [&folderTitle](QFileDialog& chooser) {
            folderTitle = chooser.windowTitle();
            return QString();
        };
        CardDriveDialog d(services, &form());
        d.show();
        QCOMPARE(Named<QLabel>(d, "promptLabel")->text(),
                 QStringLiteral("Please connect a card reader with the SD card and choose it below"));
        QCOMPARE(Named<QLabel>(d, "cardLabel")->text(), QStringLiteral("SD card:"));
        auto* list = Named<QComboBox>(d, "driveList");
        const QStringList expected = {QStringLiteral("/media/someone/VODOR — Removable disk (VODOR, 7.4 GB)"),
                                      QStringLiteral("/mnt/tiny — Removable disk (512 bytes)"),
                                      QStringLiteral("/mnt/backup — Hard disk (931.5 GB)"),
                                      QStringLiteral("Other folder…")};
        QCOMPARE(list->count(), int(expected.size()));
        for (int i = 0; i < list->count(); ++i) QCOMPARE(list->itemText(i), expected[i]);
        QCOMPARE(Russian(&d), QStringList());
        Save(&d, "drive_dialog.png");
        auto* ok = Named<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok);
        // Two cards: none is chosen for the user, and OK asks for one.
        QCOMPARE(list->currentIndex(), -1);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].text, QStringLiteral("Choose the SD card in the list."));
        // The question before a fixed disk, in English.
        list->setCurrentIndex(2);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QCOMPARE(presenter().questions[0].text,
                 QStringLiteral("The chosen drive “/mnt/backup” (Hard disk) is not a removable disk.\n"
                                "Write the logo to it all the same?"));
        QVERIFY(d.isVisible());  // No: another choice
        QCOMPARE(RussianInBoxes(), QStringList());
        // Any folder, through the folder dialog.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(folderTitle, QStringLiteral("Choose a folder"));
        QCOMPARE(list->currentIndex(), 2);  // cancelled: the line before
        d.reject();
    }
};

int main(int argc, char** argv) {
    TavoletApplication application(argc, argv);
    EnglishWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EnglishWindowTest.moc"
