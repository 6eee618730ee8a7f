#include "FrameCheck.h"
#include "TestSupport.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "imaging/ViewScale.h"
#include "output/UserMessage.h"
#include "translations/Translations.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// Counts what the mouse does anywhere in the program.
class MouseCounter final : public QObject {
public:
    // A filter on the application object sees events for the program's widgets and windows before
    // they are delivered. One click may count more than once, on its way through window and
    // widget, so only a count of zero is exact.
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
        // False passes the event on, so counting does not change what the program does.
        return false;
    }
};

// Pixels of `widget` in the highlight colour, as drawn now.
int HighlightPixels(QWidget* widget) {
    // Lets pending focus and style events run first, so that the picture shows their effect.
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = widget->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte. The match is exact, so blended edge pixels do not
            // count.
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
        // Looked up anew for each press, since the key before may have moved the focus. With no
        // focus the failure is recorded and the key is dropped; the return leaves only this
        // helper, not the test.
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the focus");
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }

    // Has to come before the first Press(): while no window of the program is active,
    // focusWidget() is null and there is nothing to send a key to.
    void Activate() {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // A control of one slot's adjustments page.
    template <typename T = QWidget>
    T* Adjust(LogoSlot slot, const char* name) {
        // The two pages hold controls of the same names, such as ditherButton, so the search
        // starts at the page of `slot` and not at the window.
        return Named<T>(*named(slot == LogoSlot::startup ? "startupAdjustments" : "shutdownAdjustments"), name);
    }

    // The controls of the tone group under the slot's strip, in Tab order.
    QList<QWidget*> ToneControls(LogoSlot slot) {
        QWidget* groups = named(slot == LogoSlot::startup ? "startupGroups" : "shutdownGroups");
        QList<QWidget*> controls;
        for (const char* name : {"autoLevelsCheck", "invertCheck", "gammaSlider", "gammaField", "sharpenSlider"})
            controls << Named(*groups, name);
        return controls;
    }

    QScrollArea* Canvas() { return named<QScrollArea>("canvasScrollArea"); }
    PreviewImage* Preview(const char* name = "startupPreview") { return named<PreviewImage>(name); }

    // Gives the canvas the focus with the Tab key.
    void TabToCanvas() {
        // The guard ends the loop after 30 presses, so a Tab order that never reaches the canvas
        // fails in the comparison below instead of hanging.
        for (int guard = 0; Focus() != Canvas() && guard < 30; ++guard) Press(Qt::Key_Tab);
        QCOMPARE(Focus(), Canvas());
    }

    // The edge of the picture that leads a move by `key` is in view, with the
    // canvas margin beyond it.
    bool LeadingEdgeInView(int key) {
        QWidget* viewport = Canvas()->viewport();
        // The picture's rectangle in viewport coordinates, so scrolling is already counted in: a
        // negative left() means the left edge is scrolled out of view.
        const QRect shown(Preview()->mapTo(viewport, QPoint(0, 0)), Preview()->size());
        switch (key) {
        case Qt::Key_Left: return shown.left() - kCanvasMargin >= 0;
        // right() is the last pixel inside the rectangle, hence the strict comparison: in a
        // viewport 500 wide, right() plus the margin may be 499 at most.
        case Qt::Key_Right: return shown.right() + kCanvasMargin < viewport->width();
        case Qt::Key_Up: return shown.top() - kCanvasMargin >= 0;
        // Stands for the Down key; the tests pass arrow keys only.
        default: return shown.bottom() + kCanvasMargin < viewport->height();
        }
    }

    Placement Place() { return form().Session().Slot(*form().Session().CurrentSlot()).place; }
    ViewScale Zoom() { return form().Editor().View().zoom; }

    // Every file dialog answers `answer`, counting in `count` when given.
    void AnswerFiles(QString answer, int* count = nullptr) {
        // The answer is copied into the hook, but the counter is only pointed at, so it has to
        // outlive any call of the hook.
        fakes->chooseFile = [answer, count](QFileDialog&) {
            if (count) ++*count;
            return answer;
        };
    }

private slots:
    void init() {
        StartWindow();
        StartCard();
    }
    void cleanup() { StopCard(); }

    // From the start to a written card with the keyboard alone.
    void keyboardOnlyPathToACard() {
        MouseCounter mouse;
        const MainWindow& f = form();
        Activate();
        QCOMPARE(Focus(), named("modelList"));
        Press(Qt::Key_Down);  // the first model: two logos
        QCOMPARE(f.Session().Device()->name, std::string("Two 600x800"));

        AnswerFiles(Picture(QStringLiteral("start.bmp"), 120, 60));
        Press(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(f.Session().Slot(LogoSlot::startup).HasPicture());
        QCOMPARE(Place(), (Placement{240, 370}));

        // Through the strip with Tab: each control in turn. The two logo
        // buttons are a radio pair: Tab reaches the pressed one.
        for (QWidget* next :
             {named("startupLogoButton"), named("openButton"), Adjust(LogoSlot::startup, "ditherButton")}) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        Press(Qt::Key_Space);
        QVERIFY(Adjust<QToolButton>(LogoSlot::startup, "ditherButton")->isChecked());
        Press(Qt::Key_Tab);
        auto* brightness = Adjust<QSlider>(LogoSlot::startup, "brightnessSlider");
        QCOMPARE(Focus(), brightness);
        Press(Qt::Key_Right);
        QCOMPARE(brightness->value(), 16);
        Press(Qt::Key_Tab);
        auto* contrast = Adjust<QSlider>(LogoSlot::startup, "contrastSlider");
        QCOMPARE(Focus(), contrast);
        Press(Qt::Key_Left);
        QCOMPARE(contrast->value(), 14);
        for (QWidget* next : ToneControls(LogoSlot::startup)) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), named("createButton"));
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), Canvas());
        Press(Qt::Key_Left, Qt::ShiftModifier);
        Press(Qt::Key_Left, Qt::ShiftModifier);
        Press(Qt::Key_Up);
        QCOMPARE(Place(), (Placement{220, 369}));

        // The shutdown logo: Ctrl+Tab, Ctrl+O, Ctrl+D, arrows.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        QVERIFY(named<QToolButton>("shutdownLogoButton")->isChecked());
        AnswerFiles(Picture(QStringLiteral("stop.bmp"), 30, 40));
        Press(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(f.Session().Slot(LogoSlot::shutdown).HasPicture());
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(Adjust<QToolButton>(LogoSlot::shutdown, "ditherButton")->isChecked());
        QVERIFY(Adjust<QToolButton>(LogoSlot::startup, "ditherButton")->isChecked());
        QCOMPARE(Focus(), Canvas());
        Press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Place(), (Placement{285, 390}));

        // Ctrl+S, and Enter in the drive dialog: the card is preselected.
        const std::size_t boxesBefore = presenter().boxes.size();
        int dialogs = 0;
        fakes->runModal = [&](QDialog& dialog) {
            ++dialogs;
            dialog.show();
            QWidget* inDialog = dialog.focusWidget();
            if (!inDialog) inDialog = Named(dialog, "driveList");
            QTest::keyClick(inDialog, Qt::Key_Return);
            return dialog.isVisible() ? 0 : dialog.result();
        };
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
        QCOMPARE(presenter().boxes.size(), boxesBefore + 1);
        QCOMPARE(presenter().boxes.back().text, OnCard(kTextWritten, card));
        QCOMPARE(mouse.events, 0);

        const DeviceInfo device = *f.Session().Device();
        const InspectionReport report = InspectCardPath(card, &device);
        QVERIFY2(report.ok(), report.failures().empty() ? "" : report.failures()[0].c_str());
        QCOMPARE(report.frames.size(), std::size_t{2});
        CompareFrame(report.frames[0], Preview()->bitmap(), f.Session().Slot(LogoSlot::startup).place, device);
        CompareFrame(report.frames[1], Preview("shutdownPreview")->bitmap(), f.Session().Slot(LogoSlot::shutdown).place,
                     device);
        QCOMPARE(f.Session().Slot(LogoSlot::startup).settings, (RenderSettings{16, 14, true}));
        QCOMPARE(f.Session().Slot(LogoSlot::shutdown).settings, (RenderSettings{15, 15, true}));
    }

    // The whole Tab cycle, forwards and back; hidden and disabled controls
    // are passed over.
    void tabOrder() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        named("modelList")->setFocus(Qt::OtherFocusReason);
        const QList<QWidget*> cycle =
            QList<QWidget*>{named("startupLogoButton"), named("openButton"), Adjust(LogoSlot::startup, "ditherButton"),
                            Adjust(LogoSlot::startup, "brightnessSlider"),
                            Adjust(LogoSlot::startup, "contrastSlider")} +
            ToneControls(LogoSlot::startup) +
            QList<QWidget*>{named("createButton"), Canvas(),          named("bestQualityCheck"),
                            named("fitList"),      named("zoomList"), named("instructionText"),
                            named("modelList")};
        for (QWidget* next : cycle) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        for (int i = static_cast<int>(cycle.size()) - 2; i >= 0; --i) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focus(), cycle[i]);
        }
        // The arrow keys go from one logo button to the other, and press it.
        auto* startupButton = named<QToolButton>("startupLogoButton");
        auto* shutdownButton = named<QToolButton>("shutdownLogoButton");
        startupButton->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Down);
        QCOMPARE(Focus(), shutdownButton);
        QVERIFY(shutdownButton->isChecked());
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), named("modelList"));
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), shutdownButton);  // now the pressed one
        Press(Qt::Key_Up);
        QCOMPARE(Focus(), startupButton);
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        // On the shutdown slot its own controls take the place of the startup ones.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        named("openButton")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), named("createButton"));  // no picture yet: its controls are disabled
        OpenPicture(Picture(QStringLiteral("q.bmp"), 30, 40));
        named("openButton")->setFocus(Qt::TabFocusReason);
        for (QWidget* next :
             QList<QWidget*>{Adjust(LogoSlot::shutdown, "ditherButton"), Adjust(LogoSlot::shutdown, "brightnessSlider"),
                             Adjust(LogoSlot::shutdown, "contrastSlider")} +
                 ToneControls(LogoSlot::shutdown) + QList<QWidget*>{named("createButton")}) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
    }

    // Arrow keys on the canvas: one reader pixel, ten with Shift, and the
    // drag's clamps at every edge; the view follows the picture.
    void arrowsClampLikeTheDrag_data() {
        // By name: the rows must not depend on which catalogue lines load.
        QTest::addColumn<QString>("model");
        // Each row gives a picture size, a key with or without Shift, the number of presses and
        // the expected top left corner in reader pixels.
        QTest::addColumn<QSize>("picture");  // none when empty
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPoint>("place");
        const QSize p(100, 50);  // centred at (250, 375) on 600 x 800
        const QString two = QStringLiteral("Two 600x800"), small = QStringLiteral("Small 40x30");
        const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
        QTest::newRow("left by one") << two << p << left << false << 1 << QPoint(249, 375);
        QTest::newRow("right by one") << two << p << right << false << 1 << QPoint(251, 375);
        QTest::newRow("up by one") << two << p << up << false << 1 << QPoint(250, 374);
        QTest::newRow("down by one") << two << p << down << false << 1 << QPoint(250, 376);
        QTest::newRow("Shift left by ten") << two << p << left << true << 1 << QPoint(240, 375);
        QTest::newRow("Shift right by ten") << two << p << right << true << 1 << QPoint(260, 375);
        QTest::newRow("Shift up by ten") << two << p << up << true << 1 << QPoint(250, 365);
        QTest::newRow("Shift down by ten") << two << p << down << true << 1 << QPoint(250, 385);
        // Exactly 250 presses from x = 250 reach 0. The next row presses three times more and must
        // stay there instead of ending at -3.
        QTest::newRow("onto the left edge") << two << p << left << false << 250 << QPoint(0, 375);
        QTest::newRow("past the left edge") << two << p << left << false << 253 << QPoint(0, 375);
        // 26 presses of ten are 260 pixels for a way of 250, so the last one is clamped to 0.
        QTest::newRow("Shift past the left edge") << two << p << left << true << 26 << QPoint(0, 375);
        QTest::newRow("past the top edge") << two << p << up << false << 377 << QPoint(250, 0);
        QTest::newRow("Shift past the top edge") << two << p << up << true << 38 << QPoint(250, 0);
        // The right limit is 600 - 100 = 500; 252 presses from 250 would end at 502 without the
        // clamp.
        QTest::newRow("past the right edge") << two << p << right << false << 252 << QPoint(500, 375);
        QTest::newRow("Shift past the right edge") << two << p << right << true << 26 << QPoint(500, 375);
        // The bottom limit is 800 - 50 = 750; 377 presses from 375 would end at 752.
        QTest::newRow("past the bottom edge") << two << p << down << false << 377 << QPoint(250, 750);
        QTest::newRow("Shift past the bottom edge") << two << p << down << true << 38 << QPoint(250, 750);
        // With no room on either axis, both clamps of an axis meet at 0 and a press cannot move
        // the picture.
        QTest::newRow("a screen-sized picture stays") << small << QSize(40, 30) << left << true << 1 << QPoint(0, 0);
        QTest::newRow("a screen-sized picture stays, down")
            << small << QSize(40, 30) << down << false << 3 << QPoint(0, 0);
        // Before a picture: the empty preview is larger than this screen, the
        // right and bottom clamps win, as when it is dragged.
        QTest::newRow("empty preview on a small screen") << small << QSize() << left << false << 1 << QPoint(-65, -75);
        // Only y changes: 50 pixels up are enough to reach the top edge, while x stays at 48.
        QTest::newRow("empty preview on a large screen") << two << QSize() << up << true << 5 << QPoint(48, 0);
    }
    void arrowsClampLikeTheDrag() {
        QFETCH(QString, model);
        QFETCH(QSize, picture);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, presses);
        QFETCH(QPoint, place);
        const int index = named<QComboBox>("modelList")->findText(model);
        // findText() gives -1 for a model that is not in the list, so such a row stops here with
        // the model's name in the message.
        QVERIFY2(index > 0, qPrintable(model));
        ChooseModel(form(), index);
        // At 1:1 a view pixel is a reader pixel, for the drag below.
        named<QAction>("zoom100Action")->trigger();
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        const QString path =
            picture.isEmpty() ? QString() : Picture(QStringLiteral("p.bmp"), picture.width(), picture.height());
        if (!path.isEmpty()) OpenPicture(path);
        // Kept to show further down that opening the picture again brings it back to where the
        // keys started.
        const Placement start = Place();
        Activate();
        TabToCanvas();
        for (int i = 0; i < presses; ++i) Press(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(Place(), (Placement{place.x(), place.y()}));
        // At 1:1 the widget's position on the canvas is the placement itself, so this checks that
        // the view was moved along with the session.
        QCOMPARE(Preview()->pos(), place);

        // The rows without a picture end here: there is no file to open again for the drag.
        if (path.isEmpty()) return;
        QVERIFY(LeadingEdgeInView(key));

        // The same way in one drag ends at the same place.
        OpenPicture(path);
        // The drag has to begin where the key presses began, or the two end positions could not be
        // compared.
        QCOMPARE(Place(), start);
        const int step = shift ? 10 : 1;
        // May be more than the free way, as with the keys: 26 Shift presses give 260 pixels where
        // 250 are free, so the drag meets the same clamp.
        const int way = step * presses;
        const QPoint by = key == Qt::Key_Left    ? QPoint(-way, 0)
                          : key == Qt::Key_Right ? QPoint(way, 0)
                          : key == Qt::Key_Up    ? QPoint(0, -way)
                                                 : QPoint(0, way);
        // The points are relative to the preview. It is gripped at (5, 5) and one move carries the
        // whole distance, so moving left the target has a negative x.
        QTest::mousePress(Preview(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(Preview(), QPoint(5, 5) + by);
        QTest::mouseRelease(Preview(), Qt::LeftButton, {}, QPoint(5, 5) + by);
        QCOMPARE(Place(), (Placement{place.x(), place.y()}));
    }

    // The scroll bars follow a picture moved out of sight along the axis it
    // moves on, at 1:1 and magnified; the other one stays.
    void viewFollowsTheMovedPicture() {
        ChooseModel(form(), kTwo);
        const QString path = Picture(QStringLiteral("p.bmp"), 100, 50);
        Activate();
        // The focus is taken once for both scales; the presses in the loop rely on it staying here
        // through zooming and opening.
        TabToCanvas();
        QScrollBar* horizontal = Canvas()->horizontalScrollBar();
        QScrollBar* vertical = Canvas()->verticalScrollBar();
        for (const ViewScale scale : {ViewScale{1, 1}, ViewScale{2, 1}}) {
            named<QAction>("zoom100Action")->trigger();
            if (scale.Magnifies()) named<QAction>("zoomInAction")->trigger();
            QCOMPARE(Zoom(), scale);
            OpenPicture(path);  // in the middle again
            // Both bars start at 0, so that any other value later comes from following the
            // picture.
            horizontal->setValue(0);
            vertical->setValue(0);
            // Round the screen's edges, past each clamp.
            const std::pair<Qt::Key, Placement> legs[] = {{Qt::Key_Down, {250, 750}},
                                                          {Qt::Key_Right, {500, 750}},
                                                          {Qt::Key_Up, {500, 0}},
                                                          {Qt::Key_Left, {0, 0}}};
            // The legs build on each other: each one starts in the corner or at the edge where the
            // one before ended.
            for (const auto& [key, place] : legs) {
                const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
                QScrollBar* other = across ? vertical : horizontal;
                const int otherBefore = other->value();
                // 80 presses of ten make 800 pixels, more than the longest leg, the 750 from
                // bottom to top, so each leg ends at its clamp.
                for (int i = 0; i < 80; ++i) Press(key, Qt::ShiftModifier);
                QCOMPARE(Place(), place);
                QVERIFY2(LeadingEdgeInView(key),
                         qPrintable(QStringLiteral("%1:%2 key %3").arg(scale.num).arg(scale.den).arg(key)));
                // The picture may be out of sight on the other axis as well, yet a move along one
                // axis must not scroll the other.
                QCOMPARE(other->value(), otherBefore);
                if (key == Qt::Key_Down) QVERIFY(vertical->value() > 0);
                // Asked for only when magnified, since at 1:1 the screen's width may fit the view
                // without scrolling.
                if (key == Qt::Key_Right && scale.Magnifies()) QVERIFY(horizontal->value() > 0);
            }
            // The last two legs lead up and left to (0, 0), so both bars have to be back where
            // they began.
            QCOMPARE(horizontal->value(), 0);
            QCOMPARE(vertical->value(), 0);
        }
    }

    // Arrows with Ctrl, and keys other than arrows, are the scroll area's as
    // before; with Alt they move only a text layer (none here); without a
    // model the arrows move nothing.
    void otherKeysStayTheScrollAreas() {
        Activate();
        Canvas()->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Left);  // no model: nothing happens, nothing fails
        QVERIFY(!form().Session().Device());
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        // Set again, so that the keys go to the canvas whatever choosing a model and opening a
        // picture did to the focus.
        Canvas()->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Left, Qt::ControlModifier);
        Press(Qt::Key_Left, Qt::AltModifier);
        // Still the centre, (600 - 100) / 2 and (800 - 50) / 2: neither press has moved the
        // picture.
        QCOMPARE(Place(), (Placement{250, 375}));
        // The zoom keys work with the canvas focused.
        Press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        Press(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(Zoom(), ZoomStepDown({1, 1}));
        Press(Qt::Key_0, Qt::ControlModifier);
        QVERIFY(form().Editor().View().zoomFits);
        Press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(Zoom(), (ViewScale{1, 1}));
        // Magnified, a press still moves by one reader pixel.
        Press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(Zoom(), ZoomStepUp({1, 1}));
        Press(Qt::Key_Right);
        QCOMPARE(Place(), (Placement{251, 375}));
        // The placement is in reader pixels and the widget's position in view pixels, so the two
        // are compared through ToView().
        QCOMPARE(Preview()->pos(), named<PreviewCanvas>("previewCanvas")->ToView({251, 375}));
    }

    // A click on the canvas gives it the focus; a click on a speed button
    // leaves the focus where it was.
    void clickFocusesTheCanvas() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        // isHidden() tells whether the mark itself was hidden, whatever the state of its parents.
        QWidget* mark = Named(*Canvas(), "canvasFocusMark");
        named("modelList")->setFocus(Qt::OtherFocusReason);
        QVERIFY(mark->isHidden());
        // Press and release fall on the same point, so this is a drag of no length and the picture
        // stays at (250, 375).
        QTest::mouseClick(Preview(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(Focus(), Canvas());
        QVERIFY(!mark->isHidden());
        auto* dither = Adjust<QToolButton>(LogoSlot::startup, "ditherButton");
        QTest::mouseClick(dither, Qt::LeftButton);
        QVERIFY(dither->isChecked());
        // The button has toggled without taking the focus, so the Down key that follows still
        // reaches the canvas and moves the picture to y = 376.
        QCOMPARE(Focus(), Canvas());
        Press(Qt::Key_Down);
        QCOMPARE(Place(), (Placement{250, 376}));
        named("modelList")->setFocus(Qt::OtherFocusReason);
        QVERIFY(mark->isHidden());
    }

    // The shortcuts work wherever the focus is; no control keeps them.
    void shortcutsFromEveryControl() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        Activate();
        int dialogs = 0, opened = 0;
        // Counts the dialog and turns it down, so the rounds below can repeat Ctrl+S without
        // writing a card.
        fakes->runModal = [&](QDialog&) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        AnswerFiles(QString(), &opened);
        auto* dither = Adjust<QToolButton>(LogoSlot::startup, "ditherButton");
        const QList<QWidget*> places = {named("modelList"),
                                        named("startupLogoButton"),
                                        named("openButton"),
                                        dither,
                                        Adjust(LogoSlot::startup, "brightnessSlider"),
                                        named("createButton"),
                                        Canvas(),
                                        named("zoomList"),
                                        named("instructionText")};
        int round = 0;
        for (QWidget* place : places) {
            ++round;
            // The shutdown slot's controls are hidden on the way back.
            if (form().Session().CurrentSlot() != LogoSlot::startup) Press(Qt::Key_Tab, Qt::ControlModifier);
            // The focus goes in only now, with the startup slot current, because a hidden widget
            // cannot take it. Later rounds come here from the shutdown slot, where the Ctrl+Tab at
            // the end of the round left them.
            place->setFocus(Qt::TabFocusReason);
            QCOMPARE(Focus(), place);
            Press(Qt::Key_D, Qt::ControlModifier);
            // Dithering flips once a round and is never reset: on after round 1, off after round
            // 2, and so on.
            QCOMPARE(dither->isChecked(), round % 2 == 1);
            Press(Qt::Key_O, Qt::ControlModifier);
            // The counters run on through the rounds, so a shortcut that a control swallows, or
            // that fires twice, shows in the round where it happens.
            QCOMPARE(opened, round);
            Press(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(dialogs, round);
            Press(Qt::Key_Tab, Qt::ControlModifier);
            // The message names the control that had the focus, as a comparison alone would not
            // say where Ctrl+Tab was lost.
            QVERIFY2(form().Session().CurrentSlot() == LogoSlot::shutdown, qPrintable(place->objectName()));
        }
    }

    // Shortcuts do what the mouse could, and nothing where it could not.
    void shortcutsFollowTheButtons() {
        const MainWindow& f = form();
        Activate();
        int dialogs = 0;
        int opened = 0;
        fakes->runModal = [&](QDialog&) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        AnswerFiles(QString(), &opened);
        // No model: no open, no create.
        Press(Qt::Key_O, Qt::ControlModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        Press(Qt::Key_D, Qt::ControlModifier);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs, 0);
        // A one-logo model: Ctrl+Tab keeps the startup slot.
        ChooseModel(form(), kOne);
        named("modelList")->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        auto* dither = Adjust<QToolButton>(LogoSlot::startup, "ditherButton");
        Press(Qt::Key_D, Qt::ControlModifier);  // no picture: dithering stays off
        QVERIFY(!dither->isChecked());
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 0);
        Press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opened, 1);
        // Two logos: Ctrl+Tab goes back and forth.
        ChooseModel(form(), kTwo);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        QVERIFY(named<QToolButton>("shutdownLogoButton")->isChecked());
        QVERIFY(!Preview("shutdownPreview")->isHidden());
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QVERIFY(named<QToolButton>("startupLogoButton")->isChecked());
        // Dithering: Ctrl+D flips it twice.
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        const Bitmap plain = Preview()->bitmap();
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(dither->isChecked());
        QVERIFY(f.Session().Slot(LogoSlot::startup).settings.dither);
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!f.Session().Slot(LogoSlot::startup).settings.dither);
        QCOMPARE(Preview()->bitmap(), plain);
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
    }

    // The tooltips name the keys.
    void tooltipsNameTheKeys_data() {
        QTest::addColumn<QString>("page");  // the adjustments page holding it, if any
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        const QString none;
        const QString startup = QStringLiteral("startupAdjustments");
        const QString shutdown = QStringLiteral("shutdownAdjustments");
        const QString dither = QStringLiteral("Сглаживание цветов (Ctrl+D)");
        QTest::newRow("startup logo") << none << "startupLogoButton"
                                      << "Заставка при включении (Ctrl+Tab)";
        QTest::newRow("shutdown logo") << none << "shutdownLogoButton"
                                       << "Заставка при выключении (Ctrl+Tab)";
        QTest::newRow("open") << none << "openButton"
                              << "Открыть файл (Ctrl+O)";
        QTest::newRow("startup dither") << startup << "ditherButton" << dither;
        QTest::newRow("shutdown dither") << shutdown << "ditherButton" << dither;
        QTest::newRow("create") << none << "createButton"
                                << "Создать заставку (Ctrl+S)";
        // Compared with the program's own text, so this row checks that the tip is set, not how it
        // is worded.
        QTest::newRow("canvas") << none << "canvasContent" << CoreText(kCanvasKeysTip);
    }
    void tooltipsNameTheKeys() {
        QFETCH(QString, page);
        QFETCH(QString, name);
        QFETCH(QString, tip);
        // ditherButton exists on both adjustments pages, so its rows name the page to search in;
        // the other names are looked up from the whole window.
        const QObject& root = page.isEmpty() ? static_cast<const QObject&>(form()) : *named(qPrintable(page));
        QCOMPARE(Named(root, qPrintable(name))->toolTip(), tip);
    }

    // The focus mark shows on a speed button and round the canvas only while
    // it has the focus. Pictures for a person to look at go to the build folder's screenshots.
    void focusMarksAreVisible() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 300, 200));
        Activate();
        // Keeps the focus away from the buttons, so that the first count of each can be zero.
        named("modelList")->setFocus(Qt::OtherFocusReason);
        for (QWidget* button : {named("startupLogoButton"), named("shutdownLogoButton"), named("openButton"),
                                Adjust(LogoSlot::startup, "ditherButton"), named("createButton")}) {
            // Counted before the button gets the focus, so highlight colour drawn for some other
            // reason would fail here and not pass as a focus mark.
            QCOMPARE(HighlightPixels(button), 0);
            button->setFocus(Qt::TabFocusReason);
            // The limit below is about half of a full ring, which leaves room for rounded corners:
            // a 40 x 40 button has 304 pixels in a ring two wide, and 160 are asked for.
            const int marked = HighlightPixels(button);
            // Two pixels all round, less the corners shared.
            QVERIFY2(marked >= 2 * (button->width() + button->height()), qPrintable(button->objectName()));
            QVERIFY(SaveScreenshot(named("modelStrip"), QStringLiteral("focus_%1.png").arg(button->objectName())));
        }
        QWidget* mark = Named(*Canvas(), "canvasFocusMark");
        Canvas()->setFocus(Qt::TabFocusReason);
        QVERIFY(!mark->isHidden());
        // The mark covers the viewport and not the scrolled content, so it frames what is seen
        // wherever the view is scrolled to.
        QCOMPARE(mark->geometry(), Canvas()->viewport()->rect());
        // As many pixels as two rows across the viewport, so the mark must really be drawn and not
        // merely be unhidden.
        QVERIFY(HighlightPixels(Canvas()) >= 2 * Canvas()->viewport()->width());
        QVERIFY(SaveScreenshot(&form(), QStringLiteral("focus_canvas.png")));
        named("openButton")->setFocus(Qt::TabFocusReason);
        QVERIFY(mark->isHidden());
        QVERIFY(SaveScreenshot(&form(), QStringLiteral("focus_open_whole_window.png")));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
