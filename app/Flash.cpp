#include "app/Flash.h"

#include "app/Controls.h"
#include "app/MessageBoxes.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace tavolet {

TForm2* Form2 = nullptr;

namespace {

DriveSource& CurrentDriveSource() {
    static DriveSource source = platform::ListDrives;
    return source;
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

    StaticText1 = new QLabel(QStringLiteral("Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(16, 24, 257, 33);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setWordWrap(true);

    Label1 = new QLabel(QStringLiteral("SD-карта:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 68, 60, 13);
    Label1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));

    cbFlash = new DropDownComboBox(this);
    cbFlash->setObjectName(QStringLiteral("cbFlash"));
    cbFlash->setGeometry(88, 64, 185, 21);
    cbFlash->setEditable(false);
    connect(cbFlash, &DropDownComboBox::dropDown, this, &TForm2::cbFlashDropDown);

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
    for (const platform::DriveLine& line : driveLines) cbFlash->addItem(QString::fromStdString(line.text));
    if (cbFlash->count() > 0) cbFlash->setCurrentIndex(0);
}

void TForm2::FormShow() {
    FillDriveList();
    if (cbFlash->count() > 0) cbFlash->setCurrentIndex(0);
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
        ShowWarning("%s", kNoCardText);
        return;
    }
    done(1);
}

void TForm2::reject() { done(2); }

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

}  // namespace tavolet
