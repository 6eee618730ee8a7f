#include "FrameCheck.h"
#include "TestSupport.h"

#include "app/Controls.h"
#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"
#include "output/UserMessage.h"

#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <array>
#include <filesystem>

using namespace tavolet;
using namespace tavolet::testing;

namespace fs = std::filesystem;

namespace {

bool FolderIsEmpty(const fs::path& folder) { return fs::is_empty(folder); }

}  // namespace

class CreateTest : public CardWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> otherDir;
    fs::path other;

private slots:
    void init() {
        StartWindows();
        otherDir = std::make_unique<QTemporaryDir>();
        other = ToFsPath(otherDir->path());
        // A fixed disk first, the card second.
        StartCard({Drive(" " + other.string() + "     Жесткий диск", other, platform::DriveFixed)});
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
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 100, 100));
        Create(1, how);
        QCOMPARE(dialogsShown, 1);
        QVERIFY(presenter->boxes.empty());
        QVERIFY(FolderIsEmpty(card));
        QVERIFY(FolderIsEmpty(other));
        QVERIFY(form().bCreate->isEnabled());
    }

    void writesTheModelsFiles_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("shutdownPicture");
        QTest::addColumn<bool>("adjust");
        QTest::newRow("card files, both logos, adjusted and dragged") << int(kTwo) << true << true;
        QTest::newRow("card files, startup only") << int(kTwo) << false << false;
        QTest::newRow("card files, 8 bits, no message area") << int(kSmall) << true << true;
        QTest::newRow("package, 2 bits") << int(kOne) << false << true;
        QTest::newRow("package, 1 bit") << int(kTinyPackage) << false << false;
    }
    void writesTheModelsFiles() {
        QFETCH(int, model);
        QFETCH(bool, shutdownPicture);
        QFETCH(bool, adjust);
        TForm1& f = form();
        ChooseModel(f, model);
        const DeviceInfo device = *form().Session().Device();
        OpenPicture(f, Picture(QStringLiteral("start.bmp"), 37, 23));
        if (adjust) {
            QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
            QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
            QTest::keyClick(f.tbCon_startup, Qt::Key_PageUp);
            QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(f.ImgStartup, QPoint(-3000, -3000));
            QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(1, 1));
            QCOMPARE(f.ImgStartup->pos(), QPoint(0, 0));
        }
        if (shutdownPicture) {
            QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
            OpenPicture(f, Picture(QStringLiteral("stop.bmp"), 11, 29));
            if (adjust) QTest::keyClick(f.tbLum_shutdown, Qt::Key_Home);
        }
        const Bitmap startupPreview = f.ImgStartup->bitmap();
        const Bitmap shutdownPreview = f.ImgShutdown->bitmap();

        Create();
        QCOMPARE(dialogsShown, 1);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Information);
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Tavolet"));
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kTextWritten));
        QVERIFY(FolderIsEmpty(other));
        // The writers render the previews again, to the same pixels.
        QCOMPARE(f.ImgStartup->bitmap(), startupPreview);
        QCOMPARE(f.ImgShutdown->bitmap(), shutdownPreview);

        const InspectionReport report = InspectCardPath(card, &device);
        QVERIFY2(report.ok(), report.failures().empty() ? "" : report.failures()[0].c_str());
        if (device.kind == OutputKind::FirmwarePackage) {
            QVERIFY(fs::exists(CardPackagePath(card)));
            QVERIFY(!fs::exists(card / "jinke"));
            QCOMPARE(report.frames.size(), std::size_t{1});  // the startup slot alone
            CompareFrame(report.frames[0], startupPreview, f.ImgStartup->placement(), device);
        } else {
            QVERIFY(fs::exists(CardLogoBinPath(card)));
            QVERIFY(fs::exists(CardLogoMd5Path(card)));
            QVERIFY(!fs::exists(CardPackagePath(card)));
            QCOMPARE(fs::file_size(CardLogoBinPath(card)), 2 * std::uintmax_t(*FramebufferSize(device)));
            QCOMPARE(report.frames.size(), std::size_t{2});
            CompareFrame(report.frames[0], startupPreview, f.ImgStartup->placement(), device);
            CompareFrame(report.frames[1], shutdownPreview, f.ImgShutdown->placement(), device);
            if (!shutdownPicture) QVERIFY(shutdownPreview.empty());  // an all-0xFF frame
        }
    }

    void twiceInARowWritesAgain() {
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        Create(1);
        presenter->answer = true;  // yes, the fixed disk
        Create(0);                 // the other drive this time
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QCOMPARE(dialogsShown, 2);
        QCOMPARE(presenter->boxes.size(), std::size_t{2});
        QVERIFY(fs::exists(CardLogoBinPath(card)));
        QVERIFY(fs::exists(CardLogoBinPath(other)));
        const DeviceInfo device = *form().Session().Device();
        QVERIFY(InspectCardPath(other, &device).ok());
    }

    // Enter alone writes to the card, never to the fixed disk listed first;
    // the fixed disk is written to only after a yes.
    void aFixedDiskIsWrittenOnlyAfterYes() {
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        {
            ModalAnswer answer([this](QDialog& dialog) {
                ++dialogsShown;
                dialog.show();
                QTest::keyClick(static_cast<TForm2&>(dialog).cbFlash, Qt::Key_Return);
                return dialog.isVisible() ? 0 : dialog.result();
            });
            QTest::mouseClick(form().bCreate, Qt::LeftButton);
        }
        QVERIFY(presenter->questions.empty());
        QVERIFY(fs::exists(CardLogoBinPath(card)));
        QVERIFY(FolderIsEmpty(other));
        presenter->boxes.clear();
        Create(0);  // No
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QVERIFY(presenter->questions[0].text.contains(QString::fromStdString(other.string())));
        QVERIFY(presenter->boxes.empty());
        QVERIFY(FolderIsEmpty(other));
        presenter->answer = true;
        Create(0);  // Yes
        QCOMPARE(presenter->questions.size(), std::size_t{2});
        QVERIFY(fs::exists(CardLogoBinPath(other)));
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
    }

    void unsupportedDepthIsRefused() {
        ChooseModel(form(), kDepthFive);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        presenter->boxes.clear();
        Create();
        QCOMPARE(dialogsShown, 1);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Warning);
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kUnsupportedModelText));
        QVERIFY(FolderIsEmpty(card));
        QVERIFY(FolderIsEmpty(other));
    }

    void writerWarningsAreShown() {
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        const fs::path missing = card / "no such folder";
        DriveSourceScope gone([&] {
            return std::vector<platform::DriveLine>{
                Drive(" " + missing.string() + "     Сменный диск", missing, platform::DriveRemovable)};
        });
        Create(0);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Warning);
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kTextCreateFailed));
        QVERIFY(!fs::exists(missing));
    }

    void aCardUnmountedAfterListingIsRefused() {
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        // Listed as a mounted card, but by now only a plain folder.
        DriveSourceScope gone([&] {
            platform::DriveLine line = Drive(" " + card.string() + "     Сменный диск", card, platform::DriveRemovable);
            line.mountPoint = true;
            return std::vector<platform::DriveLine>{line};
        });
        Create(0);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Warning);
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kNoCardText));
        QVERIFY(FolderIsEmpty(card));
    }

    void oneCreateAtATime() {
        ChooseModel(form(), kTwo);
        OpenPicture(form(), Picture(QStringLiteral("p.bmp"), 60, 40));
        int nested = 0;
        ModalAnswer answer([&](QDialog&) {
            ++nested;
            // A second click while the first command waits does nothing.
            QTest::mouseClick(form().bCreate, Qt::LeftButton);
            return 2;
        });
        QTest::mouseClick(form().bCreate, Qt::LeftButton);
        QCOMPARE(nested, 1);
        // Afterwards the command runs again.
        QTest::mouseClick(form().bCreate, Qt::LeftButton);
        QCOMPARE(nested, 2);
    }
};

QTEST_MAIN(CreateTest)
#include "CreateTest.moc"
