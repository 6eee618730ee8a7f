#include "FrameCheck.h"
#include "TestSupport.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "output/UserMessage.h"
#include "translations/Translations.h"

#include <QAction>
#include <QFileDialog>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <filesystem>

using namespace tavolet;
using namespace tavolet::testing;

namespace fs = std::filesystem;

namespace {

// The shared catalogue's unwritable line is refused when it loads; this one
// takes a model no frame can be made for (past the 64 MiB limit), so that
// the create command is the one to refuse it.
const char* const kCreateCatalogue =
    "Two 600x800:600:800:4:0:0:200:700:200:40\n"             // 1: two logos, message area
    "One 300x400 package:300:400:2:1:262144:10:350:100:5\n"  // 2: one logo, flat message area
    "Tiny 1bpp package:240:320:1:8:65536:20:290:200:24\n"    // 3: one logo, 1 bit
    "Small 40x30:40:30:8:0:0:0:0:0:0\n"                      // 4: no message area
    "Huge 9000x9000:9000:9000:8:0:0:0:0:0:0\n";              // 5: refused by the create command

// Starts at 1 so that the names match the catalogue's lines: kOneLogo is 2 and kHuge 5.
enum CreateModel { kTwoLogos = 1, kOneLogo, kOneBit, kEightBits, kHuge };

}  // namespace

class CreateTest : public CardWindowTest {
    Q_OBJECT

private:
    // Owns the folder that `other` points to: resetting it deletes the folder with what was
    // written there.
    std::unique_ptr<QTemporaryDir> otherDir;
    fs::path other;

    PreviewImage* preview(const char* name) { return named<PreviewImage>(name); }
    template <typename T>
    T* startupAdjustment(const char* name) {
        return Named<T>(*named("startupAdjustments"), name);
    }
    void OpenModelAndPicture(int model = kTwoLogos) {
        ChooseModel(form(), model);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 60, 40));
        QVERIFY(named("createButton")->isEnabled());
    }
    // Exactly one warning box, with `text`.
    void CheckOneWarning(const QString& text) {
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Warning);
        QCOMPARE(presenter().boxes[0].caption, QStringLiteral("Предупреждение"));
        QCOMPARE(presenter().boxes[0].text, text);
    }

private slots:
    // Logo files written beside an old package: the removal is offered, and
    // done only on a yes.
    void oldPackageIsOfferedForRemoval_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("kept") << false;
        QTest::newRow("removed") << true;
    }
    void oldPackageIsOfferedForRemoval() {
        QFETCH(bool, answer);
        for (const char* name : {"ZOVIDERE.PAK", "ZOVIDERE.LST"}) {
            QFile file(QString::fromStdString((card / name).string()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        OpenModelAndPicture(kTwoLogos);
        presenter().answer = answer;
        Create();
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QVERIFY(presenter().questions[0].text.startsWith(CoreText(kTextOldPackageLeft)));
        // The old package was backed up first; the box names the folder too.
        QVERIFY(presenter().boxes.front().text.startsWith(CoreText(kTextWritten)));
        QCOMPARE(fs::exists(card / "ZOVIDERE.PAK"), !answer);
        QCOMPARE(fs::exists(card / "ZOVIDERE.LST"), !answer);
        QCOMPARE(presenter().boxes.size(), answer ? std::size_t{2} : std::size_t{1});
        if (answer) QCOMPARE(presenter().boxes.back().text, CoreText(kTextOldPackageRemoved));
        QVERIFY(fs::exists(card / "jinke" / "logo" / "logo.bin"));
    }

    void init() {
        StartWindow(kCreateCatalogue);
        QVERIFY(presenter().boxes.empty());
        otherDir = std::make_unique<QTemporaryDir>();
        other = ToFsPath(otherDir->path());
        // A fixed disk first, the card second.
        StartCard({Drive(other, platform::DriveFixed)});
    }
    void cleanup() {
        StopCard();
        otherDir.reset();
    }

    void leavingTheDialogTouchesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    void leavingTheDialogTouchesNothing() {
        QFETCH(QString, how);
        OpenModelAndPicture();
        Create(1, how);
        QCOMPARE(dialogsShown, 1);
        QVERIFY(presenter().boxes.empty());
        QVERIFY(presenter().questions.empty());
        QVERIFY(fs::is_empty(card));
        QVERIFY(fs::is_empty(other));
        QVERIFY(named("createButton")->isEnabled());
        QVERIFY(named<QAction>("createAction")->isEnabled());
    }

    void writesTheModelsFiles_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("shutdownPicture");
        QTest::addColumn<bool>("adjust");
        QTest::newRow("card files, both logos, adjusted and dragged") << int(kTwoLogos) << true << true;
        QTest::newRow("card files, startup only") << int(kTwoLogos) << false << false;
        QTest::newRow("card files, 8 bits, no message area") << int(kEightBits) << true << true;
        QTest::newRow("package, 2 bits") << int(kOneLogo) << false << true;
        QTest::newRow("package, 1 bit") << int(kOneBit) << false << false;
    }
    void writesTheModelsFiles() {
        QFETCH(int, model);
        QFETCH(bool, shutdownPicture);
        QFETCH(bool, adjust);
        ChooseModel(form(), model);
        const DeviceInfo device = *form().Session().Device();
        OpenPicture(Picture(QStringLiteral("start.bmp"), 37, 23));
        PreviewImage* startup = preview("startupPreview");
        if (adjust) {
            QTest::mouseClick(startupAdjustment<QToolButton>("ditherButton"), Qt::LeftButton);
            QTest::keyClick(startupAdjustment<QSlider>("brightnessSlider"), Qt::Key_Right);
            QTest::keyClick(startupAdjustment<QSlider>("contrastSlider"), Qt::Key_PageUp);
            const RenderSettings set = form().Session().Slot(LogoSlot::startup).settings;
            QVERIFY(set.dither);
            QCOMPARE(set.brightness, RenderSettings{}.brightness + 1);
            QCOMPARE(set.contrast, RenderSettings{}.contrast + 2);
            QTest::mousePress(startup, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(startup, QPoint(-3000, -3000));
            QTest::mouseRelease(startup, Qt::LeftButton, {}, QPoint(1, 1));
            QCOMPARE(startup->pos(), QPoint(0, 0));
        }
        if (shutdownPicture) {
            QTest::mouseClick(named("shutdownLogoButton"), Qt::LeftButton);
            OpenPicture(Picture(QStringLiteral("stop.bmp"), 11, 29));
            if (adjust) {
                auto* page = named("shutdownAdjustments");
                QTest::keyClick(Named<QSlider>(*page, "brightnessSlider"), Qt::Key_Home);
                QCOMPARE(form().Session().Slot(LogoSlot::shutdown).settings.brightness, 0);
            }
        }
        const Bitmap startupPreview = startup->bitmap();
        const Bitmap shutdownPreview = preview("shutdownPreview")->bitmap();

        Create();
        QCOMPARE(dialogsShown, 1);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Information);
        QCOMPARE(presenter().boxes[0].caption, QStringLiteral("Tavolet"));
        QCOMPARE(presenter().boxes[0].text, OnCard(kTextWritten, card));
        QVERIFY(fs::is_empty(other));
        // The writers render the previews again, to the same pixels.
        QCOMPARE(startup->bitmap(), startupPreview);
        QCOMPARE(preview("shutdownPreview")->bitmap(), shutdownPreview);

        const InspectionReport report = InspectCardPath(card, &device);
        QVERIFY2(report.ok(), report.failures().empty() ? "" : report.failures()[0].c_str());
        if (device.kind == OutputKind::FirmwarePackage) {
            QVERIFY(fs::exists(CardPackagePath(card)));
            QVERIFY(!fs::exists(card / "jinke"));
            QCOMPARE(report.frames.size(), std::size_t{1});  // the startup slot alone
            CompareFrame(report.frames[0], startupPreview, startup->placement(), device);
        } else {
            QVERIFY(fs::exists(CardLogoBinPath(card)));
            QVERIFY(fs::exists(CardLogoMd5Path(card)));
            QVERIFY(!fs::exists(CardPackagePath(card)));
            QCOMPARE(fs::file_size(CardLogoBinPath(card)), 2 * std::uintmax_t(*FramebufferSize(device)));
            QCOMPARE(report.frames.size(), std::size_t{2});
            CompareFrame(report.frames[0], startupPreview, startup->placement(), device);
            CompareFrame(report.frames[1], shutdownPreview, preview("shutdownPreview")->placement(), device);
            if (!shutdownPicture) QVERIFY(shutdownPreview.empty());  // an all-0xFF frame
        }
    }

    void twiceInARowWritesAgain() {
        OpenModelAndPicture();
        Create(1);
        // Set after the first run, which asks nothing as it goes to the card; the one question
        // counted below is for the fixed disk.
        presenter().answer = true;  // yes, the fixed disk
        Create(0);                  // the other drive this time
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QCOMPARE(dialogsShown, 2);
        QCOMPARE(presenter().boxes.size(), std::size_t{2});
        QVERIFY(fs::exists(CardLogoBinPath(card)));
        QVERIFY(fs::exists(CardLogoBinPath(other)));
        const DeviceInfo device = *form().Session().Device();
        QVERIFY(InspectCardPath(other, &device).ok());
    }

    // Enter alone writes to the card, never to the fixed disk listed first;
    // the fixed disk is written to only after a yes.
    void aFixedDiskIsWrittenOnlyAfterYes() {
        OpenModelAndPicture();
        fakes->runModal = [this](QDialog& dialog) {
            ++dialogsShown;
            dialog.show();
            QTest::keyClick(Named(dialog, "driveList"), Qt::Key_Return);
            return dialog.isVisible() ? 0 : dialog.result();
        };
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        QCOMPARE(dialogsShown, 1);
        QVERIFY(presenter().questions.empty());
        QVERIFY(fs::exists(CardLogoBinPath(card)));
        QVERIFY(fs::is_empty(other));
        // Emptied so that the check after the No sees that run alone; the questions are kept and
        // reach 2 with the Yes.
        presenter().boxes.clear();
        Create(0);  // No
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QVERIFY(presenter().questions[0].text.contains(QString::fromStdString(other.string())));
        QVERIFY(presenter().boxes.empty());
        QVERIFY(fs::is_empty(other));
        presenter().answer = true;
        Create(0);  // Yes
        QCOMPARE(presenter().questions.size(), std::size_t{2});
        QVERIFY(fs::exists(CardLogoBinPath(other)));
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
    }

    // Any folder, chosen through the drive list's last line, is written as
    // the drive it lies on would be: on the card at once, on the fixed disk
    // after a yes.
    void anyFolderIsWrittenAsItsDriveWouldBe_data() {
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<bool>("answer");
        QTest::newRow("on the card") << true << false;
        QTest::newRow("on the fixed disk, No") << false << false;
        QTest::newRow("on the fixed disk, Yes") << false << true;
    }
    void anyFolderIsWrittenAsItsDriveWouldBe() {
        QFETCH(bool, onCard);
        QFETCH(bool, answer);
        const fs::path target = (onCard ? card : other) / "for the reader";
        fs::create_directories(target);
        OpenModelAndPicture();
        presenter().answer = answer;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        fakes->chooseFile = [&mode, target](QFileDialog& chooser) {
            mode = chooser.fileMode();
            return QFile::decodeName(target.c_str());
        };
        Create(2);  // past the fixed disk and the card
        QCOMPARE(mode, QFileDialog::Directory);
        QCOMPARE(presenter().questions.size(), std::size_t(onCard ? 0 : 1));
        if (!onCard) QVERIFY(presenter().questions[0].text.contains(QFile::decodeName(target.c_str())));
        const bool written = onCard || answer;
        QCOMPARE(fs::exists(CardLogoBinPath(target)), written);
        if (written) QVERIFY(presenter().boxes.front().text.startsWith(CoreText(kTextWritten)));
        QVERIFY(!fs::exists(CardLogoBinPath(card)));
        QVERIFY(!fs::exists(CardLogoBinPath(other)));
    }

    // Refused before the card is asked for: no drive dialog.
    void aModelWithoutAScreenLayoutIsRefused() {
        OpenModelAndPicture(kHuge);
        Create();
        QCOMPARE(dialogsShown, 0);
        CheckOneWarning(CoreText(kTextNoScreenLayout));
        QVERIFY(fs::is_empty(card));
        QVERIFY(fs::is_empty(other));
    }

    void writerWarningsAreShown() {
        OpenModelAndPicture();
        const fs::path missing = card / "no such folder";
        fakes->listDrives = [missing] {
            return std::vector<platform::DriveLine>{Drive(missing, platform::DriveRemovable)};
        };
        Create(0);
        QCOMPARE(dialogsShown, 1);
        CheckOneWarning(OnCard(kTextCreateFailed, missing));
        QVERIFY(!fs::exists(missing));
    }

    void aCardUnmountedAfterListingIsRefused() {
        OpenModelAndPicture();
        // Listed as a mounted card, but by now only a plain folder.
        fakes->listDrives = [this] {
            platform::DriveLine line = Drive(card, platform::DriveRemovable);
            line.mountPoint = true;
            return std::vector<platform::DriveLine>{line};
        };
        Create(0);
        QCOMPARE(dialogsShown, 1);
        CheckOneWarning(CoreText(kNoCardText));
        QVERIFY(fs::is_empty(card));
    }

    void oneCreateAtATime() {
        OpenModelAndPicture();
        int nested = 0;
        // Stands in for a waiting dialog. The check for 1 keeps the two tries to the first call;
        // had one of them opened a dialog, nested would be above 1 after the click. Rejected ends
        // the command with no message box.
        fakes->runModal = [&](QDialog&) {
            // A second click or Ctrl+S while the first command waits does nothing.
            if (++nested == 1) {
                QTest::mouseClick(named("createButton"), Qt::LeftButton);
                named<QAction>("createAction")->trigger();
            }
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        QCOMPARE(nested, 1);
        // Afterwards the command runs again.
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        QCOMPARE(nested, 2);
        QVERIFY(presenter().boxes.empty());
    }
};

QTEST_MAIN(CreateTest)
#include "CreateTest.moc"
