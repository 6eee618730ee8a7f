#include "TestSupport.h"

#include "app/BudgetLine.h"
#include "app/Controls.h"
#include "app/PreviewCanvas.h"
#include "imaging/Fit.h"
#include "imaging/loading/PictureLoader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <filesystem>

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
void PickModel(TForm1& form, int index) {
    form.cbName->showPopup();
    QAbstractItemView* view = form.cbName->view();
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

}  // namespace

class ModelChangeTest : public WindowTest {
    Q_OBJECT

private:
    const DeviceInfo& Table(int item) { return form().DeviceTable()[static_cast<std::size_t>(item - 1)]; }

    // The slot shows the picture at `path` as opening it on `model` does:
    // fitted from the source, centred, rendered with the slot's settings.
    void CheckFitted(LogoSlot slot, const QString& path, int model) {
        TForm1& f = form();
        const DeviceInfo& device = Table(model);
        const Bitmap expected = FitPicture(Loaded(path), device);
        QVERIFY(f.Session().Working(slot) != nullptr);
        QCOMPARE(*f.Session().Working(slot), expected);
        const Placement centred = CenteredPlacement(expected.width(), expected.height(), device);
        QCOMPARE(f.Session().Position(slot), centred);
        QCOMPARE(f.SlotImage(slot)->geometry(), QRect(centred.left, centred.top, expected.width(), expected.height()));
        Bitmap preview;
        RenderLogo(ReadSettings(f.logoControls[SlotIndex(slot)]), &expected, preview, {}, device);
        QCOMPARE(f.SlotImage(slot)->bitmap(), preview);
    }

private slots:
    void init() { StartWindows(); }
    void cleanup() { StopWindows(); }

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
        TForm1& f = form();
        ChooseModel(f, from);
        const QString start = Picture(QStringLiteral("start.bmp"), 700, 500);
        const QString stop = Picture(QStringLiteral("stop.bmp"), 30, 90);
        OpenPicture(f, start);
        // Settings of their own in each slot, and a moved picture.
        QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(f.ImgStartup, QPoint(-500, -500));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(-500, -500));
        if (shutdownPicture) {
            QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
            OpenPicture(f, stop);
            QTest::keyClick(f.tbCon_shutdown, Qt::Key_Home);
        }
        const RenderSettings startSettings = f.Session().Settings(LogoSlot::startup);
        const RenderSettings stopSettings = f.Session().Settings(LogoSlot::shutdown);
        const Placement startPlace = f.Session().Position(LogoSlot::startup);
        const Bitmap* const startWorking = f.Session().Working(LogoSlot::startup);
        presenter->answer = answer;

        PickModel(f, to);
        QVERIFY(f.cbName->isEnabled());
        QCOMPARE(presenter->questions.size(), std::size_t{asked ? 1u : 0u});
        if (asked) {
            QCOMPARE(presenter->questions[0].caption, QStringLiteral("Warning"));
            QVERIFY(presenter->questions[0].text.contains(QString::fromStdString(Table(to).name)));
            QVERIFY(presenter->questions[0].text.contains(QStringLiteral("заставки при выключении")));
        }
        QVERIFY(presenter->boxes.empty());
        QCOMPARE(f.Session().Settings(LogoSlot::startup), startSettings);
        QCOMPARE(f.Session().Settings(LogoSlot::shutdown), stopSettings);
        if (!changed) {
            // No: the list goes back, nothing else moves.
            QCOMPARE(f.cbName->currentIndex(), from);
            QCOMPARE(*f.Session().Device(), Table(from));
            QCOMPARE(f.Session().Working(LogoSlot::startup), startWorking);
            QCOMPARE(f.Session().Position(LogoSlot::startup), startPlace);
            QVERIFY(f.Session().HasPicture(LogoSlot::shutdown));
            QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
            QVERIFY(!f.bShutdownLogo->isHidden());
            return;
        }
        QCOMPARE(f.cbName->currentIndex(), to);
        QCOMPARE(*f.Session().Device(), Table(to));
        QCOMPARE(f.Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QVERIFY(f.bStartupLogo->isChecked());
        QCOMPARE(f.ImgPanel->size(), QSize(Table(to).width + 5, Table(to).height + 5));
        CheckFitted(LogoSlot::startup, start, to);
        QCOMPARE(ReadSettings(f.logoControls[0]), startSettings);
        QVERIFY(f.tbLum_startup->isEnabled() && f.bDither_startup->isEnabled());
        QVERIFY(f.bCreate->isEnabled());
        QVERIFY(f.bOpen->isEnabled());
        const bool twoLogos = KindInfo(Table(to).kind).logoCount == 2;
        QCOMPARE(f.bShutdownLogo->isHidden(), !twoLogos);
        QCOMPARE(f.Panel3->height(), twoLogos ? 120 : 70);
        QCOMPARE(f.Memo1->toPlainText(), QString::fromUtf8(KindInfo(Table(to).kind).instructions));
        const bool keeps = shutdownPicture && twoLogos;
        QCOMPARE(f.Session().HasPicture(LogoSlot::shutdown), keeps);
        QCOMPARE(f.tbLum_shutdown->isEnabled(), keeps);
        QCOMPARE(f.bDither_shutdown->isEnabled(), keeps);
        if (keeps) {
            QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
            CheckFitted(LogoSlot::shutdown, stop, to);
            QVERIFY(!f.ImgShutdown->isHidden());
        } else {
            QCOMPARE(f.Session().Position(LogoSlot::shutdown), kShutdownStartPlace);
            QVERIFY(f.ImgShutdown->bitmap().empty());
        }
        // The jobs follow the new model.
        QCOMPARE(f.Session().Snapshot().Jobs().size(), std::size_t(twoLogos ? 2 : 1));
    }

    // A dropped shutdown slot is empty when two logos come back, and can be
    // filled again.
    void droppedShutdownSlotStartsAgain() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("start.bmp"), 100, 50));
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        OpenPicture(f, Picture(QStringLiteral("stop.bmp"), 60, 40));
        QTest::keyClick(f.tbLum_shutdown, Qt::Key_End);
        presenter->answer = true;
        PickModel(f, kOne);
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        PickModel(f, kTwo);
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QVERIFY(!f.Session().HasPicture(LogoSlot::shutdown));
        QCOMPARE(f.tbLum_shutdown->value(), 30);  // the settings stay
        QVERIFY(!f.tbLum_shutdown->isEnabled());
        QCOMPARE(f.iShutdown->pixmap().toImage(), QPixmap(QStringLiteral(":/icons/check_empty.png")).toImage());
        QCOMPARE(f.iStartup->pixmap().toImage(), f.iCheck->pixmap().toImage());
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QCOMPARE(f.ImgShutdown->geometry(), QRect(168, 32, 105, 105));
        OpenPicture(f, Picture(QStringLiteral("again.bmp"), 60, 40));
        QVERIFY(f.Session().HasPicture(LogoSlot::shutdown));
        QVERIFY(f.tbLum_shutdown->isEnabled());
    }

    // The placeholder after opening: the start again, after a yes.
    void placeholderAfterOpening_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void placeholderAfterOpening() {
        QFETCH(bool, answer);
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("start.bmp"), 100, 50));
        QTest::keyClick(f.tbCon_startup, Qt::Key_PageUp);
        const int contrast = f.tbCon_startup->value();
        presenter->answer = answer;
        PickModel(f, 0);
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QCOMPARE(presenter->questions[0].text, QString::fromUtf8(kClearPicturesText));
        if (!answer) {
            QCOMPARE(f.cbName->currentIndex(), int(kTwo));
            QVERIFY(f.Session().HasPicture(LogoSlot::startup));
            QVERIFY(!f.ImgPanel->isHidden());
            QVERIFY(f.bCreate->isEnabled());
            return;
        }
        QCOMPARE(f.cbName->currentIndex(), 0);
        QVERIFY(f.Session().Device() == nullptr);
        QVERIFY(!f.Session().HoldsPictures());
        QVERIFY(f.ImgPanel->isHidden());
        QVERIFY(f.ImgStartup->isHidden());
        QVERIFY(!f.bOpen->isEnabled());
        QVERIFY(!f.bCreate->isEnabled());
        QVERIFY(!f.tbLum_startup->isEnabled());
        QVERIFY(!f.bDither_startup->isEnabled());
        QCOMPARE(f.tbCon_startup->value(), contrast);
        QCOMPARE(f.Panel3->height(), 70);
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        QVERIFY(f.lMessageArea->isHidden());
        // A model again: empty slots at their start places.
        PickModel(f, kOne);
        QCOMPARE(f.ImgStartup->geometry(), QRect(48, 32, 105, 105));
        QVERIFY(f.ImgStartup->bitmap().empty());
        QCOMPARE(presenter->questions.size(), std::size_t{1});
    }

    // The same model again changes nothing: the picture stays where it was put.
    void sameModelAgainKeepsThePlace() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("start.bmp"), 100, 50));
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(f.ImgStartup, QPoint(-500, -500));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(-500, -500));
        PickModel(f, kTwo);
        QCOMPARE(f.Session().Position(LogoSlot::startup), (Placement{0, 0}));
    }

    // The marks turn red, and the note shows, while the current picture's
    // dark pixels lie on the message area; nothing is refused.
    void messageAreaMarks() {
        TForm1& f = form();
        ChooseModel(f, kTwo);  // message area 200 x 40 at (200, 700)
        const QColor gray(128, 128, 128), red(220, 0, 0);
        QCOMPARE(f.MCaption->palette().color(QPalette::WindowText), gray);
        QVERIFY(f.lMessageArea->isHidden());
        OpenPicture(f, MakeSolidPicture(folder->file(QStringLiteral("dark.bmp")), 100, 50, qRgb(20, 20, 20)));
        QCOMPARE(f.ImgStartup->pos(), QPoint(250, 375));
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QCOMPARE(f.MPlace->frameStyle(), int(QFrame::Panel | QFrame::Sunken));

        f.ScrollBox1->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 27; ++i) QTest::keyClick(f.ScrollBox1, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < 5; ++i) QTest::keyClick(f.ScrollBox1, Qt::Key_Down);
        QCOMPARE(f.ImgStartup->pos(), QPoint(250, 650));  // its last row just above the area
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QVERIFY(f.lMessageArea->isHidden());
        QTest::keyClick(f.ScrollBox1, Qt::Key_Down);  // its last row on the area's first
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        QCOMPARE(f.MCaption->palette().color(QPalette::WindowText), red);
        QCOMPARE(f.MPlace->frameStyle(), int(QFrame::Box | QFrame::Plain));
        QCOMPARE(f.MPlace->palette().color(QPalette::WindowText), red);
        QVERIFY(!f.lMessageArea->isHidden());
        QCOMPARE(f.lMessageArea->text(), QString::fromUtf8(kMessageAreaCoveredText));
        QVERIFY(f.bCreate->isEnabled());
        // The keys keep the leading edge in view.
        const int bottom = f.ImgPanel->y() + f.ImgStartup->geometry().bottom();
        QVERIFY(bottom < f.ScrollBox1->verticalScrollBar()->value() + f.ScrollBox1->viewport()->height());
        f.ScrollBox1->verticalScrollBar()->setValue(f.ScrollBox1->verticalScrollBar()->maximum());
        QVERIFY(QTest::qWaitFor([&] { return f.lBudget->shownRevision() == f.Session().Revision(); }));
        QVERIFY(SaveScreenshot(&f, QStringLiteral("message_area_covered.png")));

        QTest::keyClick(f.ScrollBox1, Qt::Key_Up);
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QCOMPARE(f.MCaption->palette().color(QPalette::WindowText), gray);
        QCOMPARE(f.MPlace->frameStyle(), int(QFrame::Panel | QFrame::Sunken));
        QVERIFY(f.lMessageArea->isHidden());
        QTest::keyClick(f.ScrollBox1, Qt::Key_Down);
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        // Brightness up to white: the area is clean again.
        for (int i = 0; i < 15; ++i) QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
        QTest::keyClick(f.tbCon_startup, Qt::Key_Home);
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QTest::keyClick(f.tbLum_startup, Qt::Key_Home);
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        // Only the current slot counts: the empty shutdown slot leaves it clean.
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QVERIFY(f.lMessageArea->isHidden());
        QTest::mouseClick(f.bStartupLogo, Qt::LeftButton);
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        // By a drag as well.
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(f.ImgStartup, QPoint(5, -300));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, -300));
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(f.ImgStartup, QPoint(5, 310));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 310));
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        // Another model centres the picture again: clean there, until moved
        // onto its area (100 x 5 at (10, 350) on 300 x 400).
        PickModel(f, kOne);
        QCOMPARE(f.ImgStartup->pos(), QPoint(100, 175));
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QVERIFY(f.lMessageArea->isHidden());
        for (int i = 0; i < 13; ++i) QTest::keyClick(f.ScrollBox1, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(f.ImgPanel->MessageAreaCovered());
        QVERIFY(!f.lMessageArea->isHidden());
        // A model without a message area.
        PickModel(f, kSmall);
        QVERIFY(!f.ImgPanel->MessageAreaCovered());
        QVERIFY(f.lMessageArea->isHidden());
        QVERIFY(SaveScreenshot(&f, QStringLiteral("message_area_clear.png")));
    }
};

QTEST_MAIN(ModelChangeTest)
#include "ModelChangeTest.moc"
