// The card tools in the window: the test pattern, the card's logo opened,
// the backup made before a write and an earlier logo written back.

#include "TestSupport.h"
#include "app/BackupListDialog.h"
#include "app/Texts.h"
#include "imaging/TestPattern.h"
#include "output/Backup.h"
#include "output/CardFileCheck.h"
#include "output/Restore.h"
#include "translations/Translations.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace tavolet;
using namespace tavolet::testing;

namespace fs = std::filesystem;

namespace {

// The two example screens of the README, and a package model.
const char* const kToolsCatalogue =
    "Example 6-inch 600x800, 16 grays:600:800:4:0:0:0:760:600:40\n"
    "Example 10-inch 1404x1872, 16 grays:1404:1872:4:0:0:0:1812:1404:60\n"
    "Example package 600x800, 4 grays:600:800:2:1:262144:0:770:600:30\n";

enum ToolsModel { kSixInch = 1, kTenInch, kPackage };

using CardFiles = std::map<std::string, std::vector<char>>;

CardFiles FilesUnder(const fs::path& root) {
    CardFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

}  // namespace

class CardToolsTest : public CardWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dataDir;

    QAction* action(const char* name) { return named<QAction>(name); }
    fs::path backups() const { return ToFsPath(dataDir->path()) / "tavolet" / "backups"; }

private slots:
    void init() {
        // The window's backups go to a folder of the test's own.
        dataDir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir->path()));
        StartWindow(kToolsCatalogue);
        StartCard();
    }
    void cleanup() {
        StopCard();
        dataDir.reset();
    }

    // The pattern takes the slot exactly, and the card gets it pixel for pixel.
    void testPatternOnTheExampleModels() {
        for (const auto& [model, shot] :
             {std::pair{kSixInch, "test-pattern-600x800.png"}, std::pair{kTenInch, "test-pattern-1404x1872.png"}}) {
            ChooseModel(form(), model);
            QVERIFY(action("testPatternAction")->isEnabled());
            action("testPatternAction")->trigger();
            const DeviceInfo& device = *form().Session().Device();
            QVERIFY(form().Session().Slot(LogoSlot::startup).levels);
            QVERIFY(*form().Session().Slot(LogoSlot::startup).working.get() ==
                    GraysOfLevels(DrawTestPattern(device)->picture));
            QVERIFY(!action("turnRightAction")->isEnabled());
            QVERIFY(SaveScreenshot(&form(), QString::fromLatin1(shot)));
            Create(0);
            const InspectionReport report = InspectCardPath(card, &device);
            QVERIFY(report.ok());
            const InspectedFrame& frame = report.frames.front();
            QVERIFY(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel) ==
                    DrawTestPattern(device)->picture);
        }
    }

    // Made, then opened from the card: the slots hold the frames written.
    void cardLogoOpens() {
        for (const int model : {int{kSixInch}, int{kPackage}}) {
            ChooseModel(form(), model);
            OpenPicture(Picture(QStringLiteral("p.bmp"), 120, 90));
            Create(0);
            const DeviceInfo device = *form().Session().Device();
            const InspectionReport written = InspectCardPath(card, &device);
            QVERIFY(written.ok());
            presenter().boxes.clear();
            fakes->runModal = Answer(0);
            action("openCardLogoAction")->trigger();
            QVERIFY(presenter().boxes.empty());
            for (std::size_t i = 0; i < written.frames.size(); ++i) {
                const InspectedFrame& frame = written.frames[i];
                const auto slot = static_cast<LogoSlot>(i);
                QVERIFY(form().Session().Slot(slot).levels);
                QVERIFY(*form().Session().Slot(slot).working.get() ==
                        GraysOfLevels(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel)));
            }
        }
        // A logo.bin of another length: the check's words, nothing changes.
        ChooseModel(form(), kSixInch);
        std::ofstream(card / "jinke" / "logo" / "logo.bin", std::ios::binary | std::ios::trunc) << "short";
        presenter().boxes.clear();
        fakes->runModal = Answer(0);
        OpenPicture(Picture(QStringLiteral("q.bmp"), 50, 40));
        action("openCardLogoAction")->trigger();
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Warning);
        QVERIFY2(presenter().boxes[0].text.contains(QStringLiteral("logo.bin")), qPrintable(presenter().boxes[0].text));
        QVERIFY(!form().Session().Slot(LogoSlot::startup).levels);
    }

    // The success box names the backup's folder; a backup that cannot be
    // made asks, and only a yes writes.
    void backupBeforeTheWrite() {
        ChooseModel(form(), kSixInch);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 120, 90));
        Create(0);
        const CardFiles first = FilesUnder(card);
        action("testPatternAction")->trigger();
        presenter().boxes.clear();
        Create(0);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QVERIFY(presenter().boxes[0].text.startsWith(CoreText(kTextWritten)));
        QVERIFY2(presenter().boxes[0].text.contains(QDir::toNativeSeparators(dataDir->path())),
                 qPrintable(presenter().boxes[0].text));
        const std::vector<BackupEntry> listed = ListBackups(backups());
        QCOMPARE(listed.size(), std::size_t{1});

        // A file where the backups folder should be.
        std::ofstream(ToFsPath(dataDir->path()) / "blocked") << "x";
        StopWindow();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir->path() + QStringLiteral("/blocked")));
        StartWindow(kToolsCatalogue);
        fakes->listDrives = [this] { return std::vector<platform::DriveLine>{Drive(card, platform::DriveRemovable)}; };
        ChooseModel(form(), kSixInch);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 120, 90));
        const CardFiles second = FilesUnder(card);
        QVERIFY(second != first);
        presenter().answer = false;
        Create(0);
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QVERIFY(presenter().questions[0].text.endsWith(CoreText(kWriteWithoutBackupText)));
        QCOMPARE(FilesUnder(card), second);
        presenter().answer = true;
        Create(0);
        QCOMPARE(FilesUnder(card), first);
    }

    // The list shows each backup with its frames; a damaged one cannot be
    // chosen; the one chosen goes back onto the card.
    void earlierLogoComesBack() {
        ChooseModel(form(), kSixInch);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 120, 90));
        Create(0);
        const CardFiles first = FilesUnder(card);
        action("testPatternAction")->trigger();
        Create(0);
        const CardFiles second = FilesUnder(card);
        OpenPicture(Picture(QStringLiteral("q.bmp"), 300, 200));
        Create(0);
        // Two backups: the first logo and the pattern; the second is damaged.
        std::vector<BackupEntry> listed = ListBackups(backups());
        QCOMPARE(listed.size(), std::size_t{2});
        std::ofstream(listed[1].folder / "jinke" / "logo" / "logo.md5", std::ios::trunc) << "changed";
        const CardFiles third = FilesUnder(card);

        bool listShown = false;
        fakes->runModal = [&](QDialog& dialog) {
            if (dialog.objectName() != QLatin1String("backupListDialog")) return Answer(0)(dialog);
            listShown = true;
            dialog.show();
            auto* list = Named<QListWidget>(dialog, "backupList");
            [&] {
                QCOMPARE(list->count(), 2);
                QVERIFY(!list->item(0)->icon().isNull());
                QVERIFY(list->item(0)->flags() & Qt::ItemIsSelectable);
                QCOMPARE(list->item(1)->flags(), Qt::NoItemFlags);
                QVERIFY(list->item(1)->text().contains(CoreText(kBackupDamagedMark)));
                QCOMPARE(list->currentRow(), 0);
            }();
            SaveScreenshot(&dialog, QStringLiteral("backup-list.png"));
            QTest::mouseClick(Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            return dialog.result();
        };
        action("restoreAction")->trigger();
        QVERIFY(listShown);
        QCOMPARE(FilesUnder(card), second);
        // The logo it replaced was kept first.
        listed = ListBackups(backups());
        QCOMPARE(listed.size(), std::size_t{3});
        QVERIFY(third != second);
        QVERIFY(first != second);
    }
};

QTEST_MAIN(CardToolsTest)
#include "CardToolsTest.moc"
