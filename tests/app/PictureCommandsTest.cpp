// The window's picture commands: drop and paste into each slot, turning by
// keys, menu and buttons, and the per-slot scaling, tone and fit, each
// checked against the session driven directly.

#include "TestSupport.h"
#include "app/BudgetLine.h"
#include "app/CanvasView.h"
#include "app/PreviewCanvas.h"
#include "imaging/DitherMethods.h"
#include "imaging/loading/PictureLoader.h"
#include "support/PictureQuality.h"
#include "translations/Translations.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <array>
#include <filesystem>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

QImage ToImage(const Bitmap& b) {
    return QImage(b.data(), b.width(), b.height(), static_cast<qsizetype>(b.rowBytes()), QImage::Format_BGR888).copy();
}

// Where the turns, the toggle and the fit list put a slot, made by the
// session itself from the slot's own source.
struct Reference {
    LogoSession session;
    Reference(const LogoSession& from, LogoSlot slot) {
        session.ChooseModel(*from.Device());
        session.SetFit(slot, from.Slot(slot).fit);
        session.SetSettings(slot, from.Slot(slot).settings);
        session.PutPicture(slot, from.Slot(slot).source);
        if (from.Slot(slot).quarterTurns != 0) session.Rotate(slot, from.Slot(slot).quarterTurns);
    }
};

QString SlotChoices(const LogoSession& session, LogoSlot slot) {
    const FitOptions fit = session.Slot(slot).fit;
    return QStringLiteral("turns %1 scale %2 mode %3 tone %4")
        .arg(session.Slot(slot).quarterTurns)
        .arg(static_cast<int>(fit.scale))
        .arg(static_cast<int>(fit.mode))
        .arg(static_cast<int>(session.Slot(slot).settings.tone));
}

// The commands on the current slot's picture, as the canvas menu lists them.
constexpr std::array<const char*, 9> kPictureActions = {"turnRightAction", "turnLeftAction", "turn180Action",
                                                        "smoothAction",    "accurateAction", "fit:width",
                                                        "fit:whole",       "fit:fill",       "pasteAction"};

}  // namespace

class PictureCommandsTest : public WindowTest {
    Q_OBJECT

private:
    const LogoSession& session() { return form().Session(); }
    QAction* action(const char* name) { return named<QAction>(name); }
    PreviewImage* preview(LogoSlot slot) {
        return named<PreviewImage>(slot == LogoSlot::startup ? "startupPreview" : "shutdownPreview");
    }
    // A control of the slot's adjustments page.
    template <typename T = QWidget>
    T* adjustment(LogoSlot slot, const char* name) {
        return Named<T>(*named(slot == LogoSlot::startup ? "startupAdjustments" : "shutdownAdjustments"), name);
    }
    QLabel* checkMark(LogoSlot slot) {
        return named<QLabel>(slot == LogoSlot::startup ? "startupCheckMark" : "shutdownCheckMark");
    }
    QCheckBox* bestQuality() { return named<QCheckBox>("bestQualityCheck"); }
    QComboBox* fitList() { return named<QComboBox>("fitList"); }
    QMenu* canvasMenu() { return named<QMenu>("canvasMenu"); }
    CanvasScrollArea* scrollArea() { return named<CanvasScrollArea>("canvasScrollArea"); }

    // The window active for the keys, at 1:1: one canvas pixel per reader
    // pixel, which the geometry checks count in.
    void ShowActive() {
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        action("zoom100Action")->trigger();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&form(), key, modifiers);
        QCoreApplication::processEvents();
    }

    void SelectSlot(LogoSlot slot) {
        QTest::mouseClick(named(slot == LogoSlot::startup ? "startupLogoButton" : "shutdownLogoButton"),
                          Qt::LeftButton);
    }

    // Asks for the canvas menu on `widget` at `at`; true once it shows.
    bool MenuAt(QWidget* widget, QPoint at, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
        QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return QTest::qWaitFor([this] { return canvasMenu()->isVisible(); });
    }

    // Drags `data` over the window and lets it go; true when the window took it.
    bool Drop(QMimeData& data) {
        const QPoint at(400, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &drop);
        // The picture is opened once the drop has ended.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    bool DropFile(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        return Drop(data);
    }

    // The slot as the session itself makes it from its source.
    void CheckAgainstSession(LogoSlot slot) {
        const Reference ref(session(), slot);
        QVERIFY(session().Slot(slot).working.get() != nullptr);
        QVERIFY(*session().Slot(slot).working.get() == *ref.session.Slot(slot).working.get());
        QVERIFY(session().Slot(slot).preview == ref.session.Slot(slot).preview);
        QCOMPARE(session().Slot(slot).place, ref.session.Slot(slot).place);
        const Placement place = session().Slot(slot).place;
        QCOMPARE(preview(slot)->geometry(), QRect(place.left, place.top, session().Slot(slot).working.get()->width(),
                                                  session().Slot(slot).working.get()->height()));
    }

    void Save(QWidget* widget, const QString& name) {
        // The budget line has its say first, and the status line makes room for it.
        if (session().Device()) {
            QTRY_VERIFY(named<BudgetLine>("budgetLine")->shownRevision() == session().Revision());
        }
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(widget, name));
    }

private slots:
    void init() {
        StartWindow();
        ShowActive();
    }
    void cleanup() { StopWindow(); }

    void commandsFollowTheState() {
        MainWindow& f = form();
        QWidget* turnLeft = named("turnLeftButton");
        QWidget* turnRight = named("turnRightButton");
        // No model: nothing can be chosen, turned or pasted.
        for (const char* name : kPictureActions) QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(!bestQuality()->isEnabled() && !fitList()->isEnabled());
        QVERIFY(!turnLeft->isEnabled() && !turnRight->isEnabled());
        // A model: the choices and paste, not yet the turns.
        ChooseModel(f, kTwo);
        QVERIFY(action("smoothAction")->isEnabled() && action("accurateAction")->isEnabled());
        QVERIFY(action("fit:whole")->isEnabled() && action("pasteAction")->isEnabled());
        QVERIFY(bestQuality()->isEnabled() && fitList()->isEnabled());
        QVERIFY(!action("turnRightAction")->isEnabled() && !turnRight->isEnabled());
        // The defaults: nearest, width, classic.
        QCOMPARE(bestQuality()->checkState(), Qt::Unchecked);
        QCOMPARE(fitList()->currentIndex(), 0);
        QVERIFY(action("fit:width")->isChecked());
        QVERIFY(!action("smoothAction")->isChecked() && !action("accurateAction")->isChecked());
        // Back to no model: nothing to choose again.
        ChooseModel(f, 0);
        QVERIFY(!action("smoothAction")->isEnabled() && !bestQuality()->isEnabled() && !fitList()->isEnabled());
        QVERIFY(!action("pasteAction")->isEnabled());
        ChooseModel(f, kTwo);
        // A picture: the turns too, for this slot only.
        OpenPicture(Picture(QStringLiteral("a.bmp"), 120, 60));
        QVERIFY(action("turnRightAction")->isEnabled() && turnLeft->isEnabled() && turnRight->isEnabled());
        SelectSlot(LogoSlot::shutdown);
        QVERIFY(!action("turnRightAction")->isEnabled() && !turnRight->isEnabled());
        QVERIFY(action("smoothAction")->isEnabled());
        // The turns' tooltips name their keys.
        QVERIFY(turnRight->toolTip().contains(QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText)));
        QVERIFY(turnLeft->toolTip().contains(
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R).toString(QKeySequence::NativeText)));
        QVERIFY(!bestQuality()->toolTip().isEmpty() && !fitList()->toolTip().isEmpty());
        QVERIFY(!action("smoothAction")->toolTip().isEmpty() && !action("accurateAction")->toolTip().isEmpty());
    }

    // The dithering button keeps toggling; its drop-down (also in the picture
    // menu) chooses the method, which turns dithering on, and serpentine rows.
    void ditherMethodsFromTheDropDown() {
        MainWindow& f = form();
        ChooseModel(f, kTwo);
        auto* button = Named<QToolButton>(*named("startupAdjustments"), "ditherButton");
        auto* methods = named<QMenu>("ditherMethodMenu");
        QCOMPARE(button->menu(), methods);
        QVERIFY(named<QMenu>("pictureMenu")->actions().contains(methods->menuAction()));
        // Before a picture nothing can be chosen, as the button itself.
        QVERIFY(!action("ditherMethod:atkinson")->isEnabled() && !action("serpentineAction")->isEnabled());
        OpenPicture(Picture(QStringLiteral("a.bmp"), 120, 60));
        QVERIFY(action("ditherMethod:floyd-steinberg")->isChecked());
        QCOMPARE(methods->actions().size(), 2 + 12 + 2);  // two headings, the methods, a separator and serpentine
        for (const DitherMethodInfo& info : DitherMethods()) {
            QAction* method = action(qPrintable(QStringLiteral("ditherMethod:") + QString::fromLatin1(info.name)));
            QVERIFY2(!method->text().isEmpty(), info.name);
            method->trigger();
            const RenderSettings& settings = session().Slot(LogoSlot::startup).settings;
            QCOMPARE(settings.method, info.method);
            QVERIFY(settings.dither && button->isChecked() && action("ditherAction")->isChecked());
            QVERIFY(method->isChecked());
            QCOMPARE(action("serpentineAction")->isEnabled(), info.kind == DitherKind::errorDiffusion);
        }
        action("ditherMethod:stucki")->trigger();
        action("serpentineAction")->trigger();
        QVERIFY(session().Slot(LogoSlot::startup).settings.serpentine);
        // A click on the button still toggles, and the method stays.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 17));
        QVERIFY(!session().Slot(LogoSlot::startup).settings.dither);
        QCOMPARE(session().Slot(LogoSlot::startup).settings.method, DitherMethod::stucki);
        QVERIFY(action("ditherMethod:stucki")->isChecked() && action("serpentineAction")->isChecked());
        // Each slot its own.
        SelectSlot(LogoSlot::shutdown);
        OpenPicture(Picture(QStringLiteral("b.bmp"), 60, 40));
        QVERIFY(!action("serpentineAction")->isChecked());
        QCOMPARE(session().Slot(LogoSlot::shutdown).settings.method, DitherMethod::floydSteinberg);
    }

    void dropIntoEachSlot() {
        MainWindow& f = form();
        const QString picture = Picture(QStringLiteral("drop.bmp"), 120, 60);
        // Before a model there is nowhere to open it: the drop is refused.
        QVERIFY(!DropFile(picture));
        QVERIFY(presenter().boxes.empty());
        ChooseModel(f, kTwo);
        // Two files at once: which one is meant is not clear.
        {
            QMimeData two;
            two.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(picture)});
            QVERIFY(!Drop(two));
        }
        QVERIFY(!session().Slot(LogoSlot::startup).HasPicture());

        const QImage ticked = QPixmap(QStringLiteral(":/icons/check_ticked.png")).toImage();
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            SelectSlot(slot);
            const QString path =
                slot == LogoSlot::startup ? picture : Picture(QStringLiteral("other drop.bmp"), 90, 200);
            QVERIFY(DropFile(path));
            QVERIFY(presenter().boxes.empty());
            // As the open command: fitted from the file as the command line
            // fits it, centred; the whole picture is not kept.
            const PictureResult loaded = LoadFittedPicture(path.toStdString(), *session().Device());
            QVERIFY(loaded.ok());
            QVERIFY(*session().Slot(slot).working.get() == loaded.bitmap);
            QVERIFY(session().Slot(slot).HeldSource() == nullptr);
            const auto* file = dynamic_cast<const PictureFileSource*>(session().Slot(slot).source.get());
            QVERIFY(file != nullptr && file->Path() == std::filesystem::path(path.toStdString()));
            CheckAgainstSession(slot);
            QVERIFY(!preview(slot)->isHidden());
            QVERIFY(named("createButton")->isEnabled());
            QVERIFY(adjustment(slot, "brightnessSlider")->isEnabled());
            QCOMPARE(checkMark(slot)->pixmap().toImage(), ticked);
            // The open dialog starts where the dropped file was.
            QCOMPARE(QDir(named<QFileDialog>("openDialog")->directory()).canonicalPath(),
                     QDir(folder->path()).canonicalPath());
        }
        // The startup slot kept its own picture.
        QCOMPARE(session().Slot(LogoSlot::startup).working.get()->width(), 120);

        // What the open command says of a file that is no picture, the drop
        // says too; the slot's picture stays, and stays shown.
        QFile bad(folder->file(QStringLiteral("bad.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        const Bitmap before = *session().Slot(LogoSlot::shutdown).working.get();
        QVERIFY(DropFile(bad.fileName()));
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(presenter().boxes[0].text,
                 QString::fromStdString(LoadPictureFile(bad.fileName().toStdString()).error));
        QVERIFY(*session().Slot(LogoSlot::shutdown).working.get() == before);
        QVERIFY(!preview(LogoSlot::shutdown)->isHidden());
        QCOMPARE(checkMark(LogoSlot::shutdown)->pixmap().toImage(), ticked);
        CheckAgainstSession(LogoSlot::shutdown);

        // Picture data without a file (from a browser, say) is taken as a paste is.
        QMimeData data;
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        data.setImageData(image);
        QVERIFY(Drop(data));
        QVERIFY(*session().Slot(LogoSlot::shutdown).HeldSource() == PictureFromImage(image).bitmap);
        CheckAgainstSession(LogoSlot::shutdown);
    }

    void pasteIntoEachSlot() {
        MainWindow& f = form();
        QClipboard* clipboard = QApplication::clipboard();
        QImage image(64, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgba(x * 4, y * 8, 100, x < 8 ? 0 : 255));
        clipboard->setImage(image);
        // Before a model, Ctrl+V does nothing at all.
        Key(Qt::Key_V);
        QVERIFY(presenter().boxes.empty());
        QVERIFY(!session().Slot(LogoSlot::startup).HasPicture());

        ChooseModel(f, kTwo);
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            SelectSlot(slot);
            clipboard->setImage(slot == LogoSlot::startup ? image : image.mirrored(true, false));
            Key(Qt::Key_V);
            QVERIFY(presenter().boxes.empty());
            const PictureResult expected = PictureFromImage(clipboard->image());
            QVERIFY(expected.ok());
            QVERIFY(*session().Slot(slot).HeldSource() == expected.bitmap);
            // Transparent on white, as a file's picture.
            QCOMPARE(int(session().Slot(slot).HeldSource()->row(0)[slot == LogoSlot::startup ? 0 : 63 * 3]), 255);
            CheckAgainstSession(slot);
            QVERIFY(adjustment(slot, "ditherButton")->isEnabled());
            // A pasted picture turns like an opened one.
            Key(Qt::Key_R);
            QCOMPARE(session().Slot(slot).quarterTurns, 1);
            QCOMPARE(session().Slot(slot).working.get()->width(), 32);
            CheckAgainstSession(slot);
        }

        // A copied file is opened as the file.
        const QString path = Picture(QStringLiteral("copied.bmp"), 30, 20);
        auto* copied = new QMimeData;
        copied->setUrls({QUrl::fromLocalFile(path)});
        clipboard->setMimeData(copied);
        Key(Qt::Key_V);
        QVERIFY(presenter().boxes.empty());
        QCOMPARE(session().Slot(LogoSlot::shutdown).quarterTurns, 0);
        QVERIFY(*session().Slot(LogoSlot::shutdown).working.get() ==
                LoadFittedPicture(path.toStdString(), *session().Device()).bitmap);

        // Text is no picture: said so, and nothing changes.
        clipboard->setText(QStringLiteral("just words"));
        const Bitmap before = *session().Slot(LogoSlot::shutdown).working.get();
        Key(Qt::Key_V);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].text, QStringLiteral("В буфере обмена нет картинки."));
        QVERIFY(*session().Slot(LogoSlot::shutdown).working.get() == before);
        QVERIFY(!preview(LogoSlot::shutdown)->isHidden());
        // The menu has it too.
        QVERIFY(canvasMenu()->actions().contains(action("pasteAction")));
    }

    void turnByKeysButtonsAndMenu() {
        MainWindow& f = form();
        ChooseModel(f, kTwo);
        // Without a picture Ctrl+R does nothing.
        Key(Qt::Key_R);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 0);
        OpenPicture(Picture(QStringLiteral("wide.bmp"), 120, 60));
        // The settings stay as they are through every turn.
        adjustment<QSlider>(LogoSlot::startup, "brightnessSlider")->setValue(19);
        QTest::mouseClick(adjustment(LogoSlot::startup, "ditherButton"), Qt::LeftButton);
        const RenderSettings settings = session().Slot(LogoSlot::startup).settings;
        QVERIFY(settings.dither && settings.brightness == 19);

        PreviewImage* startup = preview(LogoSlot::startup);
        Key(Qt::Key_R);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 1);
        QCOMPARE(startup->geometry(), QRect(270, 340, 60, 120));
        CheckAgainstSession(LogoSlot::startup);
        QCOMPARE(session().Slot(LogoSlot::startup).settings, settings);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 3);
        CheckAgainstSession(LogoSlot::startup);

        // A dragged picture is centred again by a turn.
        QTest::mousePress(startup, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(startup, QPoint(40, 50));
        QTest::mouseRelease(startup, Qt::LeftButton, {}, QPoint(40, 50));
        QVERIFY(session().Slot(LogoSlot::startup).place != (Placement{270, 340}));
        QTest::mouseClick(named("turnRightButton"), Qt::LeftButton);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 0);
        QCOMPARE(session().Slot(LogoSlot::startup).place, (Placement{240, 370}));
        QTest::mouseClick(named("turnLeftButton"), Qt::LeftButton);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 3);

        // The canvas's menu, asked for on the picture: every turn is in it.
        QVERIFY(MenuAt(startup, QPoint(5, 5)));
        for (const char* name : kPictureActions) QVERIFY2(canvasMenu()->actions().contains(action(name)), name);
        Save(canvasMenu(), QStringLiteral("picture_menu.png"));
        action("turn180Action")->trigger();
        canvasMenu()->hide();
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 1);
        CheckAgainstSession(LogoSlot::startup);
        // From the keyboard, on the canvas.
        scrollArea()->setFocus(Qt::TabFocusReason);
        QVERIFY(MenuAt(scrollArea()->viewport(), QPoint(10, 10), QContextMenuEvent::Keyboard));
        canvasMenu()->hide();
        // And beside the picture, on the empty canvas.
        QVERIFY(MenuAt(scrollArea()->viewport(), QPoint(2, 2)));
        action("turnRightAction")->trigger();
        canvasMenu()->hide();
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 2);
        QCOMPARE(startup->geometry(), QRect(240, 370, 120, 60));
        CheckAgainstSession(LogoSlot::startup);
        Save(&f, QStringLiteral("turned_180.png"));

        // The other slot is not touched by any of it. Its picture says which
        // way is up.
        QVERIFY(!session().Slot(LogoSlot::shutdown).HasPicture());
        SelectSlot(LogoSlot::shutdown);
        QImage upright(400, 300, QImage::Format_RGB32);
        upright.fill(Qt::white);
        {
            QPainter painter(&upright);
            painter.setPen(QPen(Qt::black, 12));
            painter.drawLine(200, 260, 200, 40);
            painter.drawLine(200, 40, 140, 110);
            painter.drawLine(200, 40, 260, 110);
            QFont font = painter.font();
            font.setPixelSize(40);
            painter.setFont(font);
            painter.drawText(QRect(0, 230, 400, 70), Qt::AlignCenter, QStringLiteral("ВВЕРХ"));
        }
        const QString tall = folder->file(QStringLiteral("up.png"));
        QVERIFY(upright.save(tall, "PNG"));
        OpenPicture(tall);
        QVERIFY(presenter().boxes.empty());
        Save(&f, QStringLiteral("upright_shutdown.png"));
        Key(Qt::Key_R);
        QCOMPARE(session().Slot(LogoSlot::shutdown).quarterTurns, 1);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 2);
        QCOMPARE(preview(LogoSlot::shutdown)->size(), QSize(300, 400));
        CheckAgainstSession(LogoSlot::shutdown);
        Save(&f, QStringLiteral("turned_shutdown.png"));
    }

    void choicesPerSlotRefitAndRender() {
        MainWindow& f = form();
        PreviewImage* shutdown = preview(LogoSlot::shutdown);
        ChooseModel(f, kTwo);
        // A choice made before the picture holds for it.
        QTest::keyClick(fitList(), Qt::Key_Down);
        QCOMPARE(session().Slot(LogoSlot::startup).fit.mode, FitMode::whole);
        OpenPicture(Picture(QStringLiteral("chart.bmp"), 300, 150));
        // Whole: enlarged to the screen's width, centred.
        QCOMPARE(preview(LogoSlot::startup)->geometry(), QRect(0, 250, 600, 300));
        CheckAgainstSession(LogoSlot::startup);
        SelectSlot(LogoSlot::shutdown);
        OpenPicture(Picture(QStringLiteral("chart2.bmp"), 1200, 500));
        QCOMPARE(SlotChoices(session(), LogoSlot::shutdown), SlotChoices(LogoSession(), LogoSlot::shutdown));
        const Bitmap shutdownPreview = session().Slot(LogoSlot::shutdown).preview;
        SelectSlot(LogoSlot::startup);

        // Best quality: smooth and accurate together, for this slot only.
        QTest::mouseClick(bestQuality(), Qt::LeftButton);
        QCOMPARE(session().Slot(LogoSlot::startup).fit, (FitOptions{ScaleMethod::smooth, FitMode::whole}));
        QCOMPARE(session().Slot(LogoSlot::startup).settings.tone, Tone::accurate);
        QCOMPARE(bestQuality()->checkState(), Qt::Checked);
        QVERIFY(action("smoothAction")->isChecked() && action("accurateAction")->isChecked());
        CheckAgainstSession(LogoSlot::startup);
        // The sliders keep the tone.
        adjustment<QSlider>(LogoSlot::startup, "contrastSlider")->setValue(18);
        QCOMPARE(session().Slot(LogoSlot::startup).settings.tone, Tone::accurate);
        CheckAgainstSession(LogoSlot::startup);

        SelectSlot(LogoSlot::shutdown);
        QCOMPARE(bestQuality()->checkState(), Qt::Unchecked);
        QCOMPARE(fitList()->currentIndex(), 0);
        QVERIFY(session().Slot(LogoSlot::shutdown).preview == shutdownPreview);
        // One of the two alone, from the menu: the toggle shows it half on.
        action("smoothAction")->trigger();
        QCOMPARE(session().Slot(LogoSlot::shutdown).fit.scale, ScaleMethod::smooth);
        QCOMPARE(session().Slot(LogoSlot::shutdown).settings.tone, Tone::classic);
        QCOMPARE(bestQuality()->checkState(), Qt::PartiallyChecked);
        CheckAgainstSession(LogoSlot::shutdown);
        QVERIFY(session().Slot(LogoSlot::shutdown).preview != shutdownPreview);
        // A half-on toggle clicked turns both on; clicked again, both off.
        QTest::mouseClick(bestQuality(), Qt::LeftButton);
        QCOMPARE(session().Slot(LogoSlot::shutdown).settings.tone, Tone::accurate);
        QCOMPARE(bestQuality()->checkState(), Qt::Checked);
        QTest::mouseClick(bestQuality(), Qt::LeftButton);
        QCOMPARE(SlotChoices(session(), LogoSlot::shutdown), SlotChoices(LogoSession(), LogoSlot::shutdown));
        QVERIFY(session().Slot(LogoSlot::shutdown).preview == shutdownPreview);
        action("accurateAction")->trigger();
        QCOMPARE(session().Slot(LogoSlot::shutdown).settings.tone, Tone::accurate);
        QCOMPARE(session().Slot(LogoSlot::shutdown).fit.scale, ScaleMethod::nearest);
        CheckAgainstSession(LogoSlot::shutdown);

        // Fill from the list, with the keyboard as a user would.
        QTest::keyClick(fitList(), Qt::Key_Down);
        QTest::keyClick(fitList(), Qt::Key_Down);
        QCOMPARE(fitList()->currentIndex(), 2);
        QCOMPARE(session().Slot(LogoSlot::shutdown).fit.mode, FitMode::fill);
        QVERIFY(action("fit:fill")->isChecked());
        // 1200 × 500 covering 600 × 800: 800 high, the sides cut evenly.
        QCOMPARE(shutdown->geometry(), QRect(0, 0, 600, 800));
        CheckAgainstSession(LogoSlot::shutdown);
        action("fit:width")->trigger();
        QCOMPARE(fitList()->currentIndex(), 0);
        QCOMPARE(shutdown->geometry(), QRect(0, 275, 600, 250));

        // The startup slot kept all of its own.
        SelectSlot(LogoSlot::startup);
        QCOMPARE(bestQuality()->checkState(), Qt::Checked);
        QCOMPARE(fitList()->currentIndex(), 1);
        QCOMPARE(session().Slot(LogoSlot::startup).fit, (FitOptions{ScaleMethod::smooth, FitMode::whole}));
        Save(&f, QStringLiteral("picture_line.png"));
        Save(named("pictureLine"), QStringLiteral("picture_line_only.png"));
    }

    // The same commands in English: the texts are translated and fit their places.
    // A re-fit reads the file again: when it is gone, a turn or a fit change
    // says so and changes nothing; a model change says so and gives the
    // picture up.
    void refitOfARemovedFile() {
        MainWindow& f = form();
        ChooseModel(f, kTwo);
        const QString path = Picture(QStringLiteral("gone.jpg"), 120, 60);
        OpenPicture(path);
        QVERIFY(presenter().boxes.empty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        const Bitmap before = *session().Slot(LogoSlot::startup).working.get();
        QVERIFY(QFile::remove(path));
        const QString reason = QString::fromStdString(LoadFittedPicture(ToFsPath(path), *session().Device()).error);
        QVERIFY(!reason.isEmpty());

        Key(Qt::Key_R);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].text, reason);
        QCOMPARE(session().Slot(LogoSlot::startup).quarterTurns, 0);
        QVERIFY(*session().Slot(LogoSlot::startup).working.get() == before);
        QVERIFY(!preview(LogoSlot::startup)->isHidden());
        action("fit:whole")->trigger();
        QCOMPARE(presenter().boxes.size(), std::size_t{2});
        QVERIFY(session().Slot(LogoSlot::startup).fit == FitOptions{});
        QVERIFY(action("fit:width")->isChecked());
        // The wait cursor is gone again after every command.
        QVERIFY(QApplication::overrideCursor() == nullptr);

        ChooseModel(f, kSmall);
        QCOMPARE(presenter().boxes.size(), std::size_t{3});
        QCOMPARE(presenter().boxes[2].text, reason);
        QVERIFY(!session().Slot(LogoSlot::startup).HasPicture());
        QVERIFY(!named("createButton")->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void inEnglish() {
        window.reset();
        InstallTranslations(platform::Language::English);
        const auto russianAgain = qScopeGuard([] { InstallTranslations(platform::Language::Russian); });
        window = testing::StartWindow(*fakes);
        ShowActive();
        MainWindow& f = form();
        QCOMPARE(bestQuality()->text(), QStringLiteral("Best quality"));
        QCOMPARE(action("turnRightAction")->text(), QStringLiteral("Rotate clockwise"));
        QCOMPARE(fitList()->itemText(2), QStringLiteral("Fill the screen"));
        ChooseModel(f, kTwo);
        OpenPicture(Picture(QStringLiteral("a.bmp"), 300, 200));
        QTest::mouseClick(bestQuality(), Qt::LeftButton);
        QVERIFY(fitList()->geometry().right() < named("pictureLine")->width());
        Save(&f, QStringLiteral("picture_line_english.png"));
        QVERIFY(MenuAt(preview(LogoSlot::startup), QPoint(5, 5)));
        Save(canvasMenu(), QStringLiteral("picture_menu_english.png"));
        canvasMenu()->hide();
    }

    // What the width fit costs the current slot's picture, in the status
    // line, with the fit that shows all of it.
    void widthFitNoteNamesTheWholeFit_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("small");
        QTest::newRow("Russian") << false
                                 << QStringLiteral("Снизу обрезано 38 % картинки: «Вписать: Целиком» покажет её всю")
                                 << QStringLiteral(
                                        "Картинка заняла лишь 600 × 4 точек экрана 600 × 800: «Вписать: "
                                        "Целиком» её увеличит");
        QTest::newRow("English") << true
                                 << QStringLiteral(
                                        "38% of the picture is cut off at the bottom: “Fit: Whole picture” "
                                        "shows all of it")
                                 << QStringLiteral(
                                        "The picture covers only 600 × 4 pixels of the 600 × 800 screen: "
                                        "“Fit: Whole picture” makes it larger");
    }
    void widthFitNoteNamesTheWholeFit() {
        QFETCH(bool, english);
        QFETCH(QString, cut);
        QFETCH(QString, small);
        const auto russianAgain = qScopeGuard([] { InstallTranslations(platform::Language::Russian); });
        if (english) {
            window.reset();
            InstallTranslations(platform::Language::English);
            window = testing::StartWindow(*fakes);
            ShowActive();
        }
        auto* note = named<QLabel>("fitNote");
        ChooseModel(form(), kTwo);
        QVERIFY(note->isHidden());
        // A phone's screenshot: 1298 rows at the screen's width, 800 shown.
        OpenPicture(Picture(QStringLiteral("screenshot.bmp"), 600, 1298));
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), cut);
        QCOMPARE(note->toolTip(), cut);
        if (!english) Save(named("statusLine"), QStringLiteral("fit_note.png"));
        QTest::keyClick(fitList(), Qt::Key_Down);
        QVERIFY(note->isHidden());
        action("fit:width")->trigger();
        QVERIFY(!note->isHidden());
        Key(Qt::Key_R);  // across, it fits
        QVERIFY(note->isHidden());
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(note->text(), cut);
        // Each slot's picture has its own.
        SelectSlot(LogoSlot::shutdown);
        QVERIFY(note->isHidden());
        OpenPicture(Picture(QStringLiteral("panorama.bmp"), 3000, 20));
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), small);
        SelectSlot(LogoSlot::startup);
        QCOMPARE(note->text(), cut);
    }

    void nearestAndSmoothOnAZonePlate() {
        ChooseModel(form(), kTwo);
        const Bitmap plate = quality::ZonePlate(2400, 1800);
        const QString path = folder->file(QStringLiteral("zone plate.bmp"));
        QVERIFY(ToImage(plate).save(path, "BMP"));
        OpenPicture(path);
        QVERIFY(presenter().boxes.empty());
        PreviewImage* startup = preview(LogoSlot::startup);
        const QImage nearest = startup->grab().toImage();
        QTest::mouseClick(bestQuality(), Qt::LeftButton);
        CheckAgainstSession(LogoSlot::startup);
        const QImage best = startup->grab().toImage();
        action("accurateAction")->trigger();  // smooth with the classic tone
        const QImage smooth = startup->grab().toImage();
        QCOMPARE(nearest.size(), QSize(600, 450));
        QCOMPARE(best.size(), nearest.size());
        QVERIFY(nearest != best);
        // Side by side: nearest, smooth, smooth with accurate tone.
        QImage sheet(3 * 600 + 20, 450, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, nearest);
        painter.drawImage(610, 0, smooth);
        painter.drawImage(1220, 0, best);
        painter.end();
        const QString dir = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(sheet.save(dir + QStringLiteral("/zone_plate_nearest_smooth_best.png"), "PNG"));
    }
};

QTEST_MAIN(PictureCommandsTest)
#include "PictureCommandsTest.moc"
