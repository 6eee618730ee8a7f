#include "TestSupport.h"

#include <QAction>
#include <QFileDialog>
#include <QScreen>
#include <QSplitter>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

// What the window keeps between runs, with settings of its own (test mode).
class RememberedSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFolder> folder;
    std::unique_ptr<FakeServices> fakes;

    QSettings Settings() const { return QSettings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet")); }
    std::unique_ptr<MainWindow> Window() {
        auto window = std::make_unique<MainWindow>(fakes->services());
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    QString ZoomShown(MainWindow& window) const { return Named<QComboBox>(window, "zoomList")->currentText(); }

private slots:
    void init() {
        folder = std::make_unique<CatalogueFolder>();
        fakes = std::make_unique<FakeServices>();
        QStandardPaths::setTestModeEnabled(true);
        Settings().clear();
    }
    void cleanup() {
        fakes.reset();
        folder.reset();
    }

    // The last method and serpentine chosen come back for both slots;
    // dithering itself starts off, as always.
    void ditherMethodComesBack() {
        QTemporaryDir pictures;
        const QString picture = MakePicture(pictures.filePath(QStringLiteral("p.bmp")), 60, 40);
        {
            std::unique_ptr<MainWindow> first = Window();
            ChooseModel(*first, kTwo);
            OpenPicture(*first, *fakes, picture);
            Named<QAction>(*first, "ditherMethod:blue-noise")->trigger();
            Named<QAction>(*first, "ditherMethod:sierra")->trigger();
            Named<QAction>(*first, "serpentineAction")->trigger();
        }
        {
            std::unique_ptr<MainWindow> second = Window();
            for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
                QCOMPARE(second->Session().Settings(slot).method, DitherMethod::sierra);
                QVERIFY(second->Session().Settings(slot).serpentine);
                QVERIFY(!second->Session().Settings(slot).dither);
            }
            ChooseModel(*second, kTwo);
            OpenPicture(*second, *fakes, picture);
            QVERIFY(Named<QAction>(*second, "ditherMethod:sierra")->isChecked());
        }
        // A name no method has is passed over.
        Settings().setValue(QStringLiteral("ditherMethod"), QStringLiteral("bogus"));
        std::unique_ptr<MainWindow> third = Window();
        QCOMPARE(third->Session().Settings(LogoSlot::startup).method, DitherMethod::floydSteinberg);
    }

    void zoomSizePlaceColumnAndFolderComeBackNotTheModel() {
        QTemporaryDir pictures;
        const QString picture = MakePicture(pictures.filePath(QStringLiteral("p.bmp")), 60, 40);
        QRect geometry;
        int column = 0;
        {
            std::unique_ptr<MainWindow> first = Window();
            first->setGeometry(QRect(40, 50, 700, 500));
            auto* splitter = Named<QSplitter>(*first, "columnSplitter");
            splitter->setSizes({260, 440});
            QCoreApplication::processEvents();
            geometry = first->geometry();
            column = splitter->sizes().front();
            ChooseModel(*first, kTwo);
            emit Named<QComboBox>(*first, "zoomList")->activated(3);  // the third step
            QCOMPARE(first->Editor().View().zoom, ZoomSteps()[2]);
            OpenPicture(*first, *fakes, picture);
        }
        {
            std::unique_ptr<MainWindow> second = Window();
            QCOMPARE(second->geometry(), geometry);
            QCOMPARE(Named<QSplitter>(*second, "columnSplitter")->sizes().front(), column);
            QCOMPARE(second->Editor().View().zoom, ZoomSteps()[2]);
            QCOMPARE(ZoomShown(*second), QStringLiteral("1:3"));
            // The start state with the placeholder stays.
            QCOMPARE(Named<QComboBox>(*second, "modelList")->currentIndex(), 0);
            QVERIFY(second->Session().Device() == nullptr);
            QCOMPARE(QDir(Named<QFileDialog>(*second, "openDialog")->directory()).canonicalPath(),
                     QDir(pictures.path()).canonicalPath());
            ChooseModel(*second, kTwo);
            QCOMPARE(Named(*second, "screenOutline")->size(), QSize(200 + 2, 266 + 2));
            Named<QAction>(*second, "zoomFitAction")->trigger();
        }
        {
            std::unique_ptr<MainWindow> third = Window();
            QVERIFY(third->Editor().View().zoomFits);
            QVERIFY(ZoomShown(*third).startsWith(QStringLiteral("Весь экран")));
        }
    }

    void aZoomNeverChosenIsNotRemembered() {
        { std::unique_ptr<MainWindow> first = Window(); }
        QVERIFY(!Settings().contains(QStringLiteral("viewZoom")));
        // What older versions wrote whatever the user did is passed over, so that
        // a big screen opens whole, and it goes at the next exit.
        Settings().setValue(QStringLiteral("zoom"), QStringLiteral("1/1"));
        {
            std::unique_ptr<MainWindow> second = Window();
            QCOMPARE(second->Editor().Zoom().Setting(), std::string());
        }
        QVERIFY(!Settings().contains(QStringLiteral("zoom")));
    }

    void damagedSettingsAreIgnored() {
        QSettings settings = Settings();
        settings.setValue(QStringLiteral("viewZoom"), QStringLiteral("5/0"));
        settings.setValue(QStringLiteral("windowGeometry"), QByteArray("nonsense"));
        settings.setValue(QStringLiteral("columnSplitter"), QByteArray("nonsense"));
        settings.setValue(QStringLiteral("openFolder"), QStringLiteral("/no/such/folder"));
        settings.sync();
        std::unique_ptr<MainWindow> window = Window();
        QCOMPARE(window->Editor().View().zoom, (ViewScale{1, 1}));
        QVERIFY(!window->Editor().View().zoomFits);
        // Sized as at a first start.
        const QRect room = window->screen()->availableGeometry();
        QCOMPARE(
            window->size(),
            QSize(std::max(851, room.width() * 3 / 4), std::max(698, room.height() * 3 / 4)).boundedTo(room.size()));
        QCOMPARE(Named(*window, "leftColumn")->width(), 217);
    }
};

QTEST_MAIN(RememberedSettingsTest)
#include "RememberedSettingsTest.moc"
