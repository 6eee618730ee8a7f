#include "FrameCheck.h"
#include "TestSupport.h"

#include "app/Controls.h"
#include "app/PreviewCanvas.h"
#include "imaging/Fit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <QCheckBox>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// Counts what the mouse does anywhere in the program.
class MouseCounter final : public QObject {
public:
    MouseCounter() { qApp->installEventFilter(this); }
    ~MouseCounter() override { qApp->removeEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: ++events; break;
        default: break;
        }
        return false;
    }
};

// Pixels of `widget` in the highlight colour, as drawn now.
int HighlightPixels(QWidget* widget) {
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = widget->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF)) ++count;
        }
    }
    return count;
}

}  // namespace

class KeyboardTest : public CardWindowTest {
    Q_OBJECT

private:
    // A key as the keyboard sends it: to whatever has the focus.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the focus");
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }

    void Activate() {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // Gives the canvas the focus with the Tab key.
    void TabToCanvas() {
        for (int guard = 0; Focus() != form().ScrollBox1 && guard < 30; ++guard) Press(Qt::Key_Tab);
        QCOMPARE(Focus(), form().ScrollBox1);
    }

    Placement Place() const { return windows->form1->Session().Position(*windows->form1->Session().CurrentSlot()); }

private slots:
    void init() {
        StartWindows();
        StartCard();
    }
    void cleanup() { StopCard(); }

    // From the start to a written card with the keyboard alone.
    void keyboardOnlyPathToACard() {
        MouseCounter mouse;
        TForm1& f = form();
        Activate();
        QCOMPARE(Focus(), f.cbName);
        Press(Qt::Key_Down);  // the first model: two logos
        QCOMPARE(f.Session().Device()->name, std::string("Two 600x800"));

        {
            FileDialogAnswer answer([this](QFileDialog&) { return Picture(QStringLiteral("start.bmp"), 120, 60); });
            Press(Qt::Key_O, Qt::ControlModifier);
        }
        QVERIFY(f.Session().HasPicture(LogoSlot::startup));
        QCOMPARE(Place(), (Placement{240, 370}));

        // Through the strip with Tab: each control in turn. The two logo
        // buttons are a radio pair: Tab reaches the pressed one.
        const QList<QWidget*> strip = {f.bStartupLogo, f.bOpen, f.bDither_startup};
        for (QWidget* next : strip) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        Press(Qt::Key_Space);
        QVERIFY(f.bDither_startup->isChecked());
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.tbLum_startup);
        Press(Qt::Key_Right);
        QCOMPARE(f.tbLum_startup->value(), 16);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.tbCon_startup);
        Press(Qt::Key_Left);
        QCOMPARE(f.tbCon_startup->value(), 14);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.bCreate);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.ScrollBox1);
        Press(Qt::Key_Left, Qt::ShiftModifier);
        Press(Qt::Key_Left, Qt::ShiftModifier);
        Press(Qt::Key_Up);
        QCOMPARE(Place(), (Placement{220, 369}));

        // The shutdown logo: Ctrl+Tab, Ctrl+O, Ctrl+D, arrows.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        QVERIFY(f.bShutdownLogo->isChecked());
        {
            FileDialogAnswer answer([this](QFileDialog&) { return Picture(QStringLiteral("stop.bmp"), 30, 40); });
            Press(Qt::Key_O, Qt::ControlModifier);
        }
        QVERIFY(f.Session().HasPicture(LogoSlot::shutdown));
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(f.bDither_shutdown->isChecked());
        QVERIFY(f.bDither_startup->isChecked());
        QCOMPARE(Focus(), f.ScrollBox1);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Place(), (Placement{285, 390}));

        // Ctrl+S, and Enter in the drive dialog: the card is preselected.
        int dialogs = 0;
        {
            ModalAnswer answer([&](QDialog& dialog) {
                ++dialogs;
                dialog.show();
                QWidget* inDialog = dialog.focusWidget();
                if (!inDialog) inDialog = static_cast<TForm2&>(dialog).cbFlash;
                QTest::keyClick(inDialog, Qt::Key_Return);
                return dialog.isVisible() ? 0 : dialog.result();
            });
            Press(Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(dialogs, 1);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kTextWritten));
        QCOMPARE(mouse.events, 0);

        const DeviceInfo device = *f.Session().Device();
        const InspectionReport report = InspectCardPath(card, &device);
        QVERIFY2(report.ok(), report.failures().empty() ? "" : report.failures()[0].c_str());
        QCOMPARE(report.frames.size(), std::size_t{2});
        CompareFrame(report.frames[0], f.ImgStartup->bitmap(), f.Session().Position(LogoSlot::startup), device);
        CompareFrame(report.frames[1], f.ImgShutdown->bitmap(), f.Session().Position(LogoSlot::shutdown), device);
        QCOMPARE(f.Session().Settings(LogoSlot::startup), (RenderSettings{16, 14, true}));
        QCOMPARE(f.Session().Settings(LogoSlot::shutdown), (RenderSettings{15, 15, true}));
    }

    // The whole Tab cycle, forwards and back; hidden and disabled controls
    // are passed over.
    void tabOrder() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        f.cbName->setFocus(Qt::OtherFocusReason);
        const QList<QWidget*> cycle = {f.bStartupLogo,  f.bOpen,   f.bDither_startup, f.tbLum_startup,
                                       f.tbCon_startup, f.bCreate, f.ScrollBox1,      f.chBestQuality,
                                       f.cbFit,         f.cbZoom,  f.Memo1,           f.cbName};
        for (QWidget* next : cycle) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        for (int i = static_cast<int>(cycle.size()) - 2; i >= 0; --i) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focus(), cycle[i]);
        }
        // The arrow keys go from one logo button to the other, and press it.
        f.bStartupLogo->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Down);
        QCOMPARE(Focus(), f.bShutdownLogo);
        QVERIFY(f.bShutdownLogo->isChecked());
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), f.cbName);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.bShutdownLogo);  // now the pressed one
        Press(Qt::Key_Up);
        QCOMPARE(Focus(), f.bStartupLogo);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        // On the shutdown slot its own controls take the place of the startup ones.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        f.bOpen->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), f.bCreate);  // no picture yet: its controls are disabled
        OpenPicture(f, Picture(QStringLiteral("q.bmp"), 30, 40));
        f.bOpen->setFocus(Qt::TabFocusReason);
        for (QWidget* next : {static_cast<QWidget*>(f.bDither_shutdown), static_cast<QWidget*>(f.tbLum_shutdown),
                              static_cast<QWidget*>(f.tbCon_shutdown), static_cast<QWidget*>(f.bCreate)}) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
    }

    // Arrow keys on the canvas: one reader pixel, ten with Shift, and the
    // drag's clamps at every edge.
    void arrowsClampLikeTheDrag_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("picture");  // none when empty
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPoint>("place");
        const QSize p(100, 50);  // centred at (250, 375) on 600 x 800
        QTest::newRow("left by one") << int(kTwo) << p << int(Qt::Key_Left) << false << 1 << QPoint(249, 375);
        QTest::newRow("right by one") << int(kTwo) << p << int(Qt::Key_Right) << false << 1 << QPoint(251, 375);
        QTest::newRow("up by one") << int(kTwo) << p << int(Qt::Key_Up) << false << 1 << QPoint(250, 374);
        QTest::newRow("down by one") << int(kTwo) << p << int(Qt::Key_Down) << false << 1 << QPoint(250, 376);
        QTest::newRow("Shift left by ten") << int(kTwo) << p << int(Qt::Key_Left) << true << 1 << QPoint(240, 375);
        QTest::newRow("Shift right by ten") << int(kTwo) << p << int(Qt::Key_Right) << true << 1 << QPoint(260, 375);
        QTest::newRow("Shift up by ten") << int(kTwo) << p << int(Qt::Key_Up) << true << 1 << QPoint(250, 365);
        QTest::newRow("Shift down by ten") << int(kTwo) << p << int(Qt::Key_Down) << true << 1 << QPoint(250, 385);
        QTest::newRow("onto the left edge") << int(kTwo) << p << int(Qt::Key_Left) << false << 250 << QPoint(0, 375);
        QTest::newRow("past the left edge") << int(kTwo) << p << int(Qt::Key_Left) << false << 253 << QPoint(0, 375);
        QTest::newRow("Shift past the left edge")
            << int(kTwo) << p << int(Qt::Key_Left) << true << 26 << QPoint(0, 375);
        QTest::newRow("past the top edge") << int(kTwo) << p << int(Qt::Key_Up) << false << 377 << QPoint(250, 0);
        QTest::newRow("Shift past the top edge") << int(kTwo) << p << int(Qt::Key_Up) << true << 38 << QPoint(250, 0);
        QTest::newRow("past the right edge")
            << int(kTwo) << p << int(Qt::Key_Right) << false << 252 << QPoint(500, 375);
        QTest::newRow("Shift past the right edge")
            << int(kTwo) << p << int(Qt::Key_Right) << true << 26 << QPoint(500, 375);
        QTest::newRow("past the bottom edge")
            << int(kTwo) << p << int(Qt::Key_Down) << false << 377 << QPoint(250, 750);
        QTest::newRow("Shift past the bottom edge")
            << int(kTwo) << p << int(Qt::Key_Down) << true << 38 << QPoint(250, 750);
        QTest::newRow("a screen-sized picture stays")
            << int(kSmall) << QSize(40, 30) << int(Qt::Key_Left) << true << 1 << QPoint(0, 0);
        QTest::newRow("a screen-sized picture stays, down")
            << int(kSmall) << QSize(40, 30) << int(Qt::Key_Down) << false << 3 << QPoint(0, 0);
        // Before a picture: the empty preview is larger than this screen, the
        // right and bottom clamps win, as when it is dragged.
        QTest::newRow("empty preview on a small screen")
            << int(kSmall) << QSize() << int(Qt::Key_Left) << false << 1 << QPoint(-65, -75);
        QTest::newRow("empty preview on a large screen")
            << int(kTwo) << QSize() << int(Qt::Key_Up) << true << 5 << QPoint(48, 0);
    }
    void arrowsClampLikeTheDrag() {
        QFETCH(int, model);
        QFETCH(QSize, picture);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, presses);
        QFETCH(QPoint, place);
        TForm1& f = form();
        ChooseModel(f, model);
        const QString path =
            picture.isEmpty() ? QString() : Picture(QStringLiteral("p.bmp"), picture.width(), picture.height());
        if (!path.isEmpty()) OpenPicture(f, path);
        const Placement start = Place();
        Activate();
        TabToCanvas();
        for (int i = 0; i < presses; ++i) Press(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(Place(), (Placement{place.x(), place.y()}));
        QCOMPARE(f.ImgStartup->pos(), place);  // at 1:1 the view follows

        if (path.isEmpty()) return;
        // The same way in one drag ends at the same place.
        OpenPicture(f, path);
        QCOMPARE(Place(), start);
        const int step = shift ? 10 : 1;
        const int way = step * presses;
        const QPoint by = key == Qt::Key_Left    ? QPoint(-way, 0)
                          : key == Qt::Key_Right ? QPoint(way, 0)
                          : key == Qt::Key_Up    ? QPoint(0, -way)
                                                 : QPoint(0, way);
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(f.ImgStartup, QPoint(5, 5) + by);
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5) + by);
        QCOMPARE(Place(), (Placement{place.x(), place.y()}));
    }

    // Arrows with Ctrl or Alt, and keys other than arrows, are the scroll
    // area's as before; without a model the arrows move nothing.
    void otherKeysStayTheScrollAreas() {
        TForm1& f = form();
        Activate();
        f.ScrollBox1->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Left);  // no model: nothing happens, nothing fails
        QVERIFY(!f.Session().Device());
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        f.ScrollBox1->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Left, Qt::ControlModifier);
        Press(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Place(), (Placement{250, 375}));
        // The zoom keys work with the canvas focused.
        Press(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(f.Zoom(), ZoomStepDown({1, 1}));
        Press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.Zoom(), (ViewScale{1, 1}));
        // Magnified, a press still moves by one reader pixel.
        Press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(f.Zoom(), ZoomStepUp({1, 1}));
        Press(Qt::Key_Right);
        QCOMPARE(Place(), (Placement{251, 375}));
        QCOMPARE(f.ImgStartup->pos(), f.ImgPanel->ToView({251, 375}));
    }

    // A click on the canvas gives it the focus; a click on a speed button
    // leaves the focus where it was.
    void clickFocusesTheCanvas() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        f.cbName->setFocus(Qt::OtherFocusReason);
        QVERIFY(f.ScrollBox1->focusMark()->isHidden());
        QTest::mouseClick(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(Focus(), f.ScrollBox1);
        QVERIFY(!f.ScrollBox1->focusMark()->isHidden());
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QVERIFY(f.bDither_startup->isChecked());
        QCOMPARE(Focus(), f.ScrollBox1);
        Press(Qt::Key_Down);
        QCOMPARE(Place(), (Placement{250, 376}));
        f.cbName->setFocus(Qt::OtherFocusReason);
        QVERIFY(f.ScrollBox1->focusMark()->isHidden());
    }

    // The shortcuts work wherever the focus is; no control keeps them.
    void shortcutsFromEveryControl() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        int dialogs = 0, opened = 0;
        ModalAnswer modal([&](QDialog&) {
            ++dialogs;
            return 2;
        });
        FileDialogAnswer files([&](QFileDialog&) {
            ++opened;
            return QString();
        });
        const QList<QWidget*> places = {f.cbName,          f.bStartupLogo,  f.bOpen,
                                        f.bDither_startup, f.tbLum_startup, f.bCreate,
                                        f.ScrollBox1,      f.cbZoom,        f.Memo1};
        int round = 0;
        for (QWidget* place : places) {
            ++round;
            // The shutdown slot's controls are hidden on the way back.
            if (f.Session().CurrentSlot() != LogoSlot::startup) Press(Qt::Key_Tab, Qt::ControlModifier);
            place->setFocus(Qt::TabFocusReason);
            QCOMPARE(Focus(), place);
            Press(Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(f.bDither_startup->isChecked(), round % 2 == 1);
            Press(Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(opened, round);
            Press(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(dialogs, round);
            Press(Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY2(f.Session().CurrentSlot() == LogoSlot::shutdown, qPrintable(place->objectName()));
        }
    }

    // Shortcuts do what the mouse could, and nothing where it could not.
    void shortcutsFollowTheButtons() {
        TForm1& f = form();
        Activate();
        int dialogs = 0;
        int opened = 0;
        ModalAnswer modal([&](QDialog&) {
            ++dialogs;
            return 2;
        });
        FileDialogAnswer files([&](QFileDialog&) {
            ++opened;
            return QString();
        });
        // No model: no open, no create.
        Press(Qt::Key_O, Qt::ControlModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        Press(Qt::Key_D, Qt::ControlModifier);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs, 0);
        // A one-logo model: Ctrl+Tab keeps the startup slot.
        ChooseModel(f, kOne);
        f.cbName->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        Press(Qt::Key_D, Qt::ControlModifier);  // no picture: dithering stays off
        QVERIFY(!f.bDither_startup->isChecked());
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 0);
        Press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opened, 1);
        // Two logos: Ctrl+Tab goes back and forth.
        ChooseModel(f, kTwo);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        QVERIFY(f.bShutdownLogo->isChecked());
        QVERIFY(!f.ImgShutdown->isHidden());
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QVERIFY(f.bStartupLogo->isChecked());
        // Dithering: Ctrl+D flips it twice.
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        const Bitmap plain = f.ImgStartup->bitmap();
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(f.bDither_startup->isChecked());
        QVERIFY(f.Session().Settings(LogoSlot::startup).dither);
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!f.Session().Settings(LogoSlot::startup).dither);
        QCOMPARE(f.ImgStartup->bitmap(), plain);
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
        // The tooltips name the keys.
        QCOMPARE(f.bStartupLogo->toolTip(), QStringLiteral("Заставка при включении (Ctrl+Tab)"));
        QCOMPARE(f.bShutdownLogo->toolTip(), QStringLiteral("Заставка при выключении (Ctrl+Tab)"));
        QCOMPARE(f.ScrollContent->toolTip(), QString::fromUtf8(kCanvasKeysTip));
    }

    // The focus mark shows on a speed button and round the canvas only while
    // it has the focus. Pictures for a person to look at go to the build folder's screenshots.
    void focusMarksAreVisible() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 300, 200));
        Activate();
        f.cbName->setFocus(Qt::OtherFocusReason);
        for (QToolButton* button : {f.bStartupLogo, f.bShutdownLogo, f.bOpen, f.bDither_startup, f.bCreate}) {
            QCOMPARE(HighlightPixels(button), 0);
            button->setFocus(Qt::TabFocusReason);
            const int marked = HighlightPixels(button);
            // Two pixels all round, less the corners shared.
            QVERIFY2(marked >= 2 * (button->width() + button->height()), qPrintable(button->objectName()));
            QVERIFY(SaveScreenshot(f.Panel3, QStringLiteral("focus_") + button->objectName() + QStringLiteral(".png")));
        }
        f.ScrollBox1->setFocus(Qt::TabFocusReason);
        QVERIFY(!f.ScrollBox1->focusMark()->isHidden());
        QCOMPARE(f.ScrollBox1->focusMark()->geometry(), f.ScrollBox1->viewport()->geometry());
        QVERIFY(HighlightPixels(f.ScrollBox1) >= 2 * f.ScrollBox1->viewport()->width());
        QVERIFY(SaveScreenshot(&f, QStringLiteral("focus_canvas.png")));
        f.bOpen->setFocus(Qt::TabFocusReason);
        QVERIFY(f.ScrollBox1->focusMark()->isHidden());
        QVERIFY(SaveScreenshot(&f, QStringLiteral("focus_open_whole_window.png")));
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
