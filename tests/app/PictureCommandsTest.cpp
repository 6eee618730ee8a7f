// The window's picture commands: drop and paste into each slot, turning by
// keys, menu and buttons, and the per-slot scaling, tone and fit, each
// checked against the session driven directly.

#include "TestSupport.h"

#include "app/BudgetLine.h"
#include "app/PreviewCanvas.h"
#include "imaging/loading/PictureLoader.h"
#include "support/PictureQuality.h"
#include "translations/Translations.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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
#include <QUrl>
#include <QtTest>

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
        session.SetFit(slot, from.FitChoice(slot));
        session.SetSettings(slot, from.Settings(slot));
        session.PutPicture(slot, *from.Source(slot));
        if (from.QuarterTurns(slot) != 0) session.Rotate(slot, from.QuarterTurns(slot));
    }
};

QString SlotState(const LogoSession& session, LogoSlot slot) {
    const FitOptions fit = session.FitChoice(slot);
    return QStringLiteral("turns %1 scale %2 mode %3 tone %4")
        .arg(session.QuarterTurns(slot))
        .arg(static_cast<int>(fit.scale))
        .arg(static_cast<int>(fit.mode))
        .arg(static_cast<int>(session.Settings(slot).tone));
}

}  // namespace

class PictureCommandsTest : public WindowTest {
    Q_OBJECT

private:
    const LogoSession& session() { return form().Session(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&form(), key, modifiers);
        QCoreApplication::processEvents();
    }

    void SelectSlot(LogoSlot slot) {
        QTest::mouseClick(slot == LogoSlot::startup ? form().bStartupLogo : form().bShutdownLogo, Qt::LeftButton);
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
        QVERIFY(session().Working(slot) != nullptr);
        QVERIFY(*session().Working(slot) == *ref.session.Working(slot));
        QVERIFY(session().Preview(slot) == ref.session.Preview(slot));
        QCOMPARE(session().Position(slot), ref.session.Position(slot));
        PreviewImage* image = form().SlotImage(slot);
        const Placement place = session().Position(slot);
        QCOMPARE(image->geometry(),
                 QRect(place.left, place.top, session().Working(slot)->width(), session().Working(slot)->height()));
    }

    void Save(QWidget* widget, const QString& name) {
        // The budget line has its say first, and the status line makes room for it.
        if (session().Device()) {
            QTRY_VERIFY(form().lBudget->shownRevision() == session().Revision());
        }
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(widget, name));
    }

private slots:
    void init() {
        StartWindows();
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { StopWindows(); }

    void commandsFollowTheState() {
        TForm1& f = form();
        // No model: nothing can be chosen, turned or pasted.
        for (QAction* a : {f.aTurnRight, f.aTurnLeft, f.aTurn180, f.aSmooth, f.aAccurate, f.aFitWidth, f.aFitWhole,
                           f.aFitFill, f.aPaste}) {
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        }
        QVERIFY(!f.chBestQuality->isEnabled() && !f.cbFit->isEnabled());
        QVERIFY(!f.bTurnLeft->isEnabled() && !f.bTurnRight->isEnabled());
        // A model: the choices and paste, not yet the turns.
        ChooseModel(f, kTwo);
        QVERIFY(f.aSmooth->isEnabled() && f.aAccurate->isEnabled() && f.aFitWhole->isEnabled());
        QVERIFY(f.chBestQuality->isEnabled() && f.cbFit->isEnabled() && f.aPaste->isEnabled());
        QVERIFY(!f.aTurnRight->isEnabled() && !f.bTurnRight->isEnabled());
        // The defaults: nearest, width, classic.
        QCOMPARE(f.chBestQuality->checkState(), Qt::Unchecked);
        QCOMPARE(f.cbFit->currentIndex(), 0);
        QVERIFY(f.aFitWidth->isChecked() && !f.aSmooth->isChecked() && !f.aAccurate->isChecked());
        // Back to no model: nothing to choose again.
        ChooseModel(f, 0);
        QVERIFY(!f.aSmooth->isEnabled() && !f.chBestQuality->isEnabled() && !f.cbFit->isEnabled());
        QVERIFY(!f.aPaste->isEnabled());
        ChooseModel(f, kTwo);
        // A picture: the turns too, for this slot only.
        OpenPicture(f, Picture(QStringLiteral("a.bmp"), 120, 60));
        QVERIFY(f.aTurnRight->isEnabled() && f.bTurnLeft->isEnabled() && f.bTurnRight->isEnabled());
        SelectSlot(LogoSlot::shutdown);
        QVERIFY(!f.aTurnRight->isEnabled() && !f.bTurnRight->isEnabled());
        QVERIFY(f.aSmooth->isEnabled());
        // The turns' tooltips name their keys.
        QVERIFY(
            f.bTurnRight->toolTip().contains(QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText)));
        QVERIFY(f.bTurnLeft->toolTip().contains(
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R).toString(QKeySequence::NativeText)));
        QVERIFY(!f.chBestQuality->toolTip().isEmpty() && !f.cbFit->toolTip().isEmpty());
        QVERIFY(!f.aSmooth->toolTip().isEmpty() && !f.aAccurate->toolTip().isEmpty());
    }

    void dropIntoEachSlot() {
        TForm1& f = form();
        const QString picture = Picture(QStringLiteral("drop.bmp"), 120, 60);
        // Before a model there is nowhere to open it: the drop is refused.
        QVERIFY(!DropFile(picture));
        QVERIFY(presenter->boxes.empty());
        ChooseModel(f, kTwo);
        // Two files at once: which one is meant is not clear.
        {
            QMimeData two;
            two.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(picture)});
            QVERIFY(!Drop(two));
        }
        QVERIFY(!session().HasPicture(LogoSlot::startup));

        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            SelectSlot(slot);
            const QString path =
                slot == LogoSlot::startup ? picture : Picture(QStringLiteral("other drop.bmp"), 90, 200);
            QVERIFY(DropFile(path));
            QVERIFY(presenter->boxes.empty());
            // As the open command: the whole picture is the source, fitted and centred.
            const PictureResult loaded = LoadPictureFile(path.toStdString());
            QVERIFY(loaded.ok());
            QVERIFY(*session().Source(slot) == loaded.bitmap);
            CheckAgainstSession(slot);
            QVERIFY(!form().SlotImage(slot)->isHidden());
            QVERIFY(f.bCreate->isEnabled());
            QVERIFY(f.logoControls[SlotIndex(slot)].brightness->isEnabled());
            QCOMPARE((slot == LogoSlot::startup ? f.iStartup : f.iShutdown)->pixmap().toImage(),
                     QPixmap(QStringLiteral(":/icons/check_ticked.png")).toImage());
            // The open dialog starts where the dropped file was.
            QCOMPARE(QDir(f.OpenDlg->directory()).canonicalPath(), QDir(folder->path()).canonicalPath());
        }
        // The startup slot kept its own picture.
        QCOMPARE(session().Working(LogoSlot::startup)->width(), 120);

        // What the open command says of a file that is no picture, the drop says too.
        QFile bad(folder->file(QStringLiteral("bad.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        const Bitmap before = *session().Working(LogoSlot::shutdown);
        QVERIFY(DropFile(bad.fileName()));
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(presenter->boxes[0].text, QString::fromStdString(LoadPictureFile(bad.fileName().toStdString()).error));
        QVERIFY(*session().Working(LogoSlot::shutdown) == before);

        // Picture data without a file (from a browser, say) is taken as a paste is.
        QMimeData data;
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        data.setImageData(image);
        QVERIFY(Drop(data));
        QVERIFY(*session().Source(LogoSlot::shutdown) == PictureFromImage(image).bitmap);
        CheckAgainstSession(LogoSlot::shutdown);
    }

    void pasteIntoEachSlot() {
        TForm1& f = form();
        QClipboard* clipboard = QApplication::clipboard();
        QImage image(64, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgba(x * 4, y * 8, 100, x < 8 ? 0 : 255));
        clipboard->setImage(image);
        // Before a model, Ctrl+V does nothing at all.
        Key(Qt::Key_V);
        QVERIFY(presenter->boxes.empty());
        QVERIFY(!session().HasPicture(LogoSlot::startup));

        ChooseModel(f, kTwo);
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            SelectSlot(slot);
            clipboard->setImage(slot == LogoSlot::startup ? image : image.mirrored(true, false));
            Key(Qt::Key_V);
            QVERIFY(presenter->boxes.empty());
            const PictureResult expected = PictureFromImage(clipboard->image());
            QVERIFY(expected.ok());
            QVERIFY(*session().Source(slot) == expected.bitmap);
            // Transparent on white, as a file's picture.
            QCOMPARE(int(session().Source(slot)->row(0)[slot == LogoSlot::startup ? 0 : 63 * 3]), 255);
            CheckAgainstSession(slot);
            QVERIFY(f.logoControls[SlotIndex(slot)].dither->isEnabled());
            // A pasted picture turns like an opened one.
            Key(Qt::Key_R);
            QCOMPARE(session().QuarterTurns(slot), 1);
            QCOMPARE(session().Working(slot)->width(), 32);
            CheckAgainstSession(slot);
        }

        // A copied file is opened as the file.
        const QString path = Picture(QStringLiteral("copied.bmp"), 30, 20);
        auto* copied = new QMimeData;
        copied->setUrls({QUrl::fromLocalFile(path)});
        clipboard->setMimeData(copied);
        Key(Qt::Key_V);
        QVERIFY(presenter->boxes.empty());
        QCOMPARE(session().QuarterTurns(LogoSlot::shutdown), 0);
        QVERIFY(*session().Source(LogoSlot::shutdown) == LoadPictureFile(path.toStdString()).bitmap);

        // Text is no picture: said so, and nothing changes.
        clipboard->setText(QStringLiteral("just words"));
        const Bitmap before = *session().Working(LogoSlot::shutdown);
        Key(Qt::Key_V);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].text, QStringLiteral("В буфере обмена нет картинки."));
        QVERIFY(*session().Working(LogoSlot::shutdown) == before);
        QVERIFY(!f.ImgShutdown->isHidden());
        // The menu has it too.
        QVERIFY(f.CanvasMenu->actions().contains(f.aPaste));
    }

    void turnByKeysButtonsAndMenu() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        // Without a picture Ctrl+R does nothing.
        Key(Qt::Key_R);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 0);
        OpenPicture(f, Picture(QStringLiteral("wide.bmp"), 120, 60));
        // The settings stay as they are through every turn.
        f.tbLum_startup->setValue(19);
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        const RenderSettings settings = session().Settings(LogoSlot::startup);
        QVERIFY(settings.dither && settings.brightness == 19);

        Key(Qt::Key_R);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 1);
        QCOMPARE(f.ImgStartup->geometry(), QRect(270, 340, 60, 120));
        CheckAgainstSession(LogoSlot::startup);
        QCOMPARE(session().Settings(LogoSlot::startup), settings);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 3);
        CheckAgainstSession(LogoSlot::startup);

        // A dragged picture is centred again by a turn.
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(f.ImgStartup, QPoint(40, 50));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(40, 50));
        QVERIFY(session().Position(LogoSlot::startup) != (Placement{270, 340}));
        QTest::mouseClick(f.bTurnRight, Qt::LeftButton);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 0);
        QCOMPARE(session().Position(LogoSlot::startup), (Placement{240, 370}));
        QTest::mouseClick(f.bTurnLeft, Qt::LeftButton);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 3);

        // The canvas's menu, asked for on the picture: every turn is in it.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), f.ImgStartup->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.ImgStartup, &menu);
        QTRY_VERIFY(f.CanvasMenu->isVisible());
        for (QAction* a : {f.aTurnRight, f.aTurnLeft, f.aTurn180, f.aSmooth, f.aAccurate, f.aFitWidth, f.aFitWhole,
                           f.aFitFill, f.aPaste}) {
            QVERIFY2(f.CanvasMenu->actions().contains(a), qPrintable(a->objectName()));
        }
        Save(f.CanvasMenu, QStringLiteral("picture_menu.png"));
        f.aTurn180->trigger();
        f.CanvasMenu->hide();
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 1);
        CheckAgainstSession(LogoSlot::startup);
        // From the keyboard, on the canvas.
        f.ScrollBox1->setFocus(Qt::TabFocusReason);
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              f.ScrollBox1->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(f.ScrollBox1->viewport(), &key);
        QTRY_VERIFY(f.CanvasMenu->isVisible());
        f.CanvasMenu->hide();
        // And beside the picture, on the empty canvas.
        QContextMenuEvent beside(QContextMenuEvent::Mouse, QPoint(2, 2),
                                 f.ScrollBox1->viewport()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(f.ScrollBox1->viewport(), &beside);
        QTRY_VERIFY(f.CanvasMenu->isVisible());
        f.aTurnRight->trigger();
        f.CanvasMenu->hide();
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 2);
        QCOMPARE(f.ImgStartup->geometry(), QRect(240, 370, 120, 60));
        CheckAgainstSession(LogoSlot::startup);
        Save(&f, QStringLiteral("turned_180.png"));

        // The other slot is not touched by any of it. Its picture says which
        // way is up.
        QVERIFY(!session().HasPicture(LogoSlot::shutdown));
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
        OpenPicture(f, tall);
        QVERIFY(presenter->boxes.empty());
        Save(&f, QStringLiteral("upright_shutdown.png"));
        Key(Qt::Key_R);
        QCOMPARE(session().QuarterTurns(LogoSlot::shutdown), 1);
        QCOMPARE(session().QuarterTurns(LogoSlot::startup), 2);
        QCOMPARE(f.ImgShutdown->size(), QSize(300, 400));
        CheckAgainstSession(LogoSlot::shutdown);
        Save(&f, QStringLiteral("turned_shutdown.png"));
    }

    void choicesPerSlotRefitAndRender() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        // A choice made before the picture holds for it.
        QTest::keyClick(f.cbFit, Qt::Key_Down);
        QCOMPARE(session().FitChoice(LogoSlot::startup).mode, FitMode::whole);
        OpenPicture(f, Picture(QStringLiteral("chart.bmp"), 300, 150));
        // Whole: enlarged to the screen's width, centred.
        QCOMPARE(f.ImgStartup->geometry(), QRect(0, 250, 600, 300));
        CheckAgainstSession(LogoSlot::startup);
        SelectSlot(LogoSlot::shutdown);
        OpenPicture(f, Picture(QStringLiteral("chart2.bmp"), 1200, 500));
        QCOMPARE(SlotState(session(), LogoSlot::shutdown), SlotState(LogoSession(), LogoSlot::shutdown));
        const Bitmap shutdownPreview = session().Preview(LogoSlot::shutdown);
        SelectSlot(LogoSlot::startup);

        // Best quality: smooth and accurate together, for this slot only.
        QTest::mouseClick(f.chBestQuality, Qt::LeftButton);
        QCOMPARE(session().FitChoice(LogoSlot::startup), (FitOptions{ScaleMethod::smooth, FitMode::whole}));
        QCOMPARE(session().Settings(LogoSlot::startup).tone, Tone::accurate);
        QCOMPARE(f.chBestQuality->checkState(), Qt::Checked);
        QVERIFY(f.aSmooth->isChecked() && f.aAccurate->isChecked());
        CheckAgainstSession(LogoSlot::startup);
        // The sliders keep the tone.
        f.tbCon_startup->setValue(18);
        QCOMPARE(session().Settings(LogoSlot::startup).tone, Tone::accurate);
        CheckAgainstSession(LogoSlot::startup);

        SelectSlot(LogoSlot::shutdown);
        QCOMPARE(f.chBestQuality->checkState(), Qt::Unchecked);
        QCOMPARE(f.cbFit->currentIndex(), 0);
        QVERIFY(session().Preview(LogoSlot::shutdown) == shutdownPreview);
        // One of the two alone, from the menu: the toggle shows it half on.
        f.aSmooth->trigger();
        QCOMPARE(session().FitChoice(LogoSlot::shutdown).scale, ScaleMethod::smooth);
        QCOMPARE(session().Settings(LogoSlot::shutdown).tone, Tone::classic);
        QCOMPARE(f.chBestQuality->checkState(), Qt::PartiallyChecked);
        CheckAgainstSession(LogoSlot::shutdown);
        QVERIFY(session().Preview(LogoSlot::shutdown) != shutdownPreview);
        // A half-on toggle clicked turns both on; clicked again, both off.
        QTest::mouseClick(f.chBestQuality, Qt::LeftButton);
        QCOMPARE(session().Settings(LogoSlot::shutdown).tone, Tone::accurate);
        QCOMPARE(f.chBestQuality->checkState(), Qt::Checked);
        QTest::mouseClick(f.chBestQuality, Qt::LeftButton);
        QCOMPARE(SlotState(session(), LogoSlot::shutdown), SlotState(LogoSession(), LogoSlot::shutdown));
        QVERIFY(session().Preview(LogoSlot::shutdown) == shutdownPreview);
        f.aAccurate->trigger();
        QCOMPARE(session().Settings(LogoSlot::shutdown).tone, Tone::accurate);
        QCOMPARE(session().FitChoice(LogoSlot::shutdown).scale, ScaleMethod::nearest);
        CheckAgainstSession(LogoSlot::shutdown);

        // Fill from the list, with the keyboard as a user would.
        QTest::keyClick(f.cbFit, Qt::Key_Down);
        QTest::keyClick(f.cbFit, Qt::Key_Down);
        QCOMPARE(f.cbFit->currentIndex(), 2);
        QCOMPARE(session().FitChoice(LogoSlot::shutdown).mode, FitMode::fill);
        QVERIFY(f.aFitFill->isChecked());
        // 1200 × 500 covering 600 × 800: 800 high, the sides cut evenly.
        QCOMPARE(f.ImgShutdown->geometry(), QRect(0, 0, 600, 800));
        CheckAgainstSession(LogoSlot::shutdown);
        f.aFitWidth->trigger();
        QCOMPARE(f.cbFit->currentIndex(), 0);
        QCOMPARE(f.ImgShutdown->geometry(), QRect(0, 275, 600, 250));

        // The startup slot kept all of its own.
        SelectSlot(LogoSlot::startup);
        QCOMPARE(f.chBestQuality->checkState(), Qt::Checked);
        QCOMPARE(f.cbFit->currentIndex(), 1);
        QCOMPARE(session().FitChoice(LogoSlot::startup), (FitOptions{ScaleMethod::smooth, FitMode::whole}));
        Save(&f, QStringLiteral("picture_line.png"));
        Save(f.ScrollBox1->pictureLine(), QStringLiteral("picture_line_only.png"));
    }

    // The same commands in English: the texts are translated and fit their places.
    void inEnglish() {
        windows.reset();
        InstallTranslations(platform::Language::English);
        const auto russianAgain = qScopeGuard([] { InstallTranslations(platform::Language::Russian); });
        windows = std::make_unique<Windows>();
        TForm1& f = form();
        QCOMPARE(f.chBestQuality->text(), QStringLiteral("Best quality"));
        QCOMPARE(f.aTurnRight->text(), QStringLiteral("Rotate clockwise"));
        QCOMPARE(f.cbFit->itemText(2), QStringLiteral("Fill the screen"));
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("a.bmp"), 300, 200));
        QTest::mouseClick(f.chBestQuality, Qt::LeftButton);
        QVERIFY(f.cbFit->geometry().right() < f.ScrollBox1->pictureLine()->width());
        Save(&f, QStringLiteral("picture_line_english.png"));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), f.ImgStartup->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.ImgStartup, &menu);
        QTRY_VERIFY(f.CanvasMenu->isVisible());
        Save(f.CanvasMenu, QStringLiteral("picture_menu_english.png"));
        f.CanvasMenu->hide();
    }

    void nearestAndSmoothOnAZonePlate() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        const Bitmap plate = quality::ZonePlate(2400, 1800);
        const QString path = folder->file(QStringLiteral("zone plate.bmp"));
        QVERIFY(ToImage(plate).save(path, "BMP"));
        OpenPicture(f, path);
        QVERIFY(presenter->boxes.empty());
        const QImage nearest = f.ImgStartup->grab().toImage();
        QTest::mouseClick(f.chBestQuality, Qt::LeftButton);
        CheckAgainstSession(LogoSlot::startup);
        const QImage best = f.ImgStartup->grab().toImage();
        f.aAccurate->trigger();  // smooth with the classic tone
        const QImage smooth = f.ImgStartup->grab().toImage();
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
