#pragma once

#include "platform/Drives.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

class QDialogButtonBox;
class QLabel;

namespace tavolet {

class MessagePresenter;

// Asks which drive the logo goes to. The drives are listed when the dialog is
// shown and again whenever the list is opened, so that a card plugged in
// meanwhile turns up; the one removable drive, if only one is listed, is
// preselected. A drive that is not removable is taken only after a yes; a
// read-only one is shown as such and refused with the write-protect text.
// Accepted with a drive chosen; Cancel, Esc and the close box reject.
class CardDriveDialog : public QDialog {
    Q_OBJECT
public:
    CardDriveDialog(std::function<std::vector<platform::DriveLine>()> listDrives, MessagePresenter& messages,
                    QWidget* parent = nullptr);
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
    void ShowChosenLineInTip();

    std::function<std::vector<platform::DriveLine>()> listDrives_;
    MessagePresenter& messages_;
    std::vector<platform::DriveLine> drives_;
    QLabel* promptLabel_ = nullptr;
    QLabel* cardLabel_ = nullptr;
    DriveBox* driveList_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

}  // namespace tavolet
