#include "app/Main.h"

#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/Flash.h"
#include "app/MessageBoxes.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/NameText.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/PictureLoader.h"
#include "output/CardWriters.h"
#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

// Resources compiled into a static library are only linked when something
// refers to them.
static void InitTavoletResources() { Q_INIT_RESOURCE(tavolet); }

namespace tavolet {

std::vector<DeviceInfo> deviceTable;
const DeviceInfo* currentDevice = nullptr;
std::array<std::unique_ptr<Bitmap>, 2> sourceBitmaps;
std::optional<LogoSlot> currentSlot;
Bitmap* currentBitmap = nullptr;
PreviewImage* currentImage = nullptr;
LogoControls* currentControls = nullptr;
TForm1* Form1 = nullptr;

const char* const startInstructions = "\nПожалуйста, выберите модель \nВашего устройства.";

const char* const oneLogoInstructions =
    "1. Подготовьте файл с заставкой в формате BMP или JPG.\n"
    "\n"
    "2. Нажмите кнопку \"Открыть файл\", выберите подготовленный файл с заставкой. Подберите положение картинки, "
    "настройте изображение регуляторами \"яркость\", \"контрастность\". Если изображение имеет плавные цветовые "
    "переходы, включите сглаживание цветов (dithering). Обратите внимание, что область экрана, обозначенная как "
    "\"место для сообщений\", должна оставаться чистой.\n"
    "\n"
    "3. Вставьте кард-ридер с SD-картой. Нажмите кнопку \"Создать заставку\" и укажите букву кард-ридера. При успешном "
    "завершении программа выдаст сообщение \"Файл для прошивки записан\", а в корне SD-карты появится файл "
    "ZOVIDERE.PAK.\n"
    "\n"
    "5. Извлеките карту из кард-ридера, используя \"безопасное извлечение устройства\", установите её в vOdor.\n"
    "\n"
    "6. Удерживая одновременно нажатыми 2 левые кнопки (\"i\" и \"содержание\"), нажмите Reset (на задней панели возле "
    "аккумулятора). Кнопки \"i\" и \"содержание\" отпускайте только после появления системного меню.\n"
    "\n"
    "7. Нажмите клавишу 5. Обновление длится около 30 секунд. При успешном обновлении должна появиться надпись "
    "\"Copyright card system update... Update logo.bin... OK\"\n"
    "\n"
    "8. Перегрузите устройство кнопкой Reset.\n";

const char* const twoLogoInstructions =
    "1. Подготовьте файлы с заставками на включение и выключение в формате BMP или JPG.\n"
    "\n"
    "2. Нажмите кнопку \"Открыть файл\", выберите файл с заставкой на включение. Подберите положение картинки, "
    "настройте изображение регуляторами \"яркость\", \"контрастность\". Если изображение имеет плавные цветовые "
    "переходы, включите сглаживание цветов (dithering). Обратите внимание, что область экрана, обозначенная как "
    "\"место для сообщений\", должна оставаться чистой.\n"
    "\n"
    "3. То же самое проделайте для заставки на выключение.\n"
    "\n"
    "4. Вставьте кард-ридер с SD-картой. Нажмите кнопку \"Создать заставку\" и укажите букву кард-ридера. При успешном "
    "завершении программа выдаст сообщение \"Файл для прошивки записан\", а на SD-карте появятся файлы LOGO.BIN и "
    "LOGO.MD5 в папке jinke\\logo.\n"
    "\n"
    "5. Извлеките карту из кард-ридера, используя \"безопасное извлечение устройства\", установите её в vOdor.\n"
    "\n"
    "6. Дождитесь загрузки книжной полки. Нажмите \"ОК\", выберите п.6 \"Настройки/Settings\", затем п.8 \"Update boot "
    "and shutdown logo\". Подтвердите выбор кнопкой \"ОК\".\n"
    "\n"
    "7. При успешном завершении операции внизу экрана должна повиться надпись \"Update success\", устройство само "
    "перезагрузится.\n";

namespace {

// A card pulled out after the list was made leaves its empty mount folder
// on the computer's own disk; writing there would report success for files
// that never reach the card.
bool CardWasUnmounted(const platform::DriveLine& drive) {
    return drive.mountPoint && platform::IsMountPoint(drive.root) == false;
}

// The filter shows as "Picture files (*.bmp, *.jpg, ...)" with every ending
// the loader reads; the patterns come from the last parentheses, which
// HideNameFilterDetails keeps out of sight. File names elsewhere than on
// Windows are case-sensitive, and pictures come as .BMP, .Jpg and so on,
// hence the bracket patterns there.
QString OpenFilter() {
    QStringList shown;
    QStringList patterns;
    for (const std::string& ending : ReadablePictureEndings()) {
        const QString text = QString::fromStdString(ending);
        shown << QStringLiteral("*.") + text;
#ifdef _WIN32
        patterns << QStringLiteral("*.") + text;
#else
        QString pattern = QStringLiteral("*.");
        for (const QChar c : text) {
            pattern += c.isLetter() ? QStringLiteral("[%1%2]").arg(c, c.toUpper()) : QString(c);
        }
        patterns << pattern;
#endif
    }
    return QStringLiteral("Picture files (%1) (%2)")
        .arg(shown.join(QStringLiteral(", ")), patterns.join(QLatin1Char(' ')));
}

constexpr int kStripOneLogo = 70;
constexpr int kStripTwoLogos = 120;
constexpr int kCanvasMargin = 5;

// Hands the catalogue's reports to the message boxes and its names to cbName.
class WindowCatalogueSink final : public CatalogueSink {
public:
    explicit WindowCatalogueSink(QComboBox* list) : list_(list) {}
    void fatal(const std::string& text) override { ShowFatal("%s", text.c_str()); }
    void warning(const std::string& text) override { ShowWarning("%s", text.c_str()); }
    void modelAdded(const DeviceInfo& device) override {
        list_->addItem(QString::fromStdString(DisplayNameUtf8(device.name)));
    }

private:
    QComboBox* list_;
};

// Catalogue numbers are arbitrary 32-bit values: sums are made in 64 bits and
// brought back into what a widget can take.
int ToCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

int ToExtent(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX)); }

std::size_t Index(LogoSlot slot) { return static_cast<std::size_t>(slot); }

std::filesystem::path ToPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QLabel* IconLabel(QWidget* parent, const char* name, const QString& resource, int x, int y, int size) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(QPixmap(resource));
    label->setGeometry(x, y, size, size);
    // An icon lying on a button lets the clicks through to it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QToolButton* FlatButton(QWidget* parent, const char* name, const QRect& place) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
    return button;
}

QToolButton* IconButton(QWidget* parent, const char* name, const QRect& place, const QString& icon,
                        const QString& tip) {
    QToolButton* button = FlatButton(parent, name, place);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setEnabled(false);
    return button;
}

QSlider* Trackbar(QWidget* parent, const char* name, const QRect& place, const QString& tip) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, 30);
    slider->setValue(15);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(15);
    slider->setGeometry(place);
    slider->setToolTip(tip);
    slider->setEnabled(false);
    return slider;
}

void MakeWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

}  // namespace

RenderSettings ReadSettings(const LogoControls& controls) {
    RenderSettings settings;
    settings.brightness = controls.brightness->value();
    settings.contrast = controls.contrast->value();
    settings.dither = controls.dither->isChecked();
    return settings;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    InitTavoletResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Tavolet"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(400, 150);
    resize(851, 698);
    CreateControls();
    FormCreate();
}

TForm1::~TForm1() {
    // The state refers to this window's controls.
    currentImage = nullptr;
    currentControls = nullptr;
    currentBitmap = nullptr;
    currentSlot.reset();
}

void TForm1::CreateControls() {
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    formLayout->addWidget(Panel2);

    auto* rowLayout = new QHBoxLayout(Panel2);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    Panel1 = new QWidget(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(217);
    rowLayout->addWidget(Panel1);
    ScrollBox1 = new QScrollArea(Panel2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    rowLayout->addWidget(ScrollBox1, 1);

    auto* columnLayout = new QVBoxLayout(Panel1);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    Panel3 = new Panel(Panel1, kStripOneLogo);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(kStripOneLogo);
    columnLayout->addWidget(Panel3);
    Panel4 = new Panel(Panel1, 698 - kStripOneLogo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    columnLayout->addWidget(Panel4, 1);

    // The strip: model list, logo buttons, the open/adjust/create row.
    cbName = new QComboBox(Panel3);
    cbName->setObjectName(QStringLiteral("cbName"));
    cbName->setEditable(false);
    cbName->setGeometry(3, 3, 209, 21);
    cbName->addItem(QString::fromUtf8(kPlaceholderText));
    connect(cbName, &QComboBox::activated, this, &TForm1::cbNameChange);

    bStartupLogo = FlatButton(Panel3, "bStartupLogo", QRect(4, 27, 205, 24));
    bStartupLogo->setText(QStringLiteral("Заставка при включении   "));
    bStartupLogo->setCheckable(true);
    bStartupLogo->setChecked(true);
    bStartupLogo->hide();
    bShutdownLogo = FlatButton(Panel3, "bShutdownLogo", QRect(4, 51, 205, 24));
    bShutdownLogo->setText(QStringLiteral("Заставка при выключении"));
    bShutdownLogo->setCheckable(true);
    bShutdownLogo->hide();
    logoButtons = new QButtonGroup(this);
    logoButtons->setExclusive(true);
    logoButtons->addButton(bStartupLogo);
    logoButtons->addButton(bShutdownLogo);
    connect(bStartupLogo, &QToolButton::clicked, this, &TForm1::bStartupLogoClick);
    connect(bShutdownLogo, &QToolButton::clicked, this, &TForm1::bShutdownLogoClick);

    iStartup = IconLabel(Panel3, "iStartup", QStringLiteral(":/icons/check_empty.png"), 16, 32, 16);
    iStartup->hide();
    iShutdown = IconLabel(Panel3, "iShutdown", QStringLiteral(":/icons/check_empty.png"), 16, 56, 16);
    iShutdown->hide();
    iCheck = IconLabel(Panel3, "iCheck", QStringLiteral(":/icons/check_ticked.png"), 184, 32, 16);
    iCheck->hide();

    bOpen = IconButton(Panel3, "bOpen", QRect(5, 29, 33, 34), QStringLiteral(":/icons/folder.png"),
                       QStringLiteral("Открыть файл"));
    connect(bOpen, &QToolButton::clicked, this, &TForm1::bOpenClick);
    CreateAdjustmentPanel(LogoSlot::startup);
    CreateAdjustmentPanel(LogoSlot::shutdown);
    pShutdown->hide();  // same place, same look at start: one of them is enough
    bCreate = IconButton(Panel3, "bCreate", QRect(179, 29, 33, 34), QStringLiteral(":/icons/gear.png"),
                         QStringLiteral("Создать заставку"));
    connect(bCreate, &QToolButton::clicked, this, &TForm1::bCreateClick);
    for (QWidget* rowControl : {static_cast<QWidget*>(bOpen), pStartup, pShutdown, static_cast<QWidget*>(bCreate)}) {
        Panel3->KeepBottomDistance(rowControl);
    }

    // The instruction panel.
    Memo1 = new QPlainTextEdit(Panel4);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(1, 0, 215, 593);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(PixelFont(QStringLiteral("Arial"), 11));
    QPalette memoPalette = Memo1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        memoPalette.setColor(group, QPalette::Base, QColor(255, 255, 234));
        memoPalette.setColor(group, QPalette::Text, QColor(0, 0, 128));  // navy
    }
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(QString::fromUtf8(startInstructions));
    Panel4->StretchHeight(Memo1);

    Bevel1 = new QFrame(Panel4);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    Bevel1->setGeometry(1, 594, 214, 34);
    Panel4->KeepBottomDistance(Bevel1);

    Label1 = new QLabel(QStringLiteral("Tavolet v0.4"), Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 596, 201, 14);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(PixelFont(QStringLiteral("Times New Roman"), 11));
    Panel4->KeepBottomDistance(Label1);

    CreateCanvas();

    OpenDlg = new QFileDialog(this, QStringLiteral("Выберите файл"));
    OpenDlg->setObjectName(QStringLiteral("OpenDlg"));
    OpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDlg->setFileMode(QFileDialog::ExistingFile);
    OpenDlg->setOption(QFileDialog::HideNameFilterDetails, true);
    OpenDlg->setNameFilter(OpenFilter());
    OpenDlg->setDefaultSuffix(QStringLiteral("bmp"));
    OpenDlg->setSizeGripEnabled(true);

    layout()->activate();
}

void TForm1::CreateAdjustmentPanel(LogoSlot slot) {
    const bool startup = slot == LogoSlot::startup;
    auto* panel = new QWidget(Panel3);
    panel->setObjectName(startup ? QStringLiteral("pStartup") : QStringLiteral("pShutdown"));
    panel->setGeometry(38, 29, 140, 35);

    QToolButton* dither = IconButton(panel, startup ? "bDither_startup" : "bDither_shutdown", QRect(1, 0, 32, 34),
                                     QStringLiteral(":/icons/dither.png"), QStringLiteral("Сглаживание цветов"));
    dither->setCheckable(true);
    QLabel* sun = IconLabel(panel, startup ? "Image1" : "Image3", QStringLiteral(":/icons/sun.png"), 37, 2, 15);
    QLabel* disc = IconLabel(panel, startup ? "Image2" : "Image4", QStringLiteral(":/icons/contrast.png"), 37, 18, 15);
    QSlider* brightness =
        Trackbar(panel, startup ? "tbLum_startup" : "tbLum_shutdown", QRect(51, 3, 89, 21), QStringLiteral("Яркость"));
    QSlider* contrast = Trackbar(panel, startup ? "tbCon_startup" : "tbCon_shutdown", QRect(51, 19, 89, 21),
                                 QStringLiteral("Контрастность"));
    connect(brightness, &QSlider::valueChanged, this, &TForm1::tbLum_startupChange);
    connect(contrast, &QSlider::valueChanged, this, &TForm1::tbCon_startupChange);
    if (startup) {
        pStartup = panel;
        bDither_startup = dither;
        Image1 = sun;
        Image2 = disc;
        tbLum_startup = brightness;
        tbCon_startup = contrast;
        connect(dither, &QToolButton::clicked, this, &TForm1::bDither_startupClick);
    } else {
        pShutdown = panel;
        bDither_shutdown = dither;
        Image3 = sun;
        Image4 = disc;
        tbLum_shutdown = brightness;
        tbCon_shutdown = contrast;
        connect(dither, &QToolButton::clicked, this, &TForm1::bDither_shutdownClick);
    }
}

void TForm1::CreateCanvas() {
    MakeWhite(ScrollBox1->viewport());
    ScrollContent = new QWidget;
    ScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setWidget(ScrollContent);
    MakeWhite(ScrollContent);

    ImgPanel = new QWidget(ScrollContent);
    ImgPanel->setObjectName(QStringLiteral("ImgPanel"));
    MakeWhite(ImgPanel);
    ImgPanel->move(kCanvasMargin, kCanvasMargin);
    ImgPanel->hide();

    // Created bottom to top: Shape2, ImgStartup, MCaption, ImgShutdown, MPlace.
    Shape2 = new DottedShape(ImgPanel);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->move(0, 0);

    ImgStartup = new PreviewImage(ImgPanel);
    ImgStartup->setObjectName(QStringLiteral("ImgStartup"));
    ImgStartup->setGeometry(48, 32, 105, 105);
    ImgStartup->hide();

    MCaption = new QLabel(QStringLiteral("Место для сообщений"), ImgPanel);
    MCaption->setObjectName(QStringLiteral("MCaption"));
    MCaption->setGeometry(217, 336, 191, 13);
    MCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MCaption->setFont(PixelFont(QStringLiteral("Arial"), 11));
    QPalette captionPalette = MCaption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    MCaption->setPalette(captionPalette);
    MCaption->setAutoFillBackground(false);
    // The marks lie over the pictures but must not catch the drag.
    MCaption->setAttribute(Qt::WA_TransparentForMouseEvents);

    ImgShutdown = new PreviewImage(ImgPanel);
    ImgShutdown->setObjectName(QStringLiteral("ImgShutdown"));
    ImgShutdown->setGeometry(168, 32, 105, 105);
    ImgShutdown->hide();

    MPlace = new QFrame(ImgPanel);
    MPlace->setObjectName(QStringLiteral("MPlace"));
    MPlace->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MPlace->setLineWidth(1);
    MPlace->setGeometry(216, 304, 193, 73);
    MPlace->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (PreviewImage* image : {ImgStartup, ImgShutdown}) {
        connect(image, &PreviewImage::mouseDown, this, &TForm1::ImgStartupMouseDown);
        connect(image, &PreviewImage::mouseMoved, this, &TForm1::ImgStartupMouseMove);
        connect(image, &PreviewImage::mouseUp, this, &TForm1::ImgStartupMouseUp);
    }
    UpdateScrollRange();
}

void TForm1::FormCreate() {
    logoControls[Index(LogoSlot::startup)] = {tbLum_startup, tbCon_startup, bDither_startup};
    logoControls[Index(LogoSlot::shutdown)] = {tbLum_shutdown, tbCon_shutdown, bDither_shutdown};
    currentDevice = nullptr;
    for (std::unique_ptr<Bitmap>& bitmap : sourceBitmaps) bitmap.reset();
    currentSlot.reset();
    currentBitmap = nullptr;
    currentImage = nullptr;
    currentControls = nullptr;
    WindowCatalogueSink sink(cbName);
    const CatalogueSearch search = FindCatalogue(SearchInputFromEnvironment(platform::ExecutableFolder()));
    if (LoadFoundCatalogue(search, deviceTable, sink)) {
        // Which of the places it came from is not obvious to a user who started us from a menu.
        const QString file =
            QDir::toNativeSeparators(QFileInfo(QFile::decodeName(search.found->c_str())).absoluteFilePath());
        cbName->setToolTip(QString::fromUtf8(kModelListTip).arg(file));
    }
}

PreviewImage* TForm1::SlotImage(LogoSlot slot) const { return slot == LogoSlot::startup ? ImgStartup : ImgShutdown; }

QWidget* TForm1::SlotPanel(LogoSlot slot) const { return slot == LogoSlot::startup ? pStartup : pShutdown; }

void TForm1::UpdateScrollRange() {
    if (ImgPanel->isHidden()) {
        ScrollContent->resize(0, 0);
        return;
    }
    ScrollContent->resize(ToExtent(std::int64_t{ImgPanel->x()} + ImgPanel->width()),
                          ToExtent(std::int64_t{ImgPanel->y()} + ImgPanel->height()));
}

void TForm1::cbNameChange() {
    const int index = cbName->currentIndex();
    // The placeholder leaves the last model's layout as it is.
    if (index <= 0 || static_cast<std::size_t>(index) > deviceTable.size()) {
        bOpen->setEnabled(false);
        return;
    }
    bOpen->setEnabled(true);
    currentDevice = &deviceTable[static_cast<std::size_t>(index - 1)];
    const DeviceInfo& device = *currentDevice;

    ImgPanel->show();
    ImgPanel->resize(ToExtent(std::int64_t{device.width} + kCanvasMargin),
                     ToExtent(std::int64_t{device.height} + kCanvasMargin));
    Shape2->resize(ToExtent(device.width), ToExtent(device.height));
    UpdateScrollRange();

    const bool twoLogos = device.kind == kindCardFiles;
    Panel3->setFixedHeight(twoLogos ? kStripTwoLogos : kStripOneLogo);
    for (QWidget* control : {static_cast<QWidget*>(bStartupLogo), static_cast<QWidget*>(bShutdownLogo),
                             static_cast<QWidget*>(iStartup), static_cast<QWidget*>(iShutdown)}) {
        control->setVisible(twoLogos);
    }
    // Hidden for one-logo models, it still marks the startup slot as in use.
    bStartupLogo->setChecked(true);
    Memo1->setPlainText(QString::fromUtf8(twoLogos ? twoLogoInstructions : oneLogoInstructions));
    // Lay the column out now rather than at the next turn of the event loop.
    Panel1->layout()->activate();

    SelectLogoSlot(LogoSlot::startup);

    if (device.messageWidth == 0 || device.messageHeight == 0) {
        MPlace->hide();
        MCaption->hide();
        return;
    }
    MPlace->setGeometry(ToCoordinate(device.messageLeft), ToCoordinate(device.messageTop),
                        ToExtent(device.messageWidth), ToExtent(device.messageHeight));
    MPlace->show();
    // (messageHeight - 12) / 2 truncates toward zero, as C++ division does.
    MCaption->setGeometry(ToCoordinate(std::int64_t{device.messageLeft} + 2),
                          ToCoordinate(std::int64_t{device.messageTop} + (std::int64_t{device.messageHeight} - 12) / 2),
                          ToExtent(std::int64_t{device.messageWidth} - 4), 13);
    MCaption->show();
}

void TForm1::SelectLogoSlot(LogoSlot slot) {
    const LogoSlot other = slot == LogoSlot::startup ? LogoSlot::shutdown : LogoSlot::startup;
    currentSlot = slot;
    currentBitmap = sourceBitmaps[Index(slot)].get();
    currentImage = SlotImage(slot);
    currentControls = &logoControls[Index(slot)];
    SlotImage(slot)->show();
    SlotImage(other)->hide();
    SlotPanel(slot)->show();
    SlotPanel(other)->hide();
}

void TForm1::bStartupLogoClick() { SelectLogoSlot(LogoSlot::startup); }

void TForm1::bShutdownLogoClick() { SelectLogoSlot(LogoSlot::shutdown); }

void TForm1::bOpenClick() {
    if (!currentDevice || !currentSlot || !currentImage || !currentControls) return;
    const QString chosen = RunFileDialog(*OpenDlg);
    if (chosen.isEmpty()) return;

    const LogoSlot slot = *currentSlot;
    PreviewImage* image = currentImage;
    image->hide();
    PictureResult picture = LoadFittedPicture(ToPath(chosen), *currentDevice);
    if (!picture.ok()) {
        // The slot keeps what it had; the image stays hidden until shown again.
        ShowException(QString::fromStdString(picture.error));
        return;
    }
    std::unique_ptr<Bitmap>& working = sourceBitmaps[Index(slot)];
    working = std::make_unique<Bitmap>(std::move(picture.bitmap));

    const Placement place = CenteredPlacement(working->width(), working->height(), *currentDevice);
    image->setGeometry(place.left, place.top, working->width(), working->height());
    image->show();

    // The working bitmaps are fitted to this model's screen: it stays chosen.
    cbName->setEnabled(false);
    currentControls->brightness->setEnabled(true);
    currentControls->contrast->setEnabled(true);
    currentControls->dither->setEnabled(true);
    bCreate->setEnabled(true);
    (slot == LogoSlot::startup ? iStartup : iShutdown)->setPixmap(iCheck->pixmap());

    currentBitmap = working.get();
    RenderCurrent();
}

void TForm1::RenderCurrent() {
    if (!currentDevice || !currentImage || !currentControls) return;
    RenderLogo(ReadSettings(*currentControls), currentBitmap, currentImage->bitmap(), currentImage->placement(),
               *currentDevice);
    currentImage->update();
}

void TForm1::tbLum_startupChange() { RenderCurrent(); }

void TForm1::tbCon_startupChange() { RenderCurrent(); }

// The toggle has already flipped itself when the click arrives.
void TForm1::bDither_startupClick() { RenderCurrent(); }

void TForm1::bDither_shutdownClick() { RenderCurrent(); }

void TForm1::ImgStartupMouseDown(Qt::MouseButton button, int x, int y) {
    // Any button moves the grab point; only the left one drags.
    dragOriginX = x;
    dragOriginY = y;
    if (button == Qt::LeftButton) dragging = true;
}

void TForm1::ImgStartupMouseMove(int x, int y) {
    if (!dragging || !currentImage || !currentDevice) return;
    // The image moves with the pointer, so the grabbed point stays under it.
    const Placement wanted{ToCoordinate(std::int64_t{currentImage->x()} + x - dragOriginX),
                           ToCoordinate(std::int64_t{currentImage->y()} + y - dragOriginY)};
    const Placement place = ClampPlacement(wanted, currentImage->width(), currentImage->height(), *currentDevice);
    currentImage->move(place.left, place.top);
}

void TForm1::ImgStartupMouseUp() { dragging = false; }

void TForm1::bCreateClick() {
    // Message boxes run their own event loop: one create command at a time.
    if (creating || !currentDevice || !Form2) return;
    creating = true;
    const auto done = qScopeGuard([this] { creating = false; });

    if (RunModal(*Form2) != 1) return;
    const std::optional<std::int32_t> frameSize = FramebufferSize(*currentDevice);
    if (!frameSize) {
        ShowWarning("%s", kUnsupportedModelText);
        return;
    }
    const std::filesystem::path card = Form2->SelectedDriveRoot();
    if (card.empty() || CardWasUnmounted(*Form2->SelectedDrive())) {
        ShowWarning("%s", kNoCardText);
        return;
    }

    auto job = [this](LogoSlot slot) {
        PreviewImage* image = SlotImage(slot);
        return LogoJob{ReadSettings(logoControls[Index(slot)]), sourceBitmaps[Index(slot)].get(), &image->bitmap(),
                       image->placement()};
    };
    const UserMessages messages =
        currentDevice->kind == kindFirmwarePackage
            ? WriteFirmwarePackageToCard(card, *currentDevice, *frameSize, job(LogoSlot::startup))
            : WriteCardLogoFiles(card, *currentDevice, *frameSize, job(LogoSlot::startup), job(LogoSlot::shutdown));
    for (const UserMessage& message : messages) {
        if (message.kind == UserMessage::Kind::Info) {
            ShowInfo("%s", message.text.c_str());
        } else {
            ShowWarning("%s", message.text.c_str());
        }
    }
    ImgStartup->update();
    ImgShutdown->update();
}

}  // namespace tavolet
