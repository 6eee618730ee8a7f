#include "TestSupport.h"
#include "app/BudgetLine.h"
#include "app/CanvasView.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "catalogue/OutputKind.h"
#include "imaging/Fit.h"
#include "imaging/loading/PictureLoader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// The picture as the window loads it.
Bitmap Loaded(const QString& path) {
    PictureResult result = LoadPictureFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return std::move(result.bitmap);
}

// Picks item `index` in the open list with the keyboard and Enter: one
// choice, without passing the models in between.
void PickModel(MainWindow& window, int index) {
    auto* list = Named<QComboBox>(window, "modelList");
    list->showPopup();
    QAbstractItemView* view = list->view();
    QCoreApplication::processEvents();
    for (int guard = 0; view->currentIndex().row() < index && guard < 300; ++guard) {
        QTest::keyClick(view, Qt::Key_Down);
    }
    for (int guard = 0; view->currentIndex().row() > index && guard < 300; ++guard) {
        QTest::keyClick(view, Qt::Key_Up);
    }
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
}

const char* SlotName(LogoSlot slot, const char* startup, const char* shutdown) {
    return slot == LogoSlot::startup ? startup : shutdown;
}

}  // namespace

class ModelChangeTest : public WindowTest {
    Q_OBJECT

private:
    const LogoSession& session() { return form().Session(); }
    const DeviceInfo& Table(int item) { return form().Editor().Models()[static_cast<std::size_t>(item - 1)]; }

    PreviewImage* preview(LogoSlot slot) {
        return named<PreviewImage>(SlotName(slot, "startupPreview", "shutdownPreview"));
    }
    PreviewCanvas* canvas() { return named<PreviewCanvas>("previewCanvas"); }
    QToolButton* logoButton(LogoSlot slot) {
        return named<QToolButton>(SlotName(slot, "startupLogoButton", "shutdownLogoButton"));
    }
    QImage checkMark(LogoSlot slot) {
        return named<QLabel>(SlotName(slot, "startupCheckMark", "shutdownCheckMark"))->pixmap().toImage();
    }
    // A control of the slot's adjustments page.
    template <typename T = QWidget>
    T* adjustment(LogoSlot slot, const char* name) {
        return Named<T>(*named(SlotName(slot, "startupAdjustments", "shutdownAdjustments")), name);
    }
    QSlider* brightness(LogoSlot slot) { return adjustment<QSlider>(slot, "brightnessSlider"); }
    QSlider* contrast(LogoSlot slot) { return adjustment<QSlider>(slot, "contrastSlider"); }
    QWidget* dither(LogoSlot slot) { return adjustment(slot, "ditherButton"); }
    CanvasScrollArea* scrollArea() { return named<CanvasScrollArea>("canvasScrollArea"); }
    bool NoteShown() { return !named("messageAreaNote")->isHidden(); }

    // The settings the slot's adjustments show.
    RenderSettings ShownSettings(LogoSlot slot) {
        RenderSettings settings;
        settings.brightness = brightness(slot)->value();
        settings.contrast = contrast(slot)->value();
        settings.dither = adjustment<QToolButton>(slot, "ditherButton")->isChecked();
        return settings;
    }

    void Drag(LogoSlot slot, QPoint from, QPoint to) {
        QTest::mousePress(preview(slot), Qt::LeftButton, {}, from);
        QTest::mouseMove(preview(slot), to);
        QTest::mouseRelease(preview(slot), Qt::LeftButton, {}, to);
    }

    // The slot shows the picture at `path` as opening it on `model` does:
    // fitted from the source, centred, rendered with the slot's settings.
    void CheckFitted(LogoSlot slot, const QString& path, int model) {
        const DeviceInfo& device = Table(model);
        const Bitmap expected = FitPicture(Loaded(path), device);
        QVERIFY(session().Slot(slot).working.get() != nullptr);
        QCOMPARE(*session().Slot(slot).working.get(), expected);
        const Placement centred = CenteredPlacement(expected.width(), expected.height(), device);
        QCOMPARE(session().Slot(slot).place, centred);
        QCOMPARE(preview(slot)->geometry(), QRect(centred.left, centred.top, expected.width(), expected.height()));
        Bitmap rendered;
        RenderLogo(ShownSettings(slot), &expected, rendered, {}, device);
        QCOMPARE(preview(slot)->bitmap(), rendered);
    }

    // The column laid out around the strip: the adjustments row right under
    // the logo buttons, or under the list while they are hidden, and the
    // instructions filling the column under the strip.
    void CheckColumn(bool twoLogos) {
        QCoreApplication::processEvents();
        QWidget* strip = named("modelStrip");
        QWidget* above = twoLogos ? static_cast<QWidget*>(logoButton(LogoSlot::shutdown)) : named("modelList");
        QCOMPARE(named("openButton")->y(), above->geometry().bottom() + 1 + strip->layout()->spacing());
        QWidget* instructions = named("instructionPanel");
        QCOMPARE(instructions->y(), strip->geometry().bottom() + 1);
        QCOMPARE(instructions->geometry().bottom(), named("leftColumn")->height() - 1);
    }

private slots:
    void init() {
        StartWindow();
        // At 1:1 a canvas pixel is a reader pixel, as the geometry checks count.
        named<QAction>("zoom100Action")->trigger();
    }
    void cleanup() { StopWindow(); }

    // Model to model after opening: both kinds, both directions, with and
    // without a shutdown picture, the question answered yes and no.
    void anotherModelAfterOpening_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("shutdownPicture");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("changed");
        QTest::newRow("two logos to one, no shutdown picture")
            << int(kTwo) << int(kOne) << false << false << false << true;
        QTest::newRow("two logos to one, shutdown picture, yes")
            << int(kTwo) << int(kTinyPackage) << true << true << true << true;
        QTest::newRow("two logos to one, shutdown picture, no")
            << int(kTwo) << int(kOne) << true << false << true << false;
        QTest::newRow("one logo to two") << int(kOne) << int(kTwo) << false << false << false << true;
        QTest::newRow("one logo to one") << int(kOne) << int(kTinyPackage) << false << false << false << true;
        QTest::newRow("two logos to two, shutdown picture")
            << int(kTwo) << int(kSmall) << true << false << false << true;
        QTest::newRow("two logos to two, back") << int(kSmall) << int(kTwo) << true << false << false << true;
    }
    void anotherModelAfterOpening() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, shutdownPicture);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, changed);
        ChooseModel(form(), from);
        const QString start = Picture(QStringLiteral("start.bmp"), 700, 500);
        const QString stop = Picture(QStringLiteral("stop.bmp"), 30, 90);
        OpenPicture(start);
        // Settings of their own in each slot, and a moved picture.
        QTest::keyClick(brightness(LogoSlot::startup), Qt::Key_Right);
        QTest::mouseClick(dither(LogoSlot::startup), Qt::LeftButton);
        Drag(LogoSlot::startup, QPoint(1, 1), QPoint(-500, -500));
        if (shutdownPicture) {
            QTest::mouseClick(logoButton(LogoSlot::shutdown), Qt::LeftButton);
            OpenPicture(stop);
            QTest::keyClick(contrast(LogoSlot::shutdown), Qt::Key_Home);
        }
        const RenderSettings startSettings = session().Slot(LogoSlot::startup).settings;
        const RenderSettings stopSettings = session().Slot(LogoSlot::shutdown).settings;
        const Placement startPlace = session().Slot(LogoSlot::startup).place;
        const Bitmap* const startWorking = session().Slot(LogoSlot::startup).working.get();
        presenter().answer = answer;

        PickModel(form(), to);
        auto* list = named<QComboBox>("modelList");
        QVERIFY(list->isEnabled());
        QCOMPARE(presenter().questions.size(), std::size_t{asked ? 1u : 0u});
        if (asked) {
            QCOMPARE(presenter().questions[0].caption, QStringLiteral("Предупреждение"));
            QVERIFY(presenter().questions[0].text.contains(QString::fromStdString(Table(to).name)));
            QVERIFY(presenter().questions[0].text.contains(QStringLiteral("заставки при выключении")));
        }
        QVERIFY(presenter().boxes.empty());
        QCOMPARE(session().Slot(LogoSlot::startup).settings, startSettings);
        QCOMPARE(session().Slot(LogoSlot::shutdown).settings, stopSettings);
        if (!changed) {
            // No: the list goes back, nothing else moves.
            QCOMPARE(list->currentIndex(), from);
            QCOMPARE(*session().Device(), Table(from));
            QCOMPARE(session().Slot(LogoSlot::startup).working.get(), startWorking);
            QCOMPARE(session().Slot(LogoSlot::startup).place, startPlace);
            QVERIFY(session().Slot(LogoSlot::shutdown).HasPicture());
            QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
            QVERIFY(!logoButton(LogoSlot::shutdown)->isHidden());
            return;
        }
        QCOMPARE(list->currentIndex(), to);
        QCOMPARE(*session().Device(), Table(to));
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QVERIFY(logoButton(LogoSlot::startup)->isChecked());
        QCOMPARE(canvas()->size(), QSize(Table(to).width + 5, Table(to).height + 5));
        CheckFitted(LogoSlot::startup, start, to);
        QCOMPARE(ShownSettings(LogoSlot::startup), startSettings);
        QVERIFY(brightness(LogoSlot::startup)->isEnabled() && dither(LogoSlot::startup)->isEnabled());
        QVERIFY(named("createButton")->isEnabled());
        QVERIFY(named("openButton")->isEnabled());
        const bool twoLogos = KindInfo(Table(to).kind).logoCount == 2;
        QCOMPARE(logoButton(LogoSlot::shutdown)->isHidden(), !twoLogos);
        CheckColumn(twoLogos);
        QCOMPARE(named<QPlainTextEdit>("instructionText")->toPlainText(),
                 QString::fromStdString(InstructionText(Table(to).kind)));
        const bool keeps = shutdownPicture && twoLogos;
        QCOMPARE(session().Slot(LogoSlot::shutdown).HasPicture(), keeps);
        QCOMPARE(brightness(LogoSlot::shutdown)->isEnabled(), keeps);
        QCOMPARE(dither(LogoSlot::shutdown)->isEnabled(), keeps);
        if (keeps) {
            QTest::mouseClick(logoButton(LogoSlot::shutdown), Qt::LeftButton);
            CheckFitted(LogoSlot::shutdown, stop, to);
            QVERIFY(!preview(LogoSlot::shutdown)->isHidden());
        } else {
            QCOMPARE(session().Slot(LogoSlot::shutdown).place, kShutdownStartPlace);
            QVERIFY(preview(LogoSlot::shutdown)->bitmap().empty());
        }
        // The jobs follow the new model.
        QCOMPARE(session().Snapshot().Jobs().size(), std::size_t(twoLogos ? 2 : 1));
    }

    // A dropped shutdown slot is empty when two logos come back, and can be
    // filled again.
    void droppedShutdownSlotStartsAgain() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("start.bmp"), 100, 50));
        QTest::mouseClick(logoButton(LogoSlot::shutdown), Qt::LeftButton);
        OpenPicture(Picture(QStringLiteral("stop.bmp"), 60, 40));
        QTest::keyClick(brightness(LogoSlot::shutdown), Qt::Key_End);
        presenter().answer = true;
        PickModel(form(), kOne);
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        PickModel(form(), kTwo);
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QVERIFY(!session().Slot(LogoSlot::shutdown).HasPicture());
        // The settings stay, the value beside the slider too.
        QCOMPARE(brightness(LogoSlot::shutdown)->value(), 30);
        QCOMPARE(adjustment<QLabel>(LogoSlot::shutdown, "brightnessValue")->text(), QStringLiteral("30"));
        QVERIFY(!brightness(LogoSlot::shutdown)->isEnabled());
        QCOMPARE(checkMark(LogoSlot::shutdown), QPixmap(QStringLiteral(":/icons/check_empty.png")).toImage());
        QCOMPARE(checkMark(LogoSlot::startup), QPixmap(QStringLiteral(":/icons/check_ticked.png")).toImage());
        QTest::mouseClick(logoButton(LogoSlot::shutdown), Qt::LeftButton);
        QCOMPARE(preview(LogoSlot::shutdown)->geometry(), QRect(168, 32, 105, 105));
        OpenPicture(Picture(QStringLiteral("again.bmp"), 60, 40));
        QVERIFY(session().Slot(LogoSlot::shutdown).HasPicture());
        QVERIFY(brightness(LogoSlot::shutdown)->isEnabled());
    }

    // The placeholder after opening: the start again, after a yes.
    void placeholderAfterOpening_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void placeholderAfterOpening() {
        QFETCH(bool, answer);
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("start.bmp"), 100, 50));
        QTest::keyClick(contrast(LogoSlot::startup), Qt::Key_PageUp);
        const int contrastValue = contrast(LogoSlot::startup)->value();
        presenter().answer = answer;
        PickModel(form(), 0);
        auto* list = named<QComboBox>("modelList");
        QCOMPARE(presenter().questions.size(), std::size_t{1});
        QCOMPARE(presenter().questions[0].text, QString::fromUtf8(kClearPicturesText));
        if (!answer) {
            QCOMPARE(list->currentIndex(), int(kTwo));
            QVERIFY(session().Slot(LogoSlot::startup).HasPicture());
            QVERIFY(!canvas()->isHidden());
            QVERIFY(named("createButton")->isEnabled());
            return;
        }
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(session().Device() == nullptr);
        QVERIFY(!session().HoldsPictures());
        QVERIFY(canvas()->isHidden());
        QVERIFY(preview(LogoSlot::startup)->isHidden());
        QVERIFY(!named("openButton")->isEnabled());
        QVERIFY(!named("createButton")->isEnabled());
        QVERIFY(!brightness(LogoSlot::startup)->isEnabled());
        QVERIFY(!dither(LogoSlot::startup)->isEnabled());
        QCOMPARE(contrast(LogoSlot::startup)->value(), contrastValue);
        CheckColumn(false);
        QCOMPARE(named<QPlainTextEdit>("instructionText")->toPlainText(),
                 QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        QVERIFY(!NoteShown());
        // A model again: empty slots at their start places.
        PickModel(form(), kOne);
        QCOMPARE(preview(LogoSlot::startup)->geometry(), QRect(48, 32, 105, 105));
        QVERIFY(preview(LogoSlot::startup)->bitmap().empty());
        QCOMPARE(presenter().questions.size(), std::size_t{1});
    }

    // The same model again changes nothing: the picture stays where it was put.
    void sameModelAgainKeepsThePlace() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("start.bmp"), 100, 50));
        Drag(LogoSlot::startup, QPoint(1, 1), QPoint(-500, -500));
        PickModel(form(), kTwo);
        QCOMPARE(session().Slot(LogoSlot::startup).place, (Placement{0, 0}));
    }

    // The marks turn red, and the note shows, while the current picture's
    // dark pixels lie on the message area; nothing is refused.
    void messageAreaMarks() {
        MainWindow& f = form();
        ChooseModel(f, kTwo);  // message area 200 x 40 at (200, 700)
        auto* caption = named<QLabel>("messageCaption");
        auto* frame = named<QFrame>("messageFrame");
        PreviewImage* startup = preview(LogoSlot::startup);
        CanvasScrollArea* area = scrollArea();
        const QColor gray(128, 128, 128), red(220, 0, 0);
        QCOMPARE(caption->palette().color(QPalette::WindowText), gray);
        QVERIFY(!NoteShown());
        OpenPicture(MakeSolidPicture(folder->file(QStringLiteral("dark.bmp")), 100, 50, qRgb(20, 20, 20)));
        QCOMPARE(startup->pos(), QPoint(250, 375));
        QVERIFY(!canvas()->MessageAreaCovered());
        QCOMPARE(frame->frameStyle(), int(QFrame::Panel | QFrame::Sunken));

        area->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 27; ++i) QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < 5; ++i) QTest::keyClick(area, Qt::Key_Down);
        QCOMPARE(startup->pos(), QPoint(250, 650));  // its last row just above the area
        QVERIFY(!canvas()->MessageAreaCovered());
        QVERIFY(!NoteShown());
        QTest::keyClick(area, Qt::Key_Down);  // its last row on the area's first
        QVERIFY(canvas()->MessageAreaCovered());
        QCOMPARE(caption->palette().color(QPalette::WindowText), red);
        QCOMPARE(frame->frameStyle(), int(QFrame::Box | QFrame::Plain));
        QCOMPARE(frame->palette().color(QPalette::WindowText), red);
        QVERIFY(NoteShown());
        QCOMPARE(named<QLabel>("messageAreaNote")->text(), QString::fromUtf8(kMessageAreaCoveredText));
        QVERIFY(named("createButton")->isEnabled());
        // The keys keep the leading edge in view.
        const int bottom = canvas()->y() + startup->geometry().bottom();
        QVERIFY(bottom < area->verticalScrollBar()->value() + area->viewport()->height());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(
            QTest::qWaitFor([&] { return named<BudgetLine>("budgetLine")->shownRevision() == session().Revision(); }));
        QVERIFY(SaveScreenshot(&f, QStringLiteral("message_area_covered.png")));

        QTest::keyClick(area, Qt::Key_Up);
        QVERIFY(!canvas()->MessageAreaCovered());
        QCOMPARE(caption->palette().color(QPalette::WindowText), gray);
        QCOMPARE(frame->frameStyle(), int(QFrame::Panel | QFrame::Sunken));
        QVERIFY(!NoteShown());
        QTest::keyClick(area, Qt::Key_Down);
        QVERIFY(canvas()->MessageAreaCovered());
        // Brightness up to white: the area is clean again.
        for (int i = 0; i < 15; ++i) QTest::keyClick(brightness(LogoSlot::startup), Qt::Key_Right);
        QTest::keyClick(contrast(LogoSlot::startup), Qt::Key_Home);
        QVERIFY(!canvas()->MessageAreaCovered());
        QTest::keyClick(brightness(LogoSlot::startup), Qt::Key_Home);
        QVERIFY(canvas()->MessageAreaCovered());
        // Only the current slot counts: the empty shutdown slot leaves it clean.
        QTest::mouseClick(logoButton(LogoSlot::shutdown), Qt::LeftButton);
        QVERIFY(!canvas()->MessageAreaCovered());
        QVERIFY(!NoteShown());
        QTest::mouseClick(logoButton(LogoSlot::startup), Qt::LeftButton);
        QVERIFY(canvas()->MessageAreaCovered());
        // By a drag as well.
        Drag(LogoSlot::startup, QPoint(5, 5), QPoint(5, -300));
        QVERIFY(!canvas()->MessageAreaCovered());
        Drag(LogoSlot::startup, QPoint(5, 5), QPoint(5, 310));
        QVERIFY(canvas()->MessageAreaCovered());
        // Another model centres the picture again: clean there, until moved
        // onto its area (100 x 5 at (10, 350) on 300 x 400).
        PickModel(f, kOne);
        QCOMPARE(startup->pos(), QPoint(100, 175));
        QVERIFY(!canvas()->MessageAreaCovered());
        QVERIFY(!NoteShown());
        for (int i = 0; i < 13; ++i) QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(canvas()->MessageAreaCovered());
        QVERIFY(NoteShown());
        // A model without a message area.
        PickModel(f, kSmall);
        QVERIFY(!canvas()->MessageAreaCovered());
        QVERIFY(!NoteShown());
        QVERIFY(SaveScreenshot(&f, QStringLiteral("message_area_clear.png")));
    }
};

QTEST_MAIN(ModelChangeTest)
#include "ModelChangeTest.moc"
