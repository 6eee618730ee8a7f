/*
 * Keeps one replaceable function for file dialogs and one for other dialogs, so that code asking
 * the user something can run without a window. RunFileDialog and RunModal look the function up at
 * each call, so a replacement counts from the next dialog on.
 */
#include "app/Dialogs.h"

#include <QFileDialog>

#include <utility>

namespace tavolet {

namespace {

QString DefaultFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty string for an empty list, where at(0) would assert.
    return dialog.selectedFiles().value(0);
}

int DefaultModal(QDialog& dialog) { return dialog.exec(); }

FileDialogRunner& FileRunner() {
    static FileDialogRunner runner = DefaultFileDialog;
    return runner;
}

ModalRunner& DialogRunner() {
    static ModalRunner runner = DefaultModal;
    return runner;
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner) {
    if (!runner) runner = DefaultFileDialog;
    return std::exchange(FileRunner(), std::move(runner));
}

ModalRunner SetModalRunner(ModalRunner runner) {
    if (!runner) runner = DefaultModal;
    return std::exchange(DialogRunner(), std::move(runner));
}

QString RunFileDialog(QFileDialog& dialog) {
    // A copy, so that a runner replacing itself while it runs stays alive.
    const FileDialogRunner runner = FileRunner();
    return runner(dialog);
}

int RunModal(QDialog& dialog) {
    const ModalRunner runner = DialogRunner();
    return runner(dialog);
}

}  // namespace tavolet
