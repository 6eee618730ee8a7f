#include "app/WindowServices.h"

#include "app/MessageBoxes.h"

#include <QFile>
#include <QFileDialog>

namespace tavolet {

WindowServices CompleteServices(WindowServices services) {
    if (!services.messages) services.messages = &StandardMessagePresenter();
    if (!services.chooseFile) {
        services.chooseFile = [](QFileDialog& dialog) {
            if (dialog.exec() != QDialog::Accepted) return QString();
            return dialog.selectedFiles().value(0);
        };
    }
    if (!services.runModal) services.runModal = [](QDialog& dialog) { return dialog.exec(); };
    if (!services.listDrives) services.listDrives = platform::ListDrives;
    return services;
}

std::filesystem::path PathOf(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

}  // namespace tavolet
