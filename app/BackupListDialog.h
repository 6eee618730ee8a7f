#pragma once

#include "output/Backup.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QDialogButtonBox;
class QListWidget;

namespace tavolet {

// The backups of earlier card logos, newest first: each with its date, its
// model and small pictures of its frames (decoded as the card check decodes
// them). A damaged backup is listed as such and cannot be chosen. Accepted
// with a backup chosen.
class BackupListDialog : public QDialog {
    Q_OBJECT
public:
    BackupListDialog(std::vector<BackupEntry> backups, const QString& folder, QWidget* parent = nullptr);
    ~BackupListDialog() override;

    // The chosen backup; null when none is.
    const BackupEntry* SelectedBackup() const;

private:
    std::vector<BackupEntry> backups_;
    QListWidget* list_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

// The frames of a backup side by side, each at most `height` pixels high, on
// white; a null image when it has none that decode.
QImage BackupThumbnail(const BackupEntry& backup, int height);

}  // namespace tavolet
