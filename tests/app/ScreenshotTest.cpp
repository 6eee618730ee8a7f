#include "TestSupport.h"

#include "app/Controls.h"
#include "platform/Mounts.h"

#include <QAbstractItemView>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

// Saves pictures of the windows into the build folder for a person to look
// at, and checks the geometry they show.
class ScreenshotTest : public WindowTest {
    Q_OBJECT

private:
    void Save(QWidget* widget, const char* name) { QVERIFY2(SaveScreenshot(widget, QLatin1String(name)), name); }

    void CheckMainGeometry(TForm1& f) {
        QCOMPARE(f.size(), QSize(851, 698));
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 217, 698));
        QCOMPARE(f.ScrollBox1->geometry(), QRect(217, 0, 634, 698));
        QCOMPARE(f.Bevel1->geometry().bottom() + 1, f.Panel4->height());
        QCOMPARE(f.bOpen->y() + 41, f.Panel3->height());
    }

private slots:
    void initTestCase() {
        StartWindows();
        windows->form1->show();
    }
    void cleanupTestCase() { StopWindows(); }

    void startState() {
        TForm1& f = *windows->form1;
        CheckMainGeometry(f);
        Save(&f, "start.png");
    }

    void twoLogoModelWithDitheredPicture() {
        TForm1& f = *windows->form1;
        ChooseModel(f, kTwo);
        QImage photo(800, 500, QImage::Format_RGB888);
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x) {
                const int dx = x - 400, dy = y - 250;
                const int ring = (dx * dx + dy * dy) / 900 % 256;
                photo.setPixel(x, y, qRgb(x * 255 / 799, ring, y * 255 / 499));
            }
        }
        const QString path = folder->file(QStringLiteral("photo.jpg"));
        QVERIFY(photo.save(path, "JPG"));
        OpenPicture(f, path);
        QVERIFY(presenter->boxes.empty());
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(f.ImgStartup, QPoint(100, 20));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(f.ImgStartup->geometry(), QRect(0, 132, 600, 375));
        QCOMPARE(f.Panel3->height(), 120);
        CheckMainGeometry(f);
        Save(&f, "two_logo_model.png");
        f.ScrollBox1->verticalScrollBar()->setValue(f.ScrollBox1->verticalScrollBar()->maximum());
        Save(&f, "two_logo_model_scrolled.png");
        f.ScrollBox1->verticalScrollBar()->setValue(0);
    }

    void oneLogoModel() {
        // A fresh window: the first one has its model fixed by the picture.
        windows = std::make_unique<Windows>();
        TForm1& f = *windows->form1;
        f.show();
        ChooseModel(f, kOne);
        QCOMPARE(f.Panel3->height(), 70);
        CheckMainGeometry(f);
        Save(&f, "one_logo_model.png");
    }

    void driveDialog() {
        // Lines as the Linux listing makes them: label and size, a long
        // mount point shortened in the middle.
        auto mount = [](const char* point, const char* type, const char* device, platform::DriveType kind,
                        const char* label, std::uint64_t capacity) {
            platform::MountedDrive m;
            m.entry = platform::MountEntry{point, type, "/dev/x", false, device};
            m.type = kind;
            m.writable = true;
            m.label = label;
            m.capacity = capacity;
            return m;
        };
        const std::vector<platform::DriveLine> lines = platform::BuildMountDriveLines(
            {mount("/", "ext4", "254:0", platform::DriveFixed, "", 64424509440ull),
             mount("/mnt/backup", "ext4", "8:1", platform::DriveFixed, "", 1000204886016ull),
             mount("/media/someone-with-a-long-name/VODOR", "vfat", "8:17", platform::DriveRemovable, "VODOR",
                   7948206080ull),
             mount("/run/media/someone/3F2A-1B4C", "exfat", "179:1", platform::DriveRemovable, "", 31914983424ull)},
            "/home/user");
        DriveSourceScope drives([lines] { return lines; });
        TForm2& d = *windows->form2;
        d.show();
        QCOMPARE(d.size(), QSize(290, 144));
        QCOMPARE(d.cbFlash->currentIndex(), 0);
        QCOMPARE(d.cbFlash->currentText(),
                 QStringLiteral(" /media/…-long-name/VODOR     Сменный диск (VODOR, 7,4 ГБ)"));
        // The closed box shortens the name to its width: the kind stays in sight.
        const QString shown = d.cbFlash->boxText();
        QVERIFY2(shown.contains(QStringLiteral("…")) && shown.endsWith(QStringLiteral("R  Сменный диск")),
                 qPrintable(shown));
        QVERIFY(d.cbFlash->fontMetrics().horizontalAdvance(shown) < d.cbFlash->width() - 20);
        QCOMPARE(d.cbFlash->toolTip(), d.cbFlash->currentText());  // the whole line
        QVERIFY2(shown.startsWith(QStringLiteral(" /me")), qPrintable(shown));
        Save(&d, "drive_dialog.png");
        // The open list, as wide as its longest line.
        d.cbFlash->showPopup();
        QCoreApplication::processEvents();
        Save(d.cbFlash->view()->window(), "drive_dialog_list.png");
        d.cbFlash->hidePopup();
        d.hide();
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
