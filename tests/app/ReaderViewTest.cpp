#include "TestSupport.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "session/LogoEditor.h"
#include "translations/Translations.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

const char* const kReaderViewCatalogue =
    "Calibrated 300x400:300:400:4:0:0:10:350:100:30:grays=0,30,45,70,100\n"  // 1
    "Plain 300x400:300:400:4:0:0:10:350:100:30\n";                           // 2
enum ReaderViewModel { kCalibrated = 1, kPlain };

int GrayAt(const Bitmap& b, int x, int y) { return b.row(y)[x * 3]; }

}  // namespace

// Вид → "Как на экране книги": the levels at the panel's measured grays.
class ReaderViewTest : public WindowTest {
    Q_OBJECT

private:
    QAction* ReaderView() { return named<QAction>("readerViewAction"); }
    QLabel* ViewNote() { return named<QLabel>("viewNote"); }
    PreviewImage* Startup() { return named<PreviewImage>("startupPreview"); }

    // Every reader pixel of the startup preview shows `shown` of its held gray (1:1).
    void ExpectShownAs(const std::vector<std::uint8_t>& shown) {
        const Bitmap& preview = Startup()->bitmap();
        QTRY_COMPARE(Startup()->size(), QSize(preview.width(), preview.height()));
        const QImage shot = Startup()->grab().toImage();
        for (int y = 0; y < preview.height(); ++y) {
            for (int x = 0; x < preview.width(); ++x) {
                const int held = GrayAt(preview, x, y);
                const int wanted = shown.empty() ? held : shown[static_cast<std::size_t>(held)];
                if (qGray(shot.pixel(x, y)) != wanted) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 for %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(qGray(shot.pixel(x, y)))
                                         .arg(wanted)));
                }
            }
        }
    }

    void Shot(const char* name) {
        QVERIFY(SaveScreenshot(&form(), QLatin1String(name), QStringLiteral("reader-view")));
    }

private slots:
    void init() {
        StartWindow(kReaderViewCatalogue);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanup() { StopWindow(); }

    void inTheViewMenu() {
        auto* menu = named<QMenu>("viewMenu");
        QVERIFY(menu->actions().contains(ReaderView()));
        QCOMPARE(ReaderView()->text(), CoreText(kReaderViewText));
        QVERIFY(ReaderView()->isCheckable());
        QVERIFY(menu->toolTipsVisible());
    }

    void disabledWithoutGraysAndItsTipSaysHowToCalibrate() {
        for (const int model : {0, int(kPlain)}) {
            ChooseModel(form(), model);
            QVERIFY(!ReaderView()->isEnabled());
            QVERIFY(!ReaderView()->isChecked());
            QCOMPARE(ReaderView()->toolTip(), CoreText(kReaderViewUncalibratedText));
            QVERIFY(ReaderView()->toolTip().contains(QStringLiteral("tavolet-cli calibrate")));
        }
        QCOMPARE(ViewNote()->text(), CoreText(kIdealViewShownText));
        // For a person to look at: the open menu with the item's tip.
        auto* menu = named<QMenu>("viewMenu");
        menu->popup(form().mapToGlobal(QPoint(40, 40)));
        QTRY_VERIFY(menu->isVisible());
        const QRect item = menu->actionGeometry(ReaderView());
        QToolTip::showText(menu->mapToGlobal(item.center()), ReaderView()->toolTip(), menu);
        QVERIFY(QToolTip::isVisible());
        // The tip hides itself on later events: grabbed at once.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (QLatin1String(top->metaObject()->className()) != QLatin1String("QTipLabel")) continue;
            QVERIFY(QDir().mkpath(QStringLiteral(TAVOLET_BINARY_DIR "/screenshots/reader-view")));
            QVERIFY(
                top->grab().save(QStringLiteral(TAVOLET_BINARY_DIR "/screenshots/reader-view/disabled-tooltip.png")));
        }
        QToolTip::hideText();
        menu->hide();
    }

    void showsEachLevelAtItsMeasuredGray() {
        ChooseModel(form(), kCalibrated);
        OpenPicture(Picture(QStringLiteral("ramp.bmp"), 200, 120));
        QVERIFY(ReaderView()->isEnabled());
        QVERIFY(!ReaderView()->isChecked());
        QCOMPARE(ViewNote()->text(), CoreText(kIdealViewShownText));
        ExpectShownAs({});
        Shot("view-off.png");

        ReaderView()->trigger();
        QVERIFY(ReaderView()->isChecked());
        QCOMPARE(ViewNote()->text(), CoreText(kReaderViewShownText));
        const std::vector<std::uint8_t> shown = ReaderViewGrays(*form().Session().Device());
        ExpectShownAs(shown);
        // The held preview stays in the ideal grays: only the showing changes.
        QCOMPARE(form().Editor().View().shownGrays, shown);
        // The message area's marks are drawn over it as before.
        QVERIFY(named("messageFrame")->isVisible());
        Shot("view-on.png");

        // A model without grays shows the ideal grays; back, the reader's again.
        ChooseModel(form(), kPlain);
        QVERIFY(!ReaderView()->isChecked());
        QCOMPARE(ViewNote()->text(), CoreText(kIdealViewShownText));
        ChooseModel(form(), kCalibrated);
        QVERIFY(ReaderView()->isChecked());
        ExpectShownAs(shown);

        ReaderView()->trigger();
        QVERIFY(!ReaderView()->isChecked());
        ExpectShownAs({});
    }

    // A calibrated model's tooltip in the list carries its curve.
    void theModelListShowsTheCurve() {
        auto* list = named<QComboBox>("modelList");
        const QString curve = CoreText(kModelGraysTip).arg(QString::fromUtf8("▁▃▄▆█ 0, 30, 45, 70, 100"));
        QCOMPARE(list->itemData(kCalibrated, Qt::ToolTipRole).toString(), list->itemText(kCalibrated) + '\n' + curve);
        QCOMPARE(list->itemData(kPlain, Qt::ToolTipRole).toString(), list->itemText(kPlain));
        ChooseModel(form(), kCalibrated);
        QVERIFY(list->toolTip().startsWith(list->itemText(kCalibrated) + '\n' + curve));
        ChooseModel(form(), kPlain);
        QVERIFY(!list->toolTip().contains(curve));
    }

    void theChoiceIsRemembered() {
        ChooseModel(form(), kCalibrated);
        ReaderView()->trigger();
        window.reset();
        window = std::make_unique<MainWindow>(fakes->services());
        window->show();
        QVERIFY(ReaderView()->isChecked());
        QCOMPARE(form().Editor().View().chosenView, PreviewView::reader);
        ReaderView()->trigger();
        window.reset();
        window = std::make_unique<MainWindow>(fakes->services());
        QCOMPARE(form().Editor().View().chosenView, PreviewView::ideal);
    }
};

QTEST_MAIN(ReaderViewTest)
#include "ReaderViewTest.moc"
