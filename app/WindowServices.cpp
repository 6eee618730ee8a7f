#include "app/WindowServices.h"

#include "app/MessageBoxes.h"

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

}  // namespace tavolet
