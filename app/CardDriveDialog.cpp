#include "app/CardDriveDialog.h"

#include "app/MessageBoxes.h"
#include "app/Texts.h"
#include "output/UserMessage.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace tavolet {

namespace {

// What follows the drive's name: its kind, then label and size when known,
// and whether it is read-only.
QString DriveDetails(const platform::DriveLine& drive) {
    QString text = QStringLiteral(" — ") + CoreText(platform::DriveKindText(drive.kind));
    QStringList details;
    if (!drive.label.empty()) details << QString::fromStdString(drive.label);
    if (drive.capacityBytes) {
        const auto bytes =
            static_cast<qint64>(std::min<std::uint64_t>(*drive.capacityBytes, std::numeric_limits<qint64>::max()));
        // Powers of 1024 under the usual names, as file managers show a card: "7,4 ГБ".
        details << QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }
    if (drive.readOnly) details << CoreText(kReadOnlyDriveText);
    if (!details.isEmpty()) text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// `name` + `details` in at most `width` pixels: the name loses its middle
// first, as the end of a mount point is what names the card.
QString FitLine(const QFontMetrics& metrics, const QString& name, const QString& details, int width) {
    const QString whole = name + details;
    if (metrics.horizontalAdvance(whole) <= width) return whole;
    const int least = metrics.horizontalAdvance(QStringLiteral("/media…"));
    const int room = std::max(width - metrics.horizontalAdvance(details), least);
    return metrics.elidedText(metrics.elidedText(name, Qt::ElideMiddle, room) + details, Qt::ElideRight, width);
}

}  // namespace

// The drive list: each line fitted to the box's width (the whole line in its
// tooltip), and a call before the list opens so that it can be made afresh.
class CardDriveDialog::DriveBox : public QComboBox {
public:
    DriveBox(std::function<void()> opening, QWidget* parent) : QComboBox(parent), opening_(std::move(opening)) {}

    void SetLines(std::vector<std::pair<QString, QString>> lines) {
        lines_ = std::move(lines);
        clear();
        for (const auto& [name, details] : lines_) {
            addItem(name + details);
            setItemData(count() - 1, name + details, Qt::ToolTipRole);
        }
        Fit();
        updateGeometry();
    }

    QSize sizeHint() const override { return SizeFor(std::clamp(WidestLine(), Characters(24), Characters(80))); }
    QSize minimumSizeHint() const override { return SizeFor(Characters(16)); }

    void showPopup() override {
        opening_();
        QComboBox::showPopup();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QComboBox::resizeEvent(event);
        Fit();
    }

private:
    int Characters(int count) const { return fontMetrics().averageCharWidth() * count; }

    int WidestLine() const {
        int widest = 0;
        for (const auto& [name, details] : lines_) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(name + details));
        }
        return widest;
    }

    QSize SizeFor(int textWidth) const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize contents(textWidth + kTextMargin, fontMetrics().height());
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }

    // Each line as wide as the text field allows, in the closed box and in
    // the open list alike.
    void Fit() {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const int field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
        const int width = std::max(field - kTextMargin, 0);
        int widest = 0;
        for (int i = 0; i < count() && i < static_cast<int>(lines_.size()); ++i) {
            const auto& [name, details] = lines_[static_cast<std::size_t>(i)];
            const QString shown = FitLine(fontMetrics(), name, details, width);
            setItemText(i, shown);
            widest = std::max(widest, fontMetrics().horizontalAdvance(shown));
        }
        // The open list's items indent their text more than the box does.
        const int margins = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 32;
        view()->setMinimumWidth(widest + margins);
    }

    static constexpr int kTextMargin = 6;
    std::function<void()> opening_;
    std::vector<std::pair<QString, QString>> lines_;
};

CardDriveDialog::CardDriveDialog(const WindowServices& services, QWidget* parent)
    : QDialog(parent),
      listDrives_(services.listDrives),
      chooseFolder_(services.chooseFile),
      messages_(*services.messages) {
    setWindowTitle(QStringLiteral("Tavolet"));
    // The close box only: nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    promptLabel_ = new QLabel(tr("Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней"), this);
    promptLabel_->setObjectName(QStringLiteral("promptLabel"));
    promptLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    promptLabel_->setWordWrap(true);

    cardLabel_ = new QLabel(tr("SD-карта:"), this);
    cardLabel_->setObjectName(QStringLiteral("cardLabel"));
    QFont bold = cardLabel_->font();
    bold.setBold(true);
    cardLabel_->setFont(bold);

    driveList_ = new DriveBox([this] { FillDriveList(true); }, this);
    driveList_->setObjectName(QStringLiteral("driveList"));
    driveList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cardLabel_->setBuddy(driveList_);
    connect(driveList_, &QComboBox::currentIndexChanged, this, &CardDriveDialog::LineChanged);
    connect(driveList_, &QComboBox::activated, this, &CardDriveDialog::LineActivated);

    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox_->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &CardDriveDialog::accept);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &CardDriveDialog::reject);

    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(cardLabel_);
    cardRow->addWidget(driveList_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addSpacing(promptLabel_->fontMetrics().height() / 2);
    layout->addLayout(cardRow);
    layout->addStretch(1);
    layout->addWidget(buttonBox_);
}

CardDriveDialog::~CardDriveDialog() = default;

const platform::DriveLine* CardDriveDialog::SelectedDrive() const {
    const int index = driveList_->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return nullptr;
    return &drives_[static_cast<std::size_t>(index)];
}

std::filesystem::path CardDriveDialog::SelectedDriveRoot() const {
    const platform::DriveLine* drive = SelectedDrive();
    return drive ? drive->root : std::filesystem::path();
}

void CardDriveDialog::setVisible(bool visible) {
    // Made before the dialog takes its size, so that the lines count in it.
    const bool showing = visible && !isVisible();
    if (showing) FillDriveList(false);
    QDialog::setVisible(visible);
    if (showing) driveList_->setFocus();
}

void CardDriveDialog::FillDriveList(bool keepChoice) {
    std::optional<std::filesystem::path> kept;
    if (keepChoice && SelectedDrive()) kept = SelectedDrive()->root;
    drives_ = listDrives_();
    std::optional<std::size_t> chosen = platform::PreselectedDrive(drives_);
    // The folder takes after its drive as listed now; a listed root is listed once.
    const auto listed = [this](const std::filesystem::path& root) {
        return std::any_of(drives_.begin(), drives_.end(),
                           [&root](const platform::DriveLine& drive) { return drive.root == root; });
    };
    if (otherFolder_ && !listed(*otherFolder_)) drives_.push_back(platform::FolderLine(*otherFolder_, drives_));
    std::vector<std::pair<QString, QString>> lines;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        lines.emplace_back(QString::fromStdString(drives_[i].name), DriveDetails(drives_[i]));
        if (kept && drives_[i].root == *kept) chosen = i;
    }
    lines.emplace_back(CoreText(kOtherFolderText), QString());
    driveList_->SetLines(std::move(lines));
    driveList_->setCurrentIndex(chosen ? static_cast<int>(*chosen) : -1);
    LineChanged();
}

void CardDriveDialog::LineChanged() {
    driveList_->setToolTip(driveList_->currentData(Qt::ToolTipRole).toString());
    if (driveList_->currentIndex() != OtherFolderIndex()) {
        choiceBefore_ = SelectedDrive() ? std::optional(SelectedDrive()->root) : std::nullopt;
    }
}

void CardDriveDialog::LineActivated(int index) {
    if (index != OtherFolderIndex()) return;
    QFileDialog chooser(this, CoreText(kChooseFolderTitle));
    chooser.setObjectName(QStringLiteral("folderDialog"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    if (otherFolder_) chooser.setDirectory(QString::fromStdU16String(otherFolder_->u16string()));
    const QString folder = chooseFolder_(chooser);
    if (folder.isEmpty()) {
        Choose(choiceBefore_);
    } else {
        otherFolder_ = PathOf(folder);
        FillDriveList(false);
        Choose(otherFolder_);
    }
    driveList_->setFocus();
}

void CardDriveDialog::Choose(const std::optional<std::filesystem::path>& root) {
    const auto found = std::find_if(drives_.begin(), drives_.end(),
                                    [&root](const platform::DriveLine& drive) { return root == drive.root; });
    driveList_->setCurrentIndex(found == drives_.end() ? -1 : static_cast<int>(found - drives_.begin()));
}

void CardDriveDialog::accept() {
    const platform::DriveLine* drive = SelectedDrive();
    if (!drive) {
        ShowWarning(messages_, CoreText(drives_.empty() ? kNoCardText : kChooseCardText));
        driveList_->setFocus();
        return;
    }
    if (drive->readOnly) {
        // What the writers would say after failing on it; another choice, or Cancel.
        ShowWarning(messages_, QString::fromStdString(MessageText(
                                   NamingCard({UserMessage::Kind::Warning, kTextCreateFailed}, drive->root))));
        driveList_->setFocus();
        return;
    }
    if (platform::NeedsConfirmation(*drive)) {
        const QString question =
            CoreText(kConfirmFixedDriveText)
                .arg(QString::fromStdString(drive->name), CoreText(platform::DriveKindText(drive->kind)));
        if (!AskYesNo(messages_, question)) {
            driveList_->setFocus();  // another choice, or Cancel
            return;
        }
    }
    QDialog::accept();
}

}  // namespace tavolet
