#include "app/BudgetLine.h"

#include "TestSupport.h"
#include "output/UserMessage.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QSlider>
#include <QSplitter>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

const char* const kBudgetCatalogue =
    "Roomy package:600:800:4:8:262144:0:0:0:0\n"  // 1
    "Tight package:600:800:4:8:40000:0:0:0:0\n"   // 2: a busy picture does not fit
    "Card files:600:800:4:0:0:0:0:0:0\n"          // 3
    "Ten inch:1404:1872:4:0:0:0:0:0:0\n";         // 4: two larger files

QString Noise(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int g = static_cast<int>(state >> 24);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    image.save(path, "BMP");
    return path;
}

// The package size the line shows, from "ZOVIDERE.PAK: 45 824 из 262 144 байт".
qint64 ShownSize(const QString& text) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^ZOVIDERE\\.PAK: ([0-9 ]+) из ([0-9 ]+) байт$")).match(text);
    if (!match.hasMatch()) return -1;
    return match.captured(1).remove(QLatin1Char(' ')).toLongLong();
}

}  // namespace

class BudgetLineTest : public CardWindowTest {
    Q_OBJECT

private:
    BudgetLine* line() { return named<BudgetLine>("budgetLine"); }
    QWidget* startupPage() { return named("startupAdjustments"); }

    // Waits until the line shows the session's present state.
    bool Settled() {
        return QTest::qWaitFor([&] {
            const auto shown = line()->shownRevision();
            return shown && *shown == form().Session().Revision();
        });
    }

private slots:
    void init() {
        StartWindow(kBudgetCatalogue);
        StartCard();  // a card: preselected, written without asking
    }
    void cleanup() { StopCard(); }

    void showsTheSizeThatIsThenWritten() {
        MainWindow& f = form();
        QVERIFY(line()->text().isEmpty());
        ChooseModel(f, 1);
        QVERIFY(Settled());
        OpenPicture(Picture(QStringLiteral("p.bmp"), 300, 200));
        QTest::mouseClick(Named(*startupPage(), "ditherButton"), Qt::LeftButton);
        QTest::keyClick(Named<QSlider>(*startupPage(), "brightnessSlider"), Qt::Key_Right);
        auto* preview = named("startupPreview");
        const Placement before = f.Session().Slot(LogoSlot::startup).place;
        QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(preview, QPoint(-40, 70));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.Session().Slot(LogoSlot::startup).place != before);
        QVERIFY(Settled());
        const qint64 shown = ShownSize(line()->text());
        QVERIFY2(shown > 0, qPrintable(line()->text()));
        QCOMPARE(line()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(line()->toolTip(), line()->text());

        Create(0);
        QCOMPARE(dialogsShown, 1);
        QVERIFY(presenter().questions.empty());
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].text, OnCard(kTextWritten, card));
        QCOMPARE(QFileInfo(QDir(cardDir->path()).filePath(QStringLiteral("ZOVIDERE.PAK"))).size(), shown);
    }

    // The line follows the chosen method: an ordered screen packs smaller.
    void followsTheDitherMethod() {
        MainWindow& f = form();
        ChooseModel(f, 1);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 600, 800));
        QTest::mouseClick(Named(*startupPage(), "ditherButton"), Qt::LeftButton, {}, QPoint(8, 17));
        QVERIFY(f.Session().Slot(LogoSlot::startup).settings.dither);
        QVERIFY(Settled());
        const qint64 diffused = ShownSize(line()->text());
        named<QAction>("ditherMethod:bayer-8")->trigger();
        QVERIFY(Settled());
        const qint64 ordered = ShownSize(line()->text());
        QVERIFY2(ordered > 0 && ordered < diffused, qPrintable(line()->text()));
        Create(0);
        QCOMPARE(QFileInfo(QDir(cardDir->path()).filePath(QStringLiteral("ZOVIDERE.PAK"))).size(), ordered);
    }

    void overTheLimitTurnsRed() {
        MainWindow& f = form();
        ChooseModel(f, 2);
        OpenPicture(Noise(folder->file(QStringLiteral("noise.bmp")), 600, 800));
        QVERIFY(Settled());
        QCOMPARE(line()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(line()->toolTip(), line()->text() + QStringLiteral("\n\n") + QString::fromUtf8(kTextTooLarge));
        QVERIFY2(line()->text().startsWith(QStringLiteral("ZOVIDERE.PAK: ")), qPrintable(line()->text()));
        QVERIFY(SaveScreenshot(&f, QStringLiteral("package_over_limit.png")));  // with the line's new width
        // A plain picture fits again, and the line says so.
        OpenPicture(MakeSolidPicture(folder->file(QStringLiteral("white.bmp")), 600, 800, qRgb(255, 255, 255)));
        QVERIFY(Settled());
        QCOMPARE(line()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(ShownSize(line()->text()) > 0);
    }

    void cardFileModelsShowTheFixedSizes() {
        ChooseModel(form(), 3);
        QVERIFY(Settled());
        QCOMPARE(line()->text(), QStringLiteral("logo.bin: 480 000 байт, logo.md5: 32 байт"));
    }

    // One line at the old first size, where it once wrapped into three;
    // cut at its end when the column leaves the canvas side little room.
    void staysOnOneLine() {
        MainWindow& f = form();
        QWidget* status = named("statusLine");
        const int emptyHeight = status->height();
        const QSize canvasLeast = named("canvasView")->minimumSizeHint();
        ChooseModel(f, 4);
        QVERIFY(Settled());
        QCoreApplication::processEvents();
        const QString whole = QStringLiteral("logo.bin: 2 628 288 байт, logo.md5: 32 байт");
        QCOMPARE(line()->text(), whole);
        QCOMPARE(line()->ShownText(), whole);
        QCOMPARE(line()->toolTip(), whole);
        QVERIFY2(OneLineProblem(*line()).isEmpty(), qPrintable(OneLineProblem(*line())));
        // The text coming in moves nothing above it, nor widens the canvas side.
        QCOMPARE(status->height(), emptyHeight);
        QCOMPARE(named("canvasView")->minimumSizeHint(), canvasLeast);
        QCOMPARE(f.size(), QSize(851, 698));
        QVERIFY(SaveScreenshot(&f, QStringLiteral("status_line_851x698.png")));

        auto* splitter = named<QSplitter>("columnSplitter");
        splitter->setSizes({851, 0});  // the canvas side at its least
        QCoreApplication::processEvents();
        QCOMPARE(f.size(), QSize(851, 698));
        const QString shown = line()->ShownText();
        QVERIFY2(shown.endsWith(QChar(u'…')) && shown.size() >= 16, qPrintable(shown));
        QVERIFY2(OneLineProblem(*line()).isEmpty(), qPrintable(OneLineProblem(*line())));
        QCOMPARE(line()->toolTip(), whole);
        QCOMPARE(status->height(), emptyHeight);
        QVERIFY(line()->geometry().right() < status->width());
        QVERIFY(SaveScreenshot(&f, QStringLiteral("status_line_cut.png")));
        splitter->setSizes({217, 851 - 217});
        QCoreApplication::processEvents();
        QCOMPARE(line()->ShownText(), whole);
    }

    void outdatedResultsAreDropped() {
        MainWindow& f = form();
        ChooseModel(f, 1);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 600, 800));
        // Many changes in a row, none waited for: the line ends on the last.
        auto* contrast = Named<QSlider>(*startupPage(), "contrastSlider");
        for (int i = 0; i < 10; ++i) QTest::keyClick(contrast, i % 2 == 0 ? Qt::Key_Right : Qt::Key_PageUp);
        QCOMPARE(contrast->value(), 15 + 5 + 5 * 2);
        QVERIFY(Settled());
        QCOMPARE(*line()->shownRevision(), f.Session().Revision());
    }
};

QTEST_MAIN(BudgetLineTest)
#include "BudgetLineTest.moc"
