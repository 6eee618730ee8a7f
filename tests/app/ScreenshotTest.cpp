#include "TestSupport.h"

#include "app/Controls.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

// Saves pictures of the windows into the build folder for a person to look
// at, and checks the geometry they show.
class ScreenshotTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFolder> folder;
    std::unique_ptr<RecordingPresenter> presenter;
    std::unique_ptr<Windows> windows;
    QString outDir;

    void Save(QWidget* widget, const char* name) {
        QCoreApplication::processEvents();
        const QString path = outDir + QLatin1Char('/') + QLatin1String(name);
        QVERIFY2(widget->grab().save(path, "PNG"), qPrintable(path));
    }

    void CheckMainGeometry(TForm1& f) {
        QCOMPARE(f.size(), QSize(851, 698));
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 217, 698));
        QCOMPARE(f.ScrollBox1->geometry(), QRect(217, 0, 634, 698));
        QCOMPARE(f.Bevel1->geometry().bottom() + 1, f.Panel4->height());
        QCOMPARE(f.bOpen->y() + 41, f.Panel3->height());
    }

private slots:
    void initTestCase() {
        outDir = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
        QVERIFY(QDir().mkpath(outDir));
        folder = std::make_unique<CatalogueFolder>();
        presenter = std::make_unique<RecordingPresenter>();
        windows = std::make_unique<Windows>();
        windows->form1->show();
    }
    void cleanupTestCase() {
        windows.reset();
        presenter.reset();
        folder.reset();
    }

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
        DriveSourceScope drives([] {
            return std::vector<platform::DriveLine>{{" /media/user/CARD     Сменный диск", "/media/user/CARD"},
                                                    {" /     Жесткий диск", "/"}};
        });
        TForm2& d = *windows->form2;
        d.show();
        QCOMPARE(d.size(), QSize(290, 144));
        Save(&d, "drive_dialog.png");
        d.hide();
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
