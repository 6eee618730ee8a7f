#include "app/BackupListDialog.h"

#include "app/Texts.h"
#include "catalogue/Catalogue.h"
#include "imaging/Framebuffer.h"
#include "output/Restore.h"
#include "text/NameText.h"
#include "translations/Translations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavolet {

namespace {

constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailGap = 6;

QImage FrameImage(const InspectedFrame& frame) {
    const std::vector<std::uint8_t> grays = FrameGrays(frame.bytes, frame.width, frame.height, frame.bitsPerPixel);
    if (grays.empty()) return {};
    const QImage view(grays.data(), frame.width, frame.height, frame.width, QImage::Format_Grayscale8);
    return view.copy();
}

// "Example 6" (600 × 800, 4 bpp)", or the line as it is when it names no model.
QString ModelText(const BackupEntry& backup) {
    const std::optional<DeviceInfo> model = ModelOfCatalogueLine(backup.modelLine);
    if (!model) return QString::fromStdString(DisplayNameUtf8(backup.modelLine));
    return QStringLiteral("%1 (%2 × %3, %4 bpp)")
        .arg(QString::fromStdString(DisplayNameUtf8(model->name)))
        .arg(model->width)
        .arg(model->height)
        .arg(model->bitsPerPixel);
}

QString FilesText(const BackupEntry& backup) {
    QStringList files;
    for (const BackupFile& file : backup.files)
        files << QStringLiteral("%1 (%2)").arg(QString::fromStdString(file.name)).arg(file.size);
    return files.join(QStringLiteral(", "));
}

}  // namespace

QImage BackupThumbnail(const BackupEntry& backup, int height) {
    std::vector<QImage> frames;
    for (const InspectedFrame& frame : BackupFrames(backup)) {
        const QImage image = FrameImage(frame);
        if (!image.isNull())
            frames.push_back(image.scaled(image.width() * height / std::max(1, image.height()), height,
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (frames.empty()) return {};
    int width = 0;
    for (const QImage& frame : frames) width += frame.width() + kThumbnailGap;
    QImage strip(width - kThumbnailGap, height, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    int x = 0;
    for (const QImage& frame : frames) {
        painter.drawImage(x, 0, frame);
        painter.setPen(Qt::darkGray);
        painter.drawRect(x, 0, frame.width() - 1, frame.height() - 1);
        x += frame.width() + kThumbnailGap;
    }
    return strip;
}

BackupListDialog::BackupListDialog(std::vector<BackupEntry> backups, const QString& folder, QWidget* parent)
    : QDialog(parent), backups_(std::move(backups)) {
    setObjectName(QStringLiteral("backupListDialog"));
    setWindowTitle(CoreText(kBackupListTitle));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(
        CoreText(backups_.empty() ? kNoBackupsText : kBackupListPrompt).arg(QDir::toNativeSeparators(folder)), this);
    prompt->setObjectName(QStringLiteral("backupPrompt"));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("backupList"));
    list_->setIconSize(QSize(2 * kThumbnailHeight, kThumbnailHeight));
    list_->setSpacing(4);
    list_->setAccessibleName(CoreText(kBackupListTitle));
    for (const BackupEntry& backup : backups_) {
        QString text =
            QStringLiteral("%1\n%2\n%3").arg(QString::fromStdString(backup.date), ModelText(backup), FilesText(backup));
        if (backup.damaged()) text += QLatin1Char('\n') + CoreText(kBackupDamagedMark);
        auto* item = new QListWidgetItem(text, list_);
        const QImage thumbnail = BackupThumbnail(backup, kThumbnailHeight);
        if (!thumbnail.isNull()) {
            // The frames keep their grays when the line is chosen.
            QIcon icon;
            const QPixmap pixmap = QPixmap::fromImage(thumbnail);
            icon.addPixmap(pixmap, QIcon::Normal);
            icon.addPixmap(pixmap, QIcon::Selected);
            item->setIcon(icon);
        }
        item->setToolTip(QDir::toNativeSeparators(QString::fromStdU16String(backup.folder.u16string())));
        // Listed, so that the user sees it, but never written.
        if (backup.damaged()) item->setFlags(Qt::NoItemFlags);
    }
    layout->addWidget(list_, 1);

    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox_->setObjectName(QStringLiteral("buttonBox"));
    QPushButton* ok = buttonBox_->button(QDialogButtonBox::Ok);
    ok->setText(CoreText(kRestoreButtonText));
    ok->setEnabled(false);
    layout->addWidget(buttonBox_);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this, ok] { ok->setEnabled(SelectedBackup() != nullptr); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedBackup() != nullptr) accept();
    });
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->flags() & Qt::ItemIsSelectable) {
            list_->setCurrentRow(row);
            break;
        }
    }
    resize(640, 480);
}

BackupListDialog::~BackupListDialog() = default;

const BackupEntry* BackupListDialog::SelectedBackup() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(backups_.size()) || backups_[static_cast<std::size_t>(row)].damaged())
        return nullptr;
    return &backups_[static_cast<std::size_t>(row)];
}

}  // namespace tavolet
