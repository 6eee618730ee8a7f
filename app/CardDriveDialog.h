#pragma once

#include "app/WindowServices.h"
#include "platform/Drives.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QDialogButtonBox;
class QLabel;

namespace tavolet {

class MessagePresenter;

// Asks which drive the logo goes to. The drives are listed when the dialog is
// shown and again whenever the list is opened, so that a card plugged in
// meanwhile turns up; the one removable drive, if only one is listed, is
// preselected. The list's last line opens a folder dialog instead: the folder
// chosen there is listed after the drives (platform::FolderLine) while the
// dialog lives. A drive or folder that is not removable is taken only after
// a yes; a read-only one is shown as such and refused with the write-protect
// text. Accepted with a drive chosen; Cancel, Esc and the close box reject.
class CardDriveDialog : public QDialog {
    Q_OBJECT
public:
    // Takes the drive list, the boxes and the folder dialog from `services`
    // (complete, see CompleteServices).
    explicit CardDriveDialog(const WindowServices& services, QWidget* parent = nullptr);
    ~CardDriveDialog() override;

    // The chosen drive, null when none is; valid until the list is made again.
    const platform::DriveLine* SelectedDrive() const;
    // Its root folder, empty when none is chosen.
    std::filesystem::path SelectedDriveRoot() const;

private:
    class DriveBox;

    void setVisible(bool visible) override;
    void accept() override;
    // Lists the drives present now. `keepChoice`: the drive chosen before
    // stays chosen if it is still there.
    void FillDriveList(bool keepChoice);
    // Shows the chosen line whole in the tooltip and, unless it is the last
    // line, remembers it.
    void LineChanged();
    // The last line chosen: the folder dialog, then the folder it gave is
    // chosen, or the choice before comes back.
    void LineActivated(int index);
    int OtherFolderIndex() const { return static_cast<int>(drives_.size()); }
    // Chooses the line of `root`; none when it is not listed.
    void Choose(const std::optional<std::filesystem::path>& root);

    std::function<std::vector<platform::DriveLine>()> listDrives_;
    std::function<QString(QFileDialog&)> chooseFolder_;
    MessagePresenter& messages_;
    // The drives listed, then the folder chosen if there is one.
    std::vector<platform::DriveLine> drives_;
    std::optional<std::filesystem::path> otherFolder_;
    // The root of the line chosen before the last line was.
    std::optional<std::filesystem::path> choiceBefore_;
    QLabel* promptLabel_ = nullptr;
    QLabel* cardLabel_ = nullptr;
    DriveBox* driveList_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

}  // namespace tavolet
