#include "TestSupport.h"

#include "app/Controls.h"
#include "app/PreviewCanvas.h"
#include "imaging/ViewScale.h"

#include <QDir>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

const char* const kZoomCatalogue =
    "Big 1404x1872:1404:1872:4:0:0:0:1812:1404:60\n"  // 1: the large example screen
    "Two 600x800:600:800:4:0:0:200:700:200:40\n";     // 2

// A picture whose dithered preview has every gray in it.
QString Photo(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), (dx * dx + dy * dy) / 97 % 256, y * 255 / (height - 1)));
        }
    }
    image.save(path, "BMP");
    return path;
}

int GrayAt(const Bitmap& b, int x, int y) { return b.row(y)[x * 3]; }

}  // namespace

class ZoomTest : public WindowTest {
    Q_OBJECT

private:
    void Save(const char* name) { QVERIFY(SaveScreenshot(&form(), QLatin1String(name))); }

    void Key(int key) {
        QTest::keyClick(&form(), Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        StartWindows(kZoomCatalogue);
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { StopWindows(); }

    void startsAtOneToOne() {
        TForm1& f = form();
        ChooseModel(f, 1);
        QCOMPARE(f.Zoom(), (ViewScale{1, 1}));
        QCOMPARE(f.cbZoom->currentText(), QStringLiteral("1:1"));
        QCOMPARE(f.ImgPanel->size(), QSize(1409, 1877));
        // The status line lies below the view, inside the scroll box.
        QCOMPARE(f.ScrollBox1->geometry(), QRect(217, 0, 634, 698));
        QVERIFY(f.cbZoom->isVisible());
        QVERIFY(f.ScrollBox1->viewport()->geometry().bottom() < f.cbZoom->mapTo(f.ScrollBox1, QPoint(0, 0)).y());
    }

    void ctrlZeroShowsTheWholeScreen() {
        TForm1& f = form();
        ChooseModel(f, 1);
        Key(Qt::Key_0);
        QVERIFY(f.ZoomFits());
        QVERIFY(f.Zoom().Reduces());
        const QRect outline(f.Shape2->mapTo(f.ScrollBox1->viewport(), QPoint(0, 0)), f.Shape2->size());
        QVERIFY2(f.ScrollBox1->viewport()->rect().contains(outline), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                    .arg(outline.x())
                                                                                    .arg(outline.y())
                                                                                    .arg(outline.width())
                                                                                    .arg(outline.height())));
        // No room to spare on the limiting side: the fit is the largest.
        QVERIFY(outline.height() > f.ScrollBox1->viewport()->height() - 20);
        QVERIFY(f.cbZoom->currentText().startsWith(QStringLiteral("Весь экран")));
        // The fit follows the window.
        const int before = f.Shape2->height();
        f.resize(851, 500);
        QCoreApplication::processEvents();
        QVERIFY(f.Shape2->height() < before);
        QVERIFY(f.ScrollBox1->viewport()->rect().contains(
            QRect(f.Shape2->mapTo(f.ScrollBox1->viewport(), QPoint(0, 0)), f.Shape2->size())));
        Key(Qt::Key_1);
        QCOMPARE(f.Zoom(), (ViewScale{1, 1}));
        QVERIFY(!f.ZoomFits());
        QCOMPARE(f.Shape2->size(), QSize(1404, 1872));
    }

    void keysStepThroughTheScales() {
        TForm1& f = form();
        ChooseModel(f, 2);
        Key(Qt::Key_Plus);
        QCOMPARE(f.Zoom(), (ViewScale{2, 1}));
        Key(Qt::Key_Equal);
        QCOMPARE(f.Zoom(), (ViewScale{3, 1}));
        QCOMPARE(f.cbZoom->currentText(), QStringLiteral("3:1"));
        for (int i = 0; i < 5; ++i) Key(Qt::Key_Minus);
        QCOMPARE(f.Zoom(), (ViewScale{1, 3}));
        QCOMPARE(f.cbZoom->currentText(), QStringLiteral("1:3"));
        QCOMPARE(f.Shape2->size(), QSize(200, 266));
        // The list offers the same choices.
        QTest::keyClick(f.cbZoom, Qt::Key_Down);
        QCOMPARE(f.Zoom(), (ViewScale{1, 2}));
    }

    void magnifiedPixelsAreExactBlocks() {
        TForm1& f = form();
        ChooseModel(f, 2);
        OpenPicture(f, Photo(folder->file(QStringLiteral("photo.bmp")), 120, 90));
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        f.ZoomTo({2, 1});
        QCOMPARE(f.ImgStartup->size(), QSize(240, 180));
        QCOMPARE(f.ImgStartup->pos(), QPoint(2 * 240, 2 * 355));
        const Bitmap& preview = f.ImgStartup->bitmap();
        const QImage shot = f.ImgStartup->grab().toImage();
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 120; ++x) {
                const int gray = GrayAt(preview, x, y);
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        if (qGray(shot.pixel(2 * x + dx, 2 * y + dy)) != gray) {
                            QFAIL(qPrintable(QStringLiteral("reader pixel %1,%2").arg(x).arg(y)));
                        }
                    }
                }
            }
        }
    }

    void reducedPixelsAreAreaAverages() {
        TForm1& f = form();
        ChooseModel(f, 1);
        OpenPicture(f, Photo(folder->file(QStringLiteral("photo.bmp")), 1404, 1872));
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        Key(Qt::Key_0);
        const ViewScale s = f.Zoom();
        QVERIFY(s.Reduces());
        Save("fit_big_model.png");
        const Bitmap& preview = f.ImgStartup->bitmap();
        const QImage shot = f.ImgStartup->grab().toImage();
        QCOMPARE(shot.size(), QSize(int(ToView(1404, s)), int(ToView(1872, s))));
        // A sample of view pixels against their area average, by definition.
        const std::int64_t num = s.num, den = s.den;
        for (int k = 3; k < shot.height(); k += 37) {
            for (int j = 5; j < shot.width(); j += 41) {
                std::int64_t sum = 0;
                for (std::int64_t y = k * den / num; y * num < (k + 1) * den; ++y) {
                    const std::int64_t wy = std::min((y + 1) * num, (k + 1) * den) - std::max(y * num, k * den);
                    for (std::int64_t x = j * den / num; x * num < (j + 1) * den; ++x) {
                        const std::int64_t wx = std::min((x + 1) * num, (j + 1) * den) - std::max(x * num, j * den);
                        sum += wx * wy * GrayAt(preview, int(x), int(y));
                    }
                }
                QCOMPARE(qGray(shot.pixel(j, k)), int((sum + den * den / 2) / (den * den)));
            }
        }
        // A detail at 4:1 under the pointer: the dithering's single pixels.
        QWidget* viewport = f.ScrollBox1->viewport();
        const QPoint at = viewport->rect().center();
        for (int guard = 0; guard < 20 && !(f.Zoom() == ViewScale{4, 1}); ++guard) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QCOMPARE(f.Zoom(), (ViewScale{4, 1}));
        Save("detail_4_to_1.png");
    }

    void dragAtHalfMovesTwiceTheMouseDistance() {
        TForm1& f = form();
        ChooseModel(f, 2);
        OpenPicture(f, Photo(folder->file(QStringLiteral("p.bmp")), 100, 50));
        QCOMPARE(f.ImgStartup->placement(), (Placement{250, 375}));
        f.ZoomTo({1, 2});
        QCOMPARE(f.ImgStartup->geometry(), QRect(125, 187, 50, 25));
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(f.ImgStartup, QPoint(17, 6));  // 7 right, 4 up on the screen
        QCOMPARE(f.ImgStartup->placement(), (Placement{264, 367}));
        QCOMPARE(f.ImgStartup->pos(), QPoint(132, 183));
        // The clamps hold at any scale.
        QTest::mouseMove(f.ImgStartup, QPoint(-500, 900));
        QCOMPARE(f.ImgStartup->placement(), (Placement{0, 750}));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(0, 0));
        // Magnified, the picture follows the pointer in reader pixels.
        f.ZoomTo({4, 1});
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(f.ImgStartup, QPoint(52, 47));
        QCOMPARE(f.ImgStartup->placement(), (Placement{3, 750}));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(0, 0));
    }

    void wheelKeepsThePixelUnderThePointer() {
        TForm1& f = form();
        ChooseModel(f, 1);
        QWidget* viewport = f.ScrollBox1->viewport();
        // Scrolled into the screen, so that every scale has room to keep it.
        f.ScrollBox1->horizontalScrollBar()->setValue(400);
        f.ScrollBox1->verticalScrollBar()->setValue(600);
        const QPoint at(300, 200);
        const auto readerUnder = [&] {
            const QPoint canvas = f.ImgPanel->mapFrom(viewport, at);
            return f.ImgPanel->ToReader(canvas);
        };
        const Placement before = readerUnder();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCOMPARE(f.Zoom(), (ViewScale{2, 1}));
        QCOMPARE(readerUnder(), before);
        QWheelEvent back(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &back);
        QApplication::sendEvent(viewport, &back);
        QCOMPARE(f.Zoom(), (ViewScale{2, 3}));
        const Placement after = readerUnder();
        QVERIFY(std::abs(after.left - before.left) <= 1 && std::abs(after.top - before.top) <= 1);
    }
};

QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
