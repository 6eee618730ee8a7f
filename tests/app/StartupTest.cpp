#include "app/Application.h"
#include "app/Flash.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <vector>

using namespace tavolet;

namespace {

class RecordingPresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override { boxes.push_back(request); }
    std::vector<MessageBoxRequest> boxes;
};

// Counts the windows that became visible, by object name.
class ShowWatcher : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) shown.append(object->objectName());
        return false;
    }
    QStringList shown;
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private:
    QString previous;
    QTemporaryDir dir;
    RecordingPresenter presenter;
    ShowWatcher watcher;

private slots:
    void initTestCase() {
        // The user's own catalogue and settings stay out of the tests.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    }
    void init() {
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        presenter.boxes.clear();
        SetMessagePresenter(&presenter);
        watcher.shown.clear();
        qApp->installEventFilter(&watcher);
        ClearTerminationRequest();
    }
    void cleanup() {
        qApp->removeEventFilter(&watcher);
        SetMessagePresenter(nullptr);
        ClearTerminationRequest();
        QFile::remove(dir.filePath(QStringLiteral("devices.ini")));
        QDir::setCurrent(previous);
    }

    void missingCatalogueEndsAfterOneBox() {
        QVERIFY(!QFile::exists(QStringLiteral("devices.ini")));
        const int code = RunTavolet(*qApp);
        QCOMPARE(code, 0);
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, QStringLiteral("Error"));
        // The old text, then the four places looked at.
        const QString binary = QStringLiteral(TAVOLET_BINARY_DIR);
        QCOMPARE(presenter.boxes[0].text, QStringLiteral("Не могу открыть devices.ini\nИскал здесь:\n") +
                                              QDir::currentPath() + QStringLiteral("/devices.ini\n") + dir.path() +
                                              QStringLiteral("/config/tavolet/devices.ini\n") + binary +
                                              QStringLiteral("/tests/app/devices.ini\n") + binary +
                                              QStringLiteral("/tests/share/tavolet/devices.ini"));
        QVERIFY(presenter.boxes[0].text.startsWith(QStringLiteral("Не могу открыть devices.ini\n")));
        QCOMPARE(presenter.boxes[0].icon, MessageIcon::Warning);
        QVERIFY(!watcher.shown.contains(QStringLiteral("Form1")));
        QVERIFY(!watcher.shown.contains(QStringLiteral("Form2")));
        QVERIFY(Form1 == nullptr && Form2 == nullptr);
    }

    void catalogueShowsTheMainWindowOnly() {
        QFile file(QStringLiteral("devices.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Model:600:800:4:0:0:0:0:0:0\n\nSecond:300:400:2:1:1000:0:0:0:0\n");
        file.close();
        bool mainShown = false, dialogHidden = false;
        int models = 0;
        QString tip;
        // Runs once the event loop turns: look, then close the main window.
        QTimer::singleShot(0, [&] {
            mainShown = Form1 && Form1->isVisible();
            dialogHidden = Form2 && Form2->isHidden() && Form2->parentWidget() == Form1;
            models = Form1 ? Form1->cbName->count() : 0;
            if (Form1) tip = Form1->findChild<QComboBox*>(QStringLiteral("cbName"))->toolTip();
            if (Form1) Form1->close();
        });
        QCOMPARE(RunTavolet(*qApp), 0);
        QVERIFY(mainShown);
        QVERIFY(dialogHidden);
        QCOMPARE(models, 3);
        // The model list tells which file it came from.
        QCOMPARE(tip,
                 QStringLiteral("Модели из файла ") + QDir::current().absoluteFilePath(QStringLiteral("devices.ini")));
        // The blank line is reported with its number, before any window shows.
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter.boxes[0].text, QStringLiteral("Ошибка в devices.ini, строка 2"));
        QVERIFY(watcher.shown.contains(QStringLiteral("Form1")));
        QVERIFY(!watcher.shown.contains(QStringLiteral("Form2")));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
