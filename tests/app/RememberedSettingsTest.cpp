#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QScreen>
#include <QSlider>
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

    // The last method and serpentine chosen come back for both slots of a
    // model without settings of its own (see settingsComeBackPerModel);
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
        Settings().remove(QStringLiteral("modelSettings"));
        {
            std::unique_ptr<MainWindow> second = Window();
            for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
                QCOMPARE(second->Session().Slot(slot).settings.method, DitherMethod::sierra);
                QVERIFY(second->Session().Slot(slot).settings.serpentine);
                QVERIFY(!second->Session().Slot(slot).settings.dither);
            }
            ChooseModel(*second, kTwo);
            OpenPicture(*second, *fakes, picture);
            QVERIFY(Named<QAction>(*second, "ditherMethod:sierra")->isChecked());
        }
        // A name no method has is passed over.
        Settings().setValue(QStringLiteral("ditherMethod"), QStringLiteral("bogus"));
        std::unique_ptr<MainWindow> third = Window();
        QCOMPARE(third->Session().Slot(LogoSlot::startup).settings.method, DitherMethod::floydSteinberg);
    }

    // Each model's slots come back as last used with it, after a restart
    // and on choosing it again; the reset to the defaults is remembered too.
    void settingsComeBackPerModel() {
        QTemporaryDir pictures;
        const QString picture = MakePicture(pictures.filePath(QStringLiteral("p.bmp")), 60, 40);
        const auto trigger = [](MainWindow& window, const char* name) { Named<QAction>(window, name)->trigger(); };
        const auto brightness = [](MainWindow& window) {
            return Named<QSlider>(*Named(window, "startupAdjustments"), "brightnessSlider");
        };
        const auto startup = [](MainWindow& window) { return window.Session().Slot(LogoSlot::startup).settings; };
        RenderSettings two;
        {
            std::unique_ptr<MainWindow> first = Window();
            ChooseModel(*first, kTwo);
            OpenPicture(*first, *fakes, picture);
            brightness(*first)->setValue(20);
            for (const char* entry : {"autoLevelsAction", "gamma:2", "sharpen:150", "ditherAction"})
                trigger(*first, entry);
            trigger(*first, "nextSlotAction");
            trigger(*first, "fit:whole");
            two = startup(*first);
            // Another model, on the way past a third: the picture's settings go with it.
            ChooseModel(*first, kNoWidth);
            QCOMPARE(startup(*first), two);
            brightness(*first)->setValue(3);
            trigger(*first, "invertAction");
            // Back: its own again.
            ChooseModel(*first, kTwo);
            QCOMPARE(startup(*first), two);
            QCOMPARE(first->Session().Slot(LogoSlot::shutdown).fit.mode, FitMode::whole);
        }
        {
            std::unique_ptr<MainWindow> second = Window();
            QCOMPARE(*second->Session().Device(), second->Editor().Models()[kTwo - 1]);
            QCOMPARE(startup(*second), two);
            QCOMPARE(second->Session().Slot(LogoSlot::shutdown).fit.mode, FitMode::whole);
            // The controls show them.
            QWidget* groups = Named(*second, "startupGroups");
            QVERIFY(Named<QCheckBox>(*groups, "autoLevelsCheck")->isChecked());
            QCOMPARE(Named<QDoubleSpinBox>(*groups, "gammaField")->value(), 2.0);
            QCOMPARE(Named<QSlider>(*groups, "sharpenSlider")->value(), 150);
            QCOMPARE(brightness(*second)->value(), 20);
            ChooseModel(*second, kNoWidth);
            QCOMPARE(startup(*second).brightness, 3);
            QVERIFY(startup(*second).toneTools.invert);
            QVERIFY(startup(*second).toneTools.autoLevels);
            OpenPicture(*second, *fakes, picture);
            trigger(*second, "resetSettingsAction");
            QCOMPARE(startup(*second), RenderSettings{});
            QVERIFY(!Named<QCheckBox>(*groups, "invertCheck")->isChecked());
        }
        std::unique_ptr<MainWindow> third = Window();
        QCOMPARE(*third->Session().Device(), third->Editor().Models()[kNoWidth - 1]);
        QCOMPARE(startup(*third), RenderSettings{});
        // Settings it cannot read are passed over.
        third.reset();
        Settings().setValue(QStringLiteral("modelSettings"), QStringLiteral("no\tsuch\nsettings"));
        std::unique_ptr<MainWindow> fourth = Window();
        QCOMPARE(startup(*fourth), RenderSettings{});
    }

    void zoomSizePlaceColumnFolderAndModelComeBack() {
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
            // The model, with its screen on the canvas at that zoom; the picture is not kept.
            QCOMPARE(Named<QComboBox>(*second, "modelList")->currentIndex(), int(kTwo));
            QCOMPARE(*second->Session().Device(), second->Editor().Models()[kTwo - 1]);
            QVERIFY(!second->Session().Slot(LogoSlot::startup).HasPicture());
            QVERIFY(Named(*second, "screenOutline")->isVisible());
            QCOMPARE(Named(*second, "screenOutline")->size(), QSize(200 + 2, 266 + 2));
            QVERIFY(Named(*second, "openButton")->isEnabled());
            QCOMPARE(QDir(Named<QFileDialog>(*second, "openDialog")->directory()).canonicalPath(),
                     QDir(pictures.path()).canonicalPath());
            Named<QAction>(*second, "zoomFitAction")->trigger();
        }
        {
            std::unique_ptr<MainWindow> third = Window();
            QVERIFY(third->Editor().View().zoomFits);
            QVERIFY(ZoomShown(*third).startsWith(QStringLiteral("Весь экран")));
        }
    }

    // The model is known by its whole catalogue line: found where the
    // catalogue lists it now, and none when its line is gone or changed.
    void modelComesBackByItsLine_data() {
        QTest::addColumn<QByteArray>("before");  // the catalogue of the first start, its item 2 chosen
        QTest::addColumn<QByteArray>("after");   // the next start's
        QTest::addColumn<QString>("shown");      // empty: the placeholder
        const QByteArray two = "Two 600x800:600:800:4:0:0:200:700:200:40\n";
        const QByteArray one = "One 300x400 package:300:400:2:1:262144:10:350:100:5\n";
        const QByteArray test = kTestCatalogue;
        const QString oneName = QStringLiteral("One 300x400 package");
        QTest::newRow("the same catalogue") << test << test << oneName;
        QTest::newRow("listed elsewhere")
            << test << QByteArray("# moved\n" + two + "Small 40x30:40:30:8:0:0:0:0:0:0\n" + one) << oneName;
        QTest::newRow("its message area changed")
            << test << QByteArray(two + "One 300x400 package:300:400:2:1:262144:10:350:100:6\n") << QString();
        QTest::newRow("its limit written otherwise")
            << test << QByteArray(two + "One 300x400 package:300:400:2:1:0x40000:10:350:100:5\n") << oneName;
        QTest::newRow("another model of its name")
            << test << QByteArray("One 300x400 package:300:400:2:1:262144:0:0:0:0\n") << QString();
        QTest::newRow("gone") << test << two << QString();
        // Older catalogues name their models in Windows-1251.
        const QByteArray book = "\xCA\xED\xE8\xE3\xE0 6:600:800:4:0:0:0:0:0:0\n";
        QTest::newRow("a name in Windows-1251")
            << QByteArray(two + book) << QByteArray(book + one) << QStringLiteral("Книга 6");
    }
    void modelComesBackByItsLine() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, shown);
        const auto writeCatalogue = [this](const QByteArray& text) {
            QFile file(folder->file(QStringLiteral("devices.ini")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        writeCatalogue(before);
        {
            std::unique_ptr<MainWindow> first = Window();
            ChooseModel(*first, 2);
            QVERIFY(first->Session().Device() != nullptr);
        }
        writeCatalogue(after);
        std::unique_ptr<MainWindow> second = Window();
        auto* list = Named<QComboBox>(*second, "modelList");
        QCOMPARE(list->currentIndex() > 0 ? list->currentText() : QString(), shown);
        QCOMPARE(second->Session().Device() != nullptr, !shown.isEmpty());
        QCOMPARE(Named(*second, "screenOutline")->isVisible(), !shown.isEmpty());
        QVERIFY(fakes->presenter.boxes.empty() && fakes->presenter.questions.empty());
    }

    // Back at the placeholder at the end: the next start is there too.
    void thePlaceholderChosenLastIsRememberedToo() {
        {
            std::unique_ptr<MainWindow> first = Window();
            ChooseModel(*first, kTwo);
        }
        QVERIFY(Settings().contains(QStringLiteral("model")));
        {
            std::unique_ptr<MainWindow> second = Window();
            QCOMPARE(Named<QComboBox>(*second, "modelList")->currentIndex(), int(kTwo));
            ChooseModel(*second, 0);
        }
        QVERIFY(!Settings().contains(QStringLiteral("model")));
        std::unique_ptr<MainWindow> third = Window();
        QCOMPARE(Named<QComboBox>(*third, "modelList")->currentIndex(), 0);
        QVERIFY(third->Session().Device() == nullptr);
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
        settings.setValue(QStringLiteral("model"), QByteArray("nonsense"));
        settings.sync();
        std::unique_ptr<MainWindow> window = Window();
        QVERIFY(window->Session().Device() == nullptr);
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
