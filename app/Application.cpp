#include "app/Application.h"

#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "platform/Language.h"
#include "translations/Translations.h"

#include <QIcon>

#include <exception>
#include <utility>

namespace tavolet {

TavoletApplication::TavoletApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The desktop entry's name ties the windows to the menu entry and its icon.
    setDesktopFileName(QStringLiteral("org.tavolet.Tavolet"));
    QIcon icon;
    for (const int size : {48, 128, 256}) icon.addFile(QStringLiteral(":/app/tavolet-%1.png").arg(size));
    setWindowIcon(icon);
    // One language for the run: ours, Qt's own dialogs and the core's texts.
    InstallTranslations(platform::LanguageFromEnvironment());
}

bool TavoletApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(StandardMessagePresenter(), QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(StandardMessagePresenter(), QString());
    }
    return false;
}

int RunTavolet(QApplication& application, MessagePresenter& messages) {
    try {
        WindowServices services;
        services.messages = &messages;
        MainWindow window(std::move(services));
        if (!window.StartFailed()) {
            window.show();
            if (const QStringList arguments = application.arguments(); arguments.size() > 1) {
                window.OpenGivenPicture(arguments.at(1));
            }
            application.exec();
        }
    } catch (const std::exception& error) {
        ShowException(messages, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(messages, QString());
    }
    return 0;
}

}  // namespace tavolet
