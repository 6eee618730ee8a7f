#pragma once

#include "platform/Drives.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QDialog;
class QFileDialog;

namespace tavolet {

class MessagePresenter;

// What the windows need from outside: boxes, dialogs run modally and the
// drives present. A real run takes the defaults; tests pass fakes.
struct WindowServices {
    // Null: StandardMessagePresenter().
    MessagePresenter* messages = nullptr;
    // Runs a set-up file dialog; the chosen file or folder, empty when cancelled.
    std::function<QString(QFileDialog&)> chooseFile;
    // Shows a dialog modally and returns its result code.
    std::function<int(QDialog&)> runModal;
    std::function<std::vector<platform::DriveLine>()> listDrives;
};

// `services` with every empty entry filled by the real one.
WindowServices CompleteServices(WindowServices services);

// A name chooseFile gave, as a path.
std::filesystem::path PathOf(const QString& name);

}  // namespace tavolet
