#include "app/Application.h"

#include "app/Flash.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"
#include "platform/Language.h"
#include "translations/Translations.h"

#include <QIcon>

#include <exception>
#include <memory>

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
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

int RunTavolet(QApplication& application) {
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        form1 = std::make_unique<TForm1>();
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>(form1.get());
        Form2 = form2.get();
        if (!TerminationRequested()) {
            form1->show();
            application.exec();
        }
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    Form2 = nullptr;
    Form1 = nullptr;
    return 0;
}

}  // namespace tavolet
