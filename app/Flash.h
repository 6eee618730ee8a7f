#pragma once

#include "app/Texts.h"
#include "platform/Drives.h"

#include <QComboBox>
#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace tavolet {

// Where the drive list comes from; platform::ListDrives unless a test put
// another source in its place. An empty function restores the default.
using DriveSource = std::function<std::vector<platform::DriveLine>()>;
DriveSource SetDriveSource(DriveSource source);

// A combo box that says when its list is about to open. An item may carry
// the parts of a drive line (kDriveNameRole: the drive's full name,
// kDriveKindRole: the text from the kind on); the closed box then shortens
// the name in the middle to its width so that the kind stays visible.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kDriveNameRole = Qt::UserRole + 1;
    static constexpr int kDriveKindRole = Qt::UserRole + 2;
    using QComboBox::QComboBox;
    void showPopup() override;
    // What the closed box shows for the current item.
    QString boxText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    void dropDown();
};

// The card drive dialog. Modal results: 1 for OK, 2 for Cancel, Esc or the
// close box.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QFrame* Bevel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Label1 = nullptr;
    DropDownComboBox* cbFlash = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

    // Rebuilds the list from the drives present now and selects the first
    // removable drive, or nothing when none is listed.
    void FillDriveList();
    // The character at index 1 of the selected line ('\0' when there is
    // none): the drive letter on Windows.
    char SelectedDriveLetter() const;
    // The folder the selected line stands for; empty when nothing is selected.
    std::filesystem::path SelectedDriveRoot() const;
    // The chosen line, or null when the list is empty.
    const platform::DriveLine* SelectedDrive() const;
    const std::vector<platform::DriveLine>& DriveLines() const { return driveLines; }

public slots:
    void FormShow();
    void cbFlashDropDown();
    void bOkClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectPreselectedDrive();
    std::vector<platform::DriveLine> driveLines;
};

extern TForm2* Form2;

}  // namespace tavolet
