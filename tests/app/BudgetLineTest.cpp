#include "TestSupport.h"

#include "app/BudgetLine.h"
#include "app/PreviewCanvas.h"
#include "output/UserMessage.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

const char* const kBudgetCatalogue =
    "Roomy package:600:800:4:8:262144:0:0:0:0\n"  // 1
    "Tight package:600:800:4:8:40000:0:0:0:0\n"   // 2: a busy picture does not fit
    "Card files:600:800:4:0:0:0:0:0:0\n";         // 3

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
    // Waits until the line shows the session's present state.
    bool Settled() {
        return QTest::qWaitFor([&] {
            const auto shown = form().lBudget->shownRevision();
            return shown && *shown == form().Session().Revision();
        });
    }

private slots:
    void init() {
        StartWindows(kBudgetCatalogue);
        StartCard();  // a card: preselected, written without asking
    }
    void cleanup() { StopCard(); }

    void showsTheSizeThatIsThenWritten() {
        TForm1& f = form();
        QVERIFY(f.lBudget->text().isEmpty());
        ChooseModel(f, 1);
        QVERIFY(Settled());
        OpenPicture(f, MakePicture(folder->file(QStringLiteral("p.bmp")), 300, 200));
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(f.ImgStartup, QPoint(-40, 70));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(Settled());
        const qint64 shown = ShownSize(f.lBudget->text());
        QVERIFY2(shown > 0, qPrintable(f.lBudget->text()));
        QCOMPARE(f.lBudget->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(f.lBudget->toolTip().isEmpty());

        Create(0);
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kTextWritten));
        QCOMPARE(QFileInfo(QDir(cardDir->path()).filePath(QStringLiteral("ZOVIDERE.PAK"))).size(), shown);
    }

    void overTheLimitTurnsRed() {
        TForm1& f = form();
        ChooseModel(f, 2);
        OpenPicture(f, Noise(folder->file(QStringLiteral("noise.bmp")), 600, 800));
        QVERIFY(Settled());
        QCOMPARE(f.lBudget->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(f.lBudget->toolTip(), QString::fromUtf8(kTextTooLarge));
        QVERIFY2(f.lBudget->text().startsWith(QStringLiteral("ZOVIDERE.PAK: ")), qPrintable(f.lBudget->text()));
        QVERIFY(SaveScreenshot(&f, QStringLiteral("package_over_limit.png")));  // with the line's new width
        // A plain picture fits again, and the line says so.
        OpenPicture(f, MakeSolidPicture(folder->file(QStringLiteral("white.bmp")), 600, 800, qRgb(255, 255, 255)));
        QVERIFY(Settled());
        QCOMPARE(f.lBudget->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(ShownSize(f.lBudget->text()) > 0);
    }

    void cardFileModelsShowTheFixedSizes() {
        TForm1& f = form();
        ChooseModel(f, 3);
        QVERIFY(Settled());
        QCOMPARE(f.lBudget->text(), QStringLiteral("logo.bin: 480 000 байт, logo.md5: 32 байт"));
    }

    void outdatedResultsAreDropped() {
        TForm1& f = form();
        ChooseModel(f, 1);
        OpenPicture(f, MakePicture(folder->file(QStringLiteral("p.bmp")), 600, 800));
        // Many changes in a row, none waited for: the line ends on the last.
        for (int i = 0; i < 10; ++i) QTest::keyClick(f.tbCon_startup, i % 2 == 0 ? Qt::Key_Right : Qt::Key_PageUp);
        QVERIFY(Settled());
        QCOMPARE(*f.lBudget->shownRevision(), f.Session().Revision());
    }
};

QTEST_MAIN(BudgetLineTest)
#include "BudgetLineTest.moc"
