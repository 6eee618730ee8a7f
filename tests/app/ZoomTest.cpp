#include "TestSupport.h"
#include "app/PreviewCanvas.h"
#include "imaging/ViewScale.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// In a window of the old first size, at 1:1:
const char* const kZoomCatalogue =
    "Two 600x800:600:800:4:0:0:200:700:200:40\n"             // 1: a little too tall
    "One 300x400 package:300:400:2:1:262144:10:350:100:5\n"  // 2: fits
    "Ten inch 1404x1872:1404:1872:4:0:0:502:1780:400:60\n";  // 3: far too large
// Positions in the model list, so their order must match the lines of the catalogue above; they
// start at 1 because item 0 is not a model.
enum ZoomModel { kTooTall = 1, kFits, kTenInch };

// A picture whose dithered preview has every gray in it.
QString Photo(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            // Red rises with x, blue with y, and green makes rings around the middle that start
            // again from 0 at a squared distance of 97 * 256. In a 120x90 picture the corner (0,
            // 0) has dx -60 and dy -45, so green is 5625 / 97 = 57. Both sides must be above 1, or
            // the ramps divide by zero.
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), (dx * dx + dy * dy) / 97 % 256, y * 255 / (height - 1)));
        }
    }
    image.save(path, "BMP");
    return path;
}

// Reads the first of a pixel's three bytes, which is its gray as long as the three are equal.
int GrayAt(const Bitmap& b, int x, int y) { return b.row(y)[x * 3]; }

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// The helpers look the widgets up again at each call, because init() builds a new window for each
// test and a kept pointer would outlive it.
class ZoomTest : public WindowTest {
    Q_OBJECT

private:
    void Save(const char* name) { QVERIFY(SaveScreenshot(&form(), QLatin1String(name))); }

    void Key(int key) {
        QTest::keyClick(&form(), Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    EditorView View() { return form().Editor().View(); }
    ViewScale Zoom() { return View().zoom; }
    QComboBox* ZoomList() { return named<QComboBox>("zoomList"); }
    QScrollArea* Area() { return named<QScrollArea>("canvasScrollArea"); }
    PreviewCanvas* Canvas() { return named<PreviewCanvas>("previewCanvas"); }
    PreviewImage* Startup() { return named<PreviewImage>("startupPreview"); }
    QWidget* Outline() { return named("screenOutline"); }

    // The screen's outline where the viewport shows it.
    QRect OutlineInView() { return QRect(Outline()->mapTo(Area()->viewport(), QPoint(0, 0)), Outline()->size()); }

    // Picks `text` in the zoom list with the keyboard.
    void ChooseZoom(const QString& text) {
        const int index = ZoomList()->findText(text);
        // Index -1 means the text is missing, and 0 is the whole-screen entry, whose text carries
        // a changing percentage; the tests reach that one with Ctrl+0.
        QVERIFY2(index > 0, qPrintable(text));
        // Each key press moves one entry and applies its scale on the way; the guard ends the loop
        // if the keys move nothing.
        for (int guard = 0; ZoomList()->currentIndex() < index && guard < 20; ++guard) {
            QTest::keyClick(ZoomList(), Qt::Key_Down);
        }
        for (int guard = 0; ZoomList()->currentIndex() > index && guard < 20; ++guard) {
            QTest::keyClick(ZoomList(), Qt::Key_Up);
        }
        QCOMPARE(ZoomList()->currentText(), text);
    }

    void Wheel(QPoint at, int delta) {
        QWidget* viewport = Area()->viewport();
        // A delta of 120 is one notch of a common wheel; positive zooms in, negative out. The
        // position is in viewport coordinates, since the event is sent straight to the viewport.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    // The reader pixel under `at` in the viewport.
    Placement ReaderUnder(QPoint at) { return Canvas()->ToReader(Canvas()->mapFrom(Area()->viewport(), at)); }

private slots:
    void init() {
        StartWindow(kZoomCatalogue);
        QApplication::setActiveWindow(&form());
        // Qt matches window shortcuts only in the active window, so Ctrl keys sent before this
        // wait succeeds could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { StopWindow(); }

    void opensAtOneToOneWhereTheScreenFits() {
        ChooseModel(form(), kFits);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        QVERIFY(!View().zoomFits);
        QCOMPARE(ZoomList()->currentText(), QStringLiteral("1:1"));
        // One canvas pixel per reader pixel, the margin at (5, 5), the outline just outside.
        QCOMPARE(Canvas()->pos(), QPoint(5, 5));
        // The canvas is the 300x400 screen and 5 pixels more to the right and below; the outline
        // adds one pixel on each side, hence 302x402 from (4, 4).
        QCOMPARE(Canvas()->size(), QSize(305, 405));
        QCOMPARE(Outline()->geometry(), QRect(4, 4, 302, 402));
        // The picture and status lines lie below the view and its scroll bar.
        QVERIFY(ZoomList()->isVisible());
        QWidget* view = named("canvasView");
        QVERIFY(Area()->geometry().bottom() < named("pictureLine")->y());
        QVERIFY(named("pictureLine")->geometry().bottom() < named("statusLine")->y());
        QVERIFY(Area()->viewport()->mapTo(view, Area()->viewport()->rect().bottomLeft()).y() <
                ZoomList()->mapTo(view, QPoint(0, 0)).y());
    }

    // With no zoom chosen each model opens whole where its screen does not
    // fit at 1:1; once the user chose one, it holds for every model.
    void aChosenZoomWinsOverTheOpeningOne() {
        ChooseModel(form(), kTenInch);
        QVERIFY(View().zoomFits);
        QVERIFY(Zoom().Reduces());
        QCOMPARE(Zoom(), View().fittingScale);
        QVERIFY2(Area()->viewport()->rect().contains(OutlineInView()), qPrintable(Describe(OutlineInView())));
        QCOMPARE(ZoomList()->currentIndex(), 0);
        QVERIFY(ZoomList()->currentText().startsWith(QStringLiteral("Весь экран")));
        ChooseModel(form(), kFits);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        QVERIFY(!View().zoomFits);
        ChooseModel(form(), kTooTall);
        QVERIFY(View().zoomFits);

        ChooseZoom(QStringLiteral("1:2"));
        QCOMPARE(Zoom(), (ViewScale{1, 2}));
        // Without a choice the first of these opens whole and the second at 1:1, so the pair shows
        // the choice overriding both opening rules.
        for (const int model : {kTenInch, kFits}) {
            ChooseModel(form(), model);
            QCOMPARE(Zoom(), (ViewScale{1, 2}));
            QVERIFY(!View().zoomFits);
            QCOMPARE(ZoomList()->currentText(), QStringLiteral("1:2"));
        }
        // The whole screen chosen stays the whole screen.
        Key(Qt::Key_0);
        QVERIFY(View().zoomFits);
        ChooseModel(form(), kTenInch);
        QVERIFY(View().zoomFits);
        QVERIFY(Zoom().Reduces());
        QVERIFY(Area()->viewport()->rect().contains(OutlineInView()));
    }

    void ctrlZeroShowsTheWholeScreen() {
        ChooseModel(form(), kTenInch);
        Key(Qt::Key_1);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        QCOMPARE(Outline()->geometry(), QRect(Canvas()->pos() - QPoint(1, 1), QSize(1406, 1874)));
        Key(Qt::Key_0);
        QVERIFY(View().zoomFits);
        QVERIFY(Zoom().Reduces());
        QWidget* viewport = Area()->viewport();
        QVERIFY2(viewport->rect().contains(OutlineInView()), qPrintable(Describe(OutlineInView())));
        // No room to spare on the limiting side: the fit is the largest.
        QVERIFY(OutlineInView().height() > viewport->height() - 20);
        // Cut, not rounded: 2:3 would give 66. The zoom is read at each call, so the lambda serves
        // again after the resize.
        const auto percent = [this] { return int(std::int64_t{Zoom().num} * 100 / Zoom().den); };
        QCOMPARE(ZoomList()->currentText(), QStringLiteral("Весь экран (%1 %)").arg(percent()));
        // The fit follows the window.
        const int before = Outline()->height();
        form().resize(851, 500);
        QCoreApplication::processEvents();
        QVERIFY(Outline()->height() < before);
        QVERIFY(viewport->rect().contains(OutlineInView()));
        QCOMPARE(ZoomList()->currentText(), QStringLiteral("Весь экран (%1 %)").arg(percent()));
        Key(Qt::Key_1);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        QVERIFY(!View().zoomFits);
        QCOMPARE(Outline()->size(), QSize(1406, 1874));
    }

    void keysStepThroughTheScales() {
        ChooseModel(form(), kTooTall);
        const ViewScale fit = Zoom();
        QVERIFY(View().zoomFits);
        Key(Qt::Key_Plus);
        QCOMPARE(Zoom(), ZoomStepUp(fit));
        Key(Qt::Key_1);
        Key(Qt::Key_Plus);
        QCOMPARE(Zoom(), (ViewScale{2, 1}));
        Key(Qt::Key_Equal);
        QCOMPARE(Zoom(), (ViewScale{3, 1}));
        QCOMPARE(ZoomList()->currentText(), QStringLiteral("3:1"));
        // From 3:1 the five steps are 2:1, 1:1, 2:3, 1:2 and 1:3.
        for (int i = 0; i < 5; ++i) Key(Qt::Key_Minus);
        QCOMPARE(Zoom(), (ViewScale{1, 3}));
        QCOMPARE(ZoomList()->currentText(), QStringLiteral("1:3"));
        // 600 / 3 + 2 is 202; 800 / 3 is cut to 266, and the outline's 2 make 268.
        QCOMPARE(Outline()->size(), QSize(202, 268));
        // The list offers the same choices.
        QTest::keyClick(ZoomList(), Qt::Key_Down);
        QCOMPARE(Zoom(), (ViewScale{1, 2}));
    }

    void magnifiedPixelsAreExactBlocks() {
        ChooseModel(form(), kTooTall);
        OpenPicture(Photo(folder->file(QStringLiteral("photo.bmp")), 120, 90));
        QTest::mouseClick(Named(*named("startupAdjustments"), "ditherButton"), Qt::LeftButton);
        ChooseZoom(QStringLiteral("2:1"));
        QCOMPARE(Startup()->size(), QSize(240, 180));
        // The 120x90 picture starts centred on the 600x800 screen, at (600 - 120) / 2 = 240 and
        // (800 - 90) / 2 = 355, and 2:1 doubles both.
        QCOMPARE(Startup()->pos(), QPoint(2 * 240, 2 * 355));
        const Bitmap& preview = Startup()->bitmap();
        // The grab has view size, the bitmap reader size; comparing them by index needs a device
        // pixel ratio of 1.
        const QImage shot = Startup()->grab().toImage();
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 120; ++x) {
                const int gray = GrayAt(preview, x, y);
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // Reader pixel (x, y) owns view pixels 2x to 2x + 1 by 2y to 2y + 1: (119,
                        // 89) fills 238 to 239 by 178 to 179. Smoothing between neighbours would
                        // show up here.
                        if (qGray(shot.pixel(2 * x + dx, 2 * y + dy)) != gray) {
                            QFAIL(qPrintable(QStringLiteral("reader pixel %1,%2").arg(x).arg(y)));
                        }
                    }
                }
            }
        }
    }

    void reducedPixelsAreAreaAverages() {
        ChooseModel(form(), kTenInch);
        OpenPicture(Photo(folder->file(QStringLiteral("photo.bmp")), 1404, 1872));
        QTest::mouseClick(Named(*named("startupAdjustments"), "ditherButton"), Qt::LeftButton);
        QVERIFY(View().zoomFits);
        const ViewScale s = Zoom();
        QVERIFY(s.Reduces());
        Save("fit_big_model.png");
        const Bitmap& preview = Startup()->bitmap();
        const QImage shot = Startup()->grab().toImage();
        QCOMPARE(shot.size(), QSize(int(ToView(1404, s)), int(ToView(1872, s))));
        // A sample of view pixels against their area average, by definition.
        const std::int64_t num = s.num, den = s.den;
        for (int k = 3; k < shot.height(); k += 37) {
            for (int j = 5; j < shot.width(); j += 41) {
                std::int64_t sum = 0;
                // Lengths are multiplied by num to stay whole: reader pixel y spans y * num to (y
                // + 1) * num, and view pixel k spans k * den to (k + 1) * den. At 2:3, k = 1 spans
                // 3 to 6, so the loop starts at 3 / 2 = 1 and takes pixels 1 and 2, which overlap
                // it by 1 and 2.
                for (std::int64_t y = k * den / num; y * num < (k + 1) * den; ++y) {
                    const std::int64_t wy = std::min((y + 1) * num, (k + 1) * den) - std::max(y * num, k * den);
                    for (std::int64_t x = j * den / num; x * num < (j + 1) * den; ++x) {
                        const std::int64_t wx = std::min((x + 1) * num, (j + 1) * den) - std::max(x * num, j * den);
                        sum += wx * wy * GrayAt(preview, int(x), int(y));
                    }
                }
                // The overlaps add up to den on each axis, so den * den is the divisor, and half
                // of it added first rounds to the nearest gray. At 2:3 that is (sum + 4) / 9.
                QCOMPARE(qGray(shot.pixel(j, k)), int((sum + den * den / 2) / (den * den)));
            }
        }
        // A detail at 4:1 under the pointer: the dithering's single pixels.
        const QPoint at = Area()->viewport()->rect().center();
        for (int guard = 0; guard < 20 && !(Zoom() == ViewScale{4, 1}); ++guard) Wheel(at, 120);
        QCOMPARE(Zoom(), (ViewScale{4, 1}));
        Save("detail_4_to_1.png");
    }

    void dragAtHalfMovesTwiceTheMouseDistance() {
        ChooseModel(form(), kTooTall);
        OpenPicture(Photo(folder->file(QStringLiteral("p.bmp")), 100, 50));
        QCOMPARE(Startup()->placement(), (Placement{250, 375}));
        ChooseZoom(QStringLiteral("1:2"));
        // The centred (250, 375) halves to (125, 187): the odd 375 is cut, not rounded up.
        QCOMPARE(Startup()->geometry(), QRect(125, 187, 50, 25));
        QTest::mousePress(Startup(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(Startup(), QPoint(17, 6));  // 7 right, 4 up on the screen
        // Seven view pixels right are 14 reader pixels and 4 up are 8, so (250, 375) becomes (264,
        // 367).
        QCOMPARE(Startup()->placement(), (Placement{264, 367}));
        QCOMPARE(Startup()->pos(), QPoint(132, 183));
        // The clamps hold at any scale.
        QTest::mouseMove(Startup(), QPoint(-500, 900));
        // The left edge stops at 0 and the top at 800 - 50 = 750, which keeps the whole picture on
        // the screen.
        QCOMPARE(Startup()->placement(), (Placement{0, 750}));
        QTest::mouseRelease(Startup(), Qt::LeftButton, {}, QPoint(0, 0));
        // Magnified, the picture follows the pointer in reader pixels.
        ChooseZoom(QStringLiteral("4:1"));
        QTest::mousePress(Startup(), Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(Startup(), QPoint(52, 47));
        // 12 view pixels are 3 reader pixels at 4:1. The move down changes nothing, since the top
        // is already at its limit; that it is still 750 also shows that the release at (0, 0) did
        // not move the picture.
        QCOMPARE(Startup()->placement(), (Placement{3, 750}));
        QTest::mouseRelease(Startup(), Qt::LeftButton, {}, QPoint(0, 0));
    }

    // The scroll bars follow a zoom: Ctrl+wheel keeps the reader pixel under
    // the pointer, the keys the one in the middle of the view.
    void zoomKeepsThePixelInPlace() {
        ChooseModel(form(), kTenInch);
        Key(Qt::Key_1);
        QScrollBar* horizontal = Area()->horizontalScrollBar();
        QScrollBar* vertical = Area()->verticalScrollBar();
        // Scrolled into the screen, so that every scale has room to keep it.
        horizontal->setValue(400);
        vertical->setValue(600);
        const QPoint middle = Area()->viewport()->rect().center();
        const Placement centred = ReaderUnder(middle);
        Key(Qt::Key_Plus);
        QCOMPARE(Zoom(), (ViewScale{2, 1}));
        QCOMPARE(ReaderUnder(middle), centred);
        Key(Qt::Key_1);
        QCOMPARE(ReaderUnder(middle), centred);
        QCOMPARE(horizontal->value(), 400);
        QCOMPARE(vertical->value(), 600);

        const QPoint at(300, 200);
        const Placement before = ReaderUnder(at);
        Wheel(at, 120);
        QCOMPARE(Zoom(), (ViewScale{2, 1}));
        QCOMPARE(ReaderUnder(at), before);
        QVERIFY(horizontal->value() != 400 && vertical->value() != 600);
        Wheel(at, -120);
        Wheel(at, -120);
        QCOMPARE(Zoom(), (ViewScale{2, 3}));
        const Placement after = ReaderUnder(at);
        // At 2:3 one view pixel covers one and a half reader pixels, so the pixel under the
        // pointer can be off by one.
        QVERIFY(std::abs(after.left - before.left) <= 1 && std::abs(after.top - before.top) <= 1);
    }
};

QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
