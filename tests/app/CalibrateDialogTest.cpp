#include "app/CalibrateDialog.h"

#include "TestSupport.h"
#include "app/Texts.h"
#include "catalogue/MeasuredGrays.h"
#include "imaging/TestPattern.h"
#include "support/PanelCurves.h"
#include "support/PatternPhoto.h"
#include "translations/Translations.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <cmath>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

const char* const kSixInchCatalogue = "Reader 6:600:800:4:0:0:0:760:600:40\n";

// A photo of the model's test pattern on a panel whose light end is squeezed.
QString PatternPhotoFile(const QString& path, const DeviceInfo& device, std::vector<double>& truth) {
    truth = testsupport::CurveLevels(testsupport::kPanelCurves[1], device.bitsPerPixel);
    const Bitmap photo = testsupport::PhotographPattern(
        DrawTestPattern(device)->picture,
        testsupport::PhotoOf(device.width, device.height, truth, testsupport::kPhotoShots[1]));
    QImage image(photo.data(), photo.width(), photo.height(), static_cast<qsizetype>(photo.rowBytes()),
                 QImage::Format_BGR888);
    image.save(path, "PNG");
    return path;
}

}  // namespace

// Карта → "Оттенки экрана по фото…".
class CalibrateDialogTest : public WindowTest {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;

    // What the dialog shows of the photo, and a corner dragged off and back.
    void CheckDialog(CalibrateDialog& dialog, const std::vector<double>& truth) {
        dialog.resize(760, 420);
        dialog.show();
        QVERIFY(dialog.Calibration().Corners().has_value());
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        const std::vector<double> measured = dialog.Calibration().MeasuredLightness();
        QCOMPARE(measured.size(), truth.size());
        for (std::size_t i = 0; i < truth.size(); ++i) QVERIFY(std::abs(measured[i] - truth[i]) <= 2.0);
        // A corner dragged far off: nothing to measure, and no OK.
        auto* outline = Named<PhotoOutline>(dialog, "photoOutline");
        const QPoint corner = outline->CornerInView(0).toPoint();
        QTest::mousePress(outline, Qt::LeftButton, {}, corner);
        QTest::mouseMove(outline, QPoint(outline->width() - 2, outline->height() - 2));
        QTest::mouseRelease(outline, Qt::LeftButton, {}, QPoint(outline->width() - 2, outline->height() - 2));
        QVERIFY(!ok->isEnabled());
        QCOMPARE(Named<QLabel>(dialog, "calibrateNote")->text(), CoreText(kCalibrateNotMeasured));
        // Put back by hand where it was found.
        QTest::mousePress(outline, Qt::LeftButton, {}, outline->CornerInView(0).toPoint());
        QTest::mouseRelease(outline, Qt::LeftButton, {}, corner);
        QTRY_VERIFY(ok->isEnabled());
        QVERIFY(SaveScreenshot(&dialog, QStringLiteral("calibrate-dialog.png"), QStringLiteral("reader-view")));
    }

private slots:
    void init() {
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home->filePath(QStringLiteral("data"))));
        StartWindow(kSixInchCatalogue);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanup() {
        StopWindow();
        home.reset();
    }

    void inTheCardMenuForAModel() {
        auto* action = named<QAction>("calibrateAction");
        QCOMPARE(action->text(), CoreText(kCalibrateText));
        QVERIFY(named<QMenu>("cardMenu")->actions().contains(action));
        QVERIFY(!action->isEnabled());
        ChooseModel(form(), 1);
        QVERIFY(action->isEnabled());
    }

    // The outline found, the curve beside the ideal, OK saves the line and
    // shows the preview as on the reader.
    void measuresSavesAndShowsTheReadersView() {
        ChooseModel(form(), 1);
        const DeviceInfo device = *form().Session().Device();
        std::vector<double> truth;
        const QString photo = PatternPhotoFile(folder->file(QStringLiteral("photo.png")), device, truth);
        fakes->chooseFile = [photo](QFileDialog&) { return photo; };
        bool shown = false;
        fakes->runModal = [&](QDialog& dialog) {
            shown = true;
            CheckDialog(dynamic_cast<CalibrateDialog&>(dialog), truth);
            return int(QTest::currentTestFailed() ? QDialog::Rejected : QDialog::Accepted);
        };
        named<QAction>("calibrateAction")->trigger();
        QVERIFY(shown);
        QVERIFY(form().Session().Device() != nullptr);
        QVERIFY(!form().Session().Device()->grays.empty());
        QCOMPARE(form().Editor().View().shownView, PreviewView::reader);
        QFile user(home->filePath(QStringLiteral("config/tavolet/devices.ini")));
        QVERIFY(user.open(QIODevice::ReadOnly));
        QVERIFY(user.readAll().contains("Reader 6:600:800:4:0:0:0:760:600:40:grays=0,"));
    }

    void aPhotoWithoutThePatternCannotBeSaved() {
        ChooseModel(form(), 1);
        const QString photo = MakePhoto(folder->file(QStringLiteral("room.jpg")), 800, 600);
        fakes->chooseFile = [photo](QFileDialog&) { return photo; };
        bool okEnabled = true;
        fakes->runModal = [&](QDialog& dialog) {
            okEnabled = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            return int(QDialog::Rejected);
        };
        named<QAction>("calibrateAction")->trigger();
        QVERIFY(!okEnabled);
        QVERIFY(form().Session().Device()->grays.empty());
        QVERIFY(!QFile::exists(home->filePath(QStringLiteral("config/tavolet/devices.ini"))));
    }
};

QTEST_MAIN(CalibrateDialogTest)
#include "CalibrateDialogTest.moc"
