#pragma once

#include <QString>

#include <functional>

class QDialog;
class QFileDialog;

namespace tavolet {

// Runs a set-up file dialog and returns the chosen file, empty when the user
// cancelled. The default shows it modally; tests put their own in its place.
using FileDialogRunner = std::function<QString(QFileDialog&)>;
// Shows a dialog modally and returns its result code. Same idea.
using ModalRunner = std::function<int(QDialog&)>;

// Replace the runner; an empty function restores the default. Return the old one.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
ModalRunner SetModalRunner(ModalRunner runner);

QString RunFileDialog(QFileDialog& dialog);
int RunModal(QDialog& dialog);

}  // namespace tavolet
