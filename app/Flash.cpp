#include "app/Flash.h"

#include "app/Controls.h"
#include "app/MessageBoxes.h"
#include "translations/Translations.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>
#include <QAbstractItemView>
#include <QShowEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyle>

#include <algorithm>
#include <optional>
#include <utility>

namespace tavolet {

TForm2* Form2 = nullptr;

namespace {

DriveSource& CurrentDriveSource() {
    static DriveSource source = platform::ListDrives;
    return source;
}

// A drive line in the run's language: its kind ("Сменный диск") and the unit
// and decimal mark of its size ("7,4 ГБ"), the parts made in Russian.
QString ShownDriveLine(const QString& line, unsigned type) {
    const QString kind = QString::fromUtf8(platform::DriveKindText(type));
    const qsizetype at = line.indexOf(QStringLiteral("     ") + kind);
    if (at < 0) return line;
    QString shown = line.left(at + 5) + CoreText(kind.toStdString()) + line.mid(at + 5 + kind.size());
    static const QRegularExpression size(QStringLiteral("(\\d+)(,(\\d))? (\\S+)\\)$"));
    const QRegularExpressionMatch match = size.match(shown, at);
    // Only the units a size is written in, not a label that looks like one.
    static const QStringList units = [] {
        QStringList list;
        for (std::uint64_t bytes = 1; list.size() < 5; bytes *= 1024) {
            list << QString::fromStdString(platform::FormatDriveSize(bytes)).section(QLatin1Char(' '), -1);
        }
        return list;
    }();
    if (match.hasMatch() && units.contains(match.captured(4))) {
        QString number = match.captured(1);
        // Russian keeps its comma whatever the default locale (tests run without one).
        const QString point =
            CurrentLanguage() == platform::Language::Russian ? QStringLiteral(",") : QLocale().decimalPoint();
        if (match.hasCaptured(3)) number += point + match.captured(3);
        shown = shown.left(match.capturedStart()) + number + QLatin1Char(' ') +
                CoreText(match.captured(4).toStdString()) + QLatin1Char(')');
    }
    return shown;
}

}  // namespace

DriveSource SetDriveSource(DriveSource source) {
    if (!source) source = platform::ListDrives;
    return std::exchange(CurrentDriveSource(), std::move(source));
}

void DropDownComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

QString DropDownComboBox::boxText() const {
    const QString name = currentData(kDriveNameRole).toString();
    const QString kind = currentData(kDriveKindRole).toString();
    if (currentIndex() < 0 || name.isEmpty() || kind.isEmpty()) return currentText();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    // Two spaces instead of five before the kind, and room for the name once
    // the kind itself is shown; what follows the kind (label, size) may be
    // cut at the right.
    const QString rest = kind.trimmed();
    const QString kindOnly = rest.section(QLatin1String(" ("), 0, 0);
    const QString gap = QStringLiteral("  ");
    const int room = field - fontMetrics().horizontalAdvance(QLatin1Char(' ') + gap + kindOnly) - 6;
    // Label and size only when they fit beside a readable piece of the name.
    const int minimumName = fontMetrics().horizontalAdvance(QStringLiteral("/media…"));
    const bool detailsFit = room - fontMetrics().horizontalAdvance(rest.mid(kindOnly.size())) >= minimumName;
    const QString shownRest = detailsFit ? rest : kindOnly;
    const int nameRoom = room - fontMetrics().horizontalAdvance(shownRest.mid(kindOnly.size()));
    return QLatin1Char(' ') + fontMetrics().elidedText(name, Qt::ElideMiddle, std::max(nameRoom, 0)) + gap + shownRest;
}

void DropDownComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = boxText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tavolet"));
    // Dialog border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(290, 144);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    Bevel1->setGeometry(8, 8, 273, 97);

    StaticText1 = new QLabel(tr("Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(16, 24, 257, 33);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setWordWrap(true);

    Label1 = new QLabel(tr("SD-карта:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 68, 60, 13);
    Label1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));

    cbFlash = new DropDownComboBox(this);
    cbFlash->setObjectName(QStringLiteral("cbFlash"));
    cbFlash->setGeometry(88, 64, 185, 21);
    cbFlash->setEditable(false);
    connect(cbFlash, &DropDownComboBox::dropDown, this, &TForm2::cbFlashDropDown);
    // The box is narrow: it names the whole chosen line in its tooltip.
    connect(cbFlash, &QComboBox::currentIndexChanged, this,
            [this](int) { cbFlash->setToolTip(cbFlash->currentIndex() >= 0 ? cbFlash->currentText() : QString()); });

    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setGeometry(72, 112, 75, 25);
    bOk->setDefault(true);
    bOk->setAutoDefault(true);
    connect(bOk, &QPushButton::clicked, this, &TForm2::bOkClick);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(152, 112, 75, 25);
    // Enter on a focused Cancel presses Cancel, as on Windows.
    bCancel->setAutoDefault(true);
    connect(bCancel, &QPushButton::clicked, this, &TForm2::reject);

    StaticText1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(cbFlash, bOk);
    setTabOrder(bOk, bCancel);
}

void TForm2::FillDriveList() {
    cbFlash->clear();
    driveLines = CurrentDriveSource()();
    int widest = 0;
    for (const platform::DriveLine& line : driveLines) {
        const QString text = ShownDriveLine(QString::fromStdString(line.text), line.type);
        cbFlash->addItem(text);
        const int index = cbFlash->count() - 1;
        cbFlash->setItemData(index, QString::fromStdString(line.name.empty() ? line.text : line.name), Qt::ToolTipRole);
        // The parts the closed box fits to its width.
        const std::size_t kind = line.text.find(std::string("     ") + platform::DriveKindText(line.type));
        if (!line.name.empty() && kind != std::string::npos) {
            cbFlash->setItemData(index, QString::fromStdString(line.name), DropDownComboBox::kDriveNameRole);
            cbFlash->setItemData(index, ShownDriveLine(QString::fromStdString(line.text.substr(kind)), line.type),
                                 DropDownComboBox::kDriveKindRole);
        }
        widest = std::max(widest, cbFlash->fontMetrics().horizontalAdvance(text));
    }
    // The open list shows whole lines, however narrow the box.
    const int margins = 2 * cbFlash->view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    cbFlash->view()->setMinimumWidth(std::max(cbFlash->width(), widest + margins));
    SelectPreselectedDrive();
}

void TForm2::SelectPreselectedDrive() {
    // A fixed disk is never chosen for the user: with no card listed nothing is.
    const std::optional<std::size_t> index = platform::PreselectedDrive(driveLines);
    cbFlash->setCurrentIndex(index ? static_cast<int>(*index) : -1);
}

void TForm2::FormShow() {
    FillDriveList();
    cbFlash->setFocus();
}

void TForm2::cbFlashDropDown() { FillDriveList(); }

char TForm2::SelectedDriveLetter() const {
    const QString text = cbFlash->currentText();
    if (text.size() < 2) return '\0';
    return text.at(1).toLatin1();
}

const platform::DriveLine* TForm2::SelectedDrive() const {
    const int index = cbFlash->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= driveLines.size()) return nullptr;
    return &driveLines[static_cast<std::size_t>(index)];
}

std::filesystem::path TForm2::SelectedDriveRoot() const {
    const platform::DriveLine* drive = SelectedDrive();
    return drive ? drive->root : std::filesystem::path();
}

void TForm2::bOkClick() {
    // With no card listed there is nothing to write to: stay open and say so.
    if (SelectedDriveRoot().empty()) {
        ShowWarning("%s", CoreText(kNoCardText).toUtf8().constData());
        return;
    }
    const platform::DriveLine& drive = *SelectedDrive();
    if (platform::NeedsConfirmation(drive)) {
        const std::string name = drive.name.empty() ? drive.root.string() : drive.name;
        const std::string kind = CoreText(platform::DriveKindText(drive.type)).toStdString();
        if (!AskYesNo(CoreText(kConfirmFixedDriveText).toUtf8().constData(), name.c_str(), kind.c_str())) {
            cbFlash->setFocus();  // stay open for another choice
            return;
        }
    }
    done(1);
}

void TForm2::reject() { done(2); }

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

}  // namespace tavolet
