#include "TestSupport.h"

#include "app/Controls.h"
#include "app/PreviewCanvas.h"

#include <QFileDialog>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

// What the window keeps between runs, with settings of its own (test mode).
class RememberedSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFolder> folder;
    std::unique_ptr<RecordingPresenter> presenter;

private slots:
    void init() {
        folder = std::make_unique<CatalogueFolder>();
        presenter = std::make_unique<RecordingPresenter>();
    }
    void cleanup() {
        presenter.reset();
        folder.reset();
    }

    void zoomSizePlaceAndFolderComeBackNotTheModel() {
        QTemporaryDir pictures;
        const QString picture = MakePicture(pictures.filePath(QStringLiteral("p.bmp")), 60, 40);
        QRect geometry;
        {
            Windows first;  // starts from empty settings
            TForm1& f = *first.form1;
            f.setGeometry(QRect(40, 50, 700, 500));
            QCoreApplication::processEvents();
            geometry = f.geometry();
            ChooseModel(f, kTwo);
            f.ZoomTo({1, 3});
            OpenPicture(f, picture);
        }
        {
            auto second = std::make_unique<TForm1>();
            TForm1& f = *second;
            f.show();
            QCoreApplication::processEvents();
            QCOMPARE(f.geometry(), geometry);
            QCOMPARE(f.Zoom(), (ViewScale{1, 3}));
            QCOMPARE(f.cbZoom->currentText(), QStringLiteral("1:3"));
            // The start state with the placeholder stays.
            QCOMPARE(f.cbName->currentIndex(), 0);
            QVERIFY(f.Session().Device() == nullptr);
            QCOMPARE(QDir(f.OpenDlg->directory()).canonicalPath(), QDir(pictures.path()).canonicalPath());
            ChooseModel(f, kTwo);
            QCOMPARE(f.Shape2->size(), QSize(200, 266));
            f.ZoomFit();
        }
        {
            TForm1 third;
            QVERIFY(third.ZoomFits());
            QVERIFY(third.cbZoom->currentText().startsWith(QStringLiteral("Весь экран")));
        }
    }

    void damagedSettingsAreIgnored() {
        { Windows clean; }
        QSettings settings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet"));
        settings.setValue(QStringLiteral("zoom"), QStringLiteral("5/0"));
        settings.setValue(QStringLiteral("windowGeometry"), QByteArray("nonsense"));
        settings.setValue(QStringLiteral("openFolder"), QStringLiteral("/no/such/folder"));
        settings.sync();
        TForm1 f;
        QCOMPARE(f.Zoom(), (ViewScale{1, 1}));
        QVERIFY(!f.ZoomFits());
        QCOMPARE(f.size(), QSize(851, 698));
    }
};

QTEST_MAIN(RememberedSettingsTest)
#include "RememberedSettingsTest.moc"
