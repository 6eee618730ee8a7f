/*
 * Runs the whole start-up, RunTavolet, inside the test process and checks what a user would meet
 * with and without a devices.ini. A temporary folder is made current, a presenter records the
 * message boxes, and an event filter on the application records widgets as they are shown, so no
 * box waits for a click. The tests share one folder, so init() empties both records before a test
 * and cleanup() takes the filter and the catalogue away after it.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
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
        // The filter sits on the application, so it also sees objects that are not widgets, such
        // as the native window behind a widget; the type check keeps those out.
        if (event->type() == QEvent::Show && object->isWidgetType()) shown.append(object->objectName());
        // False lets the event go on to its object, so the windows behave as they would without
        // the filter.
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
        // Set before RunTavolet runs, so that the second place searched lies in the temporary
        // folder; the missing-file test expects it under config/tavolet.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    }
    void init() {
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        presenter.boxes.clear();
        watcher.shown.clear();
        qApp->installEventFilter(&watcher);
    }
    void cleanup() {
        qApp->removeEventFilter(&watcher);
        QFile::remove(dir.filePath(QStringLiteral("devices.ini")));
        // Back to the old folder, so that the temporary one is not current when QTemporaryDir
        // deletes it.
        QDir::setCurrent(previous);
    }

    void missingCatalogueEndsAfterOneBox() {
        QVERIFY(!QFile::exists(QStringLiteral("devices.ini")));
        const int code = RunTavolet(*qApp, presenter);
        QCOMPARE(code, 0);
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, QStringLiteral("Ошибка"));
        // The old text, then the four places looked at.
        const QString binary = QStringLiteral(TAVOLET_BINARY_DIR);
        // The first path comes from QDir::currentPath(), not dir.path(), because the two can
        // differ when the temporary folder is reached through a symbolic link.
        QCOMPARE(presenter.boxes[0].text, QStringLiteral("Не могу открыть devices.ini\nИскал здесь:\n") +
                                              QDir::currentPath() + QStringLiteral("/devices.ini\n") + dir.path() +
                                              QStringLiteral("/config/tavolet/devices.ini\n") + binary +
                                              QStringLiteral("/tests/app/devices.ini\n") + binary +
                                              QStringLiteral("/tests/share/tavolet/devices.ini"));
        QVERIFY(presenter.boxes[0].text.startsWith(QStringLiteral("Не могу открыть devices.ini\n")));
        QCOMPARE(presenter.boxes[0].icon, MessageIcon::Warning);
        QVERIFY(watcher.shown.isEmpty());
    }

    void catalogueShowsTheMainWindowOnly() {
        QFile file(QStringLiteral("devices.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "Model:600:800:4:0:0:0:0:0:0\n\nbroken\nSecond:300:400:2:1:1000:0:0:0:0\nDeep:600:800:5:0:0:0:0:0:0\n");
        file.close();
        bool mainShown = false;
        int models = 0;
        QString tip;
        // Runs once the event loop turns: look, then close the main window.
        QTimer::singleShot(0, [&] {
            // Results are stored here and checked after RunTavolet returns: a failed QVERIFY in
            // here would leave the lambda, not the test.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<MainWindow*>(top);
                if (!window) continue;
                mainShown = window->isVisible();
                auto* list = window->findChild<QComboBox*>(QStringLiteral("modelList"));
                models = list ? list->count() : 0;
                tip = list ? list->toolTip() : QString();
                // By default Qt's event loop ends when the last window closes, which lets
                // RunTavolet return.
                window->close();
            }
        });
        QCOMPARE(RunTavolet(*qApp, presenter), 0);
        QVERIFY(mainShown);
        // Three entries from two good lines, Model and Second: entry 0 of the list is not a model.
        QCOMPARE(models, 3);
        // The model list tells which file it came from.
        QCOMPARE(tip,
                 QStringLiteral("Модели из файла ") + QDir::current().absoluteFilePath(QStringLiteral("devices.ini")));
        // The blank line passes in silence; both bad lines come in one box, before any window shows.
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, QStringLiteral("Предупреждение"));
        QCOMPARE(presenter.boxes[0].text,
                 QStringLiteral("Ошибки в devices.ini:\n"
                                "Строка 3 пропущена: мало полей (1 из 10)\n"
                                "Строка 5 пропущена: глубину 5 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"));
        // Only the main window shows; the drive dialog waits for the create command.
        QVERIFY(watcher.shown.contains(QStringLiteral("mainWindow")));
        QVERIFY(!watcher.shown.contains(QStringLiteral("cardDriveDialog")));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
