#include "TestSupport.h"
#include "app/BudgetLine.h"
#include "app/Controls.h"
#include "app/PreviewCanvas.h"
#include "imaging/Fit.h"
#include "imaging/Render.h"
#include "platform/Language.h"
#include "support/PictureQuality.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// The test models, and a 10-inch reader whose screen does not fit a window at 1:1.
const std::string kCatalogue = std::string(kTestCatalogue) + "Ten inch 1404x1872:1404:1872:4:0:0:502:1780:400:60\n";
constexpr int kTenInch = kSmall + 1;

}  // namespace

// Saves pictures of the window into the build folder for a person to look
// at, on the screen the test runs with (1600 × 1000, see the CMake file) and
// at the old first size, and checks the relations they show.
class ScreenshotTest : public WindowTest {
    Q_OBJECT

private:
    void Save(QWidget* widget, const QString& name) { QVERIFY2(SaveScreenshot(widget, name), qPrintable(name)); }

    // The whole screen, for what lies outside the window (an open menu).
    void SaveScreen(const QString& name) {
        SaveScreenArea(window->frameGeometry().united(QRect(window->pos(), QSize(600, 500))), name);
    }
    bool SaveScreenArea(const QRect& area, const QString& name) {
        QCoreApplication::processEvents();
        const QString shots = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
        return QDir().mkpath(shots) && QGuiApplication::primaryScreen()
                                           ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                           .save(shots + QLatin1Char('/') + name, "PNG");
    }

    void CheckLayout() {
        auto* column = named("leftColumn");
        auto* canvas = named("canvasView");
        QCOMPARE(column->x(), 0);
        QVERIFY(canvas->x() >= column->width());
        QCOMPARE(canvas->geometry().right(), window->centralWidget()->width() - 1);
        // The instructions fill the column under the strip.
        auto* strip = named("modelStrip");
        auto* panel = named("instructionPanel");
        QCOMPARE(panel->y(), strip->geometry().bottom() + 1);
        QCOMPARE(panel->geometry().bottom(), column->height() - 1);
    }

    void ShowSet(const QString& size) {
        Save(window.get(), size + QStringLiteral("_start.png"));
        CheckLayout();

        ChooseModel(form(), kTenInch);
        OpenPicture(MakePhoto(folder->file(QStringLiteral("photo.jpg")), 1600, 1200));
        QVERIFY(presenter().boxes.empty());
        QTest::mouseClick(Named(*named("startupAdjustments"), "ditherButton"), Qt::LeftButton);
        // A model that does not fit opens whole.
        QVERIFY(form().Editor().View().zoomFits);
        auto* area = named<QScrollArea>("canvasScrollArea");
        QVERIFY(named("previewCanvas")->width() <= area->viewport()->width());
        QVERIFY(named("previewCanvas")->height() <= area->viewport()->height());
        CheckLayout();
        auto* budget = named<BudgetLine>("budgetLine");
        QTRY_VERIFY(budget->shownRevision().has_value());
        QCoreApplication::processEvents();
        Save(window.get(), size + QStringLiteral("_ten_inch_fit.png"));

        auto* menu = named<QMenu>("pictureMenu");
        window->menuBar()->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        SaveScreen(size + QStringLiteral("_menu_open.png"));
        menu->hide();

        // The drive dialog as the create command shows it.
        fakes->listDrives = [] {
            platform::DriveLine fixed = Drive("/", platform::DriveFixed);
            fixed.capacityBytes = 64424509440ull;
            platform::DriveLine card = Drive("/media/someone-with-a-long-name/VODOR", platform::DriveRemovable);
            card.label = "VODOR";
            card.capacityBytes = 7948206080ull;
            return std::vector<platform::DriveLine>{fixed, card};
        };
        QString cancel;
        bool openSaved = false;
        fakes->runModal = [this, size, &cancel, &openSaved](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            Save(&dialog, size + QStringLiteral("_drive_dialog.png"));
            // Open, with any other folder on its last line.
            auto* list = Named<QComboBox>(dialog, "driveList");
            list->showPopup();
            const QRect open = dialog.frameGeometry().united(list->view()->window()->frameGeometry());
            openSaved = QTest::qWaitFor([list] { return list->view()->isVisible(); }) &&
                        list->itemText(list->count() - 1) == QStringLiteral("Другая папка…") &&
                        SaveScreenArea(open, size + QStringLiteral("_drive_dialog_open.png"));
            list->hidePopup();
            cancel = Named<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->text();
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        QVERIFY(openSaved);
        // Qt's own buttons speak the run's language too.
        QCOMPARE(cancel, QStringLiteral("Отмена"));
        QVERIFY(presenter().boxes.empty());
    }

private slots:
    // As a Russian user sees it: sizes with a decimal comma, Qt's buttons translated.
    void initTestCase() { InstallTranslations(platform::Language::Russian); }
    void init() { StartWindow(kCatalogue.c_str()); }
    void cleanup() { StopWindow(); }

    void onTheTestScreen() {
        // The first start: three quarters of the screen, within it.
        window.reset();
        QSettings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet")).clear();
        window = std::make_unique<MainWindow>(fakes->services());
        window->show();
        const QRect room = window->screen()->availableGeometry();
        QCOMPARE(
            window->size(),
            QSize(std::max(851, room.width() * 3 / 4), std::max(698, room.height() * 3 / 4)).boundedTo(room.size()));
        QVERIFY(room.contains(window->geometry()));
        QCOMPARE(named("leftColumn")->width(), 217);
        ShowSet(QStringLiteral("screen"));
    }

    // A hand-written catalogue: one box at start, a line per problem.
    void catalogueMessage() {
        StopWindow();
        StartWindow(
            "# my readers\n"
            "\n"
            "Six inch:600:800:4:0:0:0:760:600:40\n"
            "Six inch:600:800:4:0:0:0:760:600:40\n"
            "Broken:six hundred:800:4:0:0:0:0:0:0\n"
            "Short:600:800\n"
            "Odd depth:600:800:5:0:0:0:0:0:0\n");
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        const MessageBoxRequest& request = presenter().boxes[0];
        QMessageBox box(QMessageBox::Warning, request.caption, request.text, QMessageBox::Ok);
        box.show();
        Save(&box, QStringLiteral("catalogue_message.png"));
        // The models that can be made, the second of the same name told apart.
        auto* list = named<QComboBox>("modelList");
        QCOMPARE(list->count(), 3);
        QVERIFY(list->itemText(2).startsWith(QStringLiteral("Six inch (")));
    }

    // A model no logo can be made for: the status line says why, on one
    // line, and whole in its tooltip.
    void unwritableModelSaysWhy() {
        ChooseModel(form(), kUnwritable);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 60, 40));
        auto* budget = named<BudgetLine>("budgetLine");
        QTRY_VERIFY(budget->shownRevision().has_value());
        QCoreApplication::processEvents();
        QVERIFY(!budget->text().isEmpty());
        Save(window.get(), QStringLiteral("unwritable_model.png"));
        QVERIFY2(OneLineProblem(*budget).isEmpty(), qPrintable(OneLineProblem(*budget)));
        QCOMPARE(budget->toolTip(), budget->text());
        QVERIFY(budget->x() >= 0 && budget->geometry().right() < named("statusLine")->width());
        QCOMPARE(named("leftColumn")->width(), 217);
    }

    // The dithering button's drop-down, open on a picture dithered by Atkinson.
    void ditherMethodDropDown() {
        ChooseModel(form(), kTenInch);
        OpenPicture(MakePhoto(folder->file(QStringLiteral("photo.jpg")), 1600, 1200));
        named<QAction>("ditherMethod:atkinson")->trigger();
        named<QAction>("serpentineAction")->trigger();
        auto* button = Named<QToolButton>(*named("startupAdjustments"), "ditherButton");
        auto* menu = named<QMenu>("ditherMethodMenu");
        // popup(), not the button's own exec(): the test goes on while it is open.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->geometry().top() >= button->mapToGlobal(QPoint(0, 0)).y());
        SaveScreen(QStringLiteral("dither_method_menu.png"));
        menu->hide();
    }

    // The tone tools: the group under the sliders with each set away from
    // its default, and their submenu open in the picture menu.
    void toneTools() {
        ChooseModel(form(), kTenInch);
        OpenPicture(MakePhoto(folder->file(QStringLiteral("photo.jpg")), 1600, 1200));
        named<QAction>("autoLevelsAction")->trigger();
        named<QAction>("gamma:1.5")->trigger();
        named<QAction>("sharpen:150")->trigger();
        QWidget* group = Named(*named("startupGroups"), "toneToolsGroup");
        QVERIFY(group->isVisible());
        // Whole inside the column, under the sliders.
        QVERIFY(named("leftColumn")
                    ->rect()
                    .contains(QRect(group->mapTo(named("leftColumn"), QPoint(0, 0)), group->size())));
        QVERIFY(group->mapTo(named("modelStrip"), QPoint(0, 0)).y() >
                Named(*named("startupAdjustments"), "contrastSlider")->mapTo(named("modelStrip"), QPoint(0, 0)).y());
        Save(named("leftColumn"), QStringLiteral("tone_tools_group.png"));
        Save(window.get(), QStringLiteral("tone_tools_window.png"));
        auto* menu = named<QMenu>("pictureMenu");
        window->menuBar()->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        auto* tone = named<QMenu>("toneToolsMenu");
        menu->setActiveAction(tone->menuAction());
        tone->popup(menu->mapToGlobal(menu->actionGeometry(tone->menuAction()).topRight()));
        QTRY_VERIFY(tone->isVisible());
        auto* gamma = named<QMenu>("gammaMenu");
        tone->setActiveAction(gamma->menuAction());
        gamma->popup(tone->mapToGlobal(tone->actionGeometry(gamma->menuAction()).topRight()));
        QTRY_VERIFY(gamma->isVisible());
        SaveScreenArea(window->frameGeometry().united(gamma->geometry()).united(QRect(window->pos(), QSize(900, 600))),
                       QStringLiteral("tone_tools_menu.png"));
        gamma->hide();
        tone->hide();
        menu->hide();
    }

    // One photo on a 2-bit screen, four methods side by side, in the
    // accurate tone: Floyd–Steinberg, Atkinson, Bayer 8 × 8 and blue noise.
    void fourMethodsAtTwoBits() {
        DeviceInfo screen;
        screen.width = 400;
        screen.height = 300;
        screen.bitsPerPixel = 2;
        const Bitmap picture = quality::PhotoLike(1600, 1200);
        const Bitmap fitted = FitPicture(picture, screen, FitOptions{ScaleMethod::smooth, FitMode::whole});
        const DitherMethod methods[] = {DitherMethod::floydSteinberg, DitherMethod::atkinson, DitherMethod::bayer8,
                                        DitherMethod::blueNoise};
        constexpr int kCaption = 20;
        QImage sheet(2 * fitted.width() + 10, 2 * (fitted.height() + kCaption) + 10, QImage::Format_RGB888);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.setFont(PixelFont(QStringLiteral("DejaVu Sans"), 13));
        for (int i = 0; i < 4; ++i) {
            RenderSettings settings;
            settings.dither = true;
            settings.tone = Tone::accurate;
            settings.method = methods[i];
            Bitmap preview;
            RenderLogo(settings, &fitted, preview, {}, screen);
            QImage panel(preview.width(), preview.height(), QImage::Format_Grayscale8);
            for (int y = 0; y < preview.height(); ++y) {
                for (int x = 0; x < preview.width(); ++x) panel.scanLine(y)[x] = preview.row(y)[3 * x];
            }
            const QPoint at((i % 2) * (fitted.width() + 10), (i / 2) * (fitted.height() + kCaption + 10));
            painter.drawText(QRect(at, QSize(fitted.width(), kCaption)), Qt::AlignCenter,
                             QString::fromLatin1(DitherMethodName(methods[i])));
            painter.drawImage(at + QPoint(0, kCaption), panel);
        }
        painter.end();
        const QString shots = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
        QVERIFY(QDir().mkpath(shots));
        QVERIFY(sheet.save(shots + QStringLiteral("/four_methods_2bit.png"), "PNG"));
    }

    void atTheOldFirstSize() {
        QCOMPARE(window->size(), QSize(851, 698));
        ShowSet(QStringLiteral("small"));
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
