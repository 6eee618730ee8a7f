/*
 * Runs the main window: the user picks a model, opens a picture for its startup or shutdown logo,
 * adjusts, moves and zooms it, and has the logos written to a card drive. The session holds the
 * model, the pictures, their places and their settings; the handlers here pass a change to it
 * first, then have ImgPanel show the result and ask lBudget for a new count. Handlers for sliders,
 * dither and mouse work on the session's current slot, which SelectLogoSlot keeps in step with the
 * visible image and panel. The zoom belongs to the view alone and leaves the session as it is.
 */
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
#include "imaging/loading/PictureLoader.h"
#include "app/BudgetLine.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "output/CardWriters.h"
#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QAction>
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
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStyle>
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

TForm1* Form1 = nullptr;

namespace {

// A card pulled out after the list was made leaves its empty mount folder
// on the computer's own disk; writing there would report success for files
// that never reach the card.
bool CardWasUnmounted(const platform::DriveLine& drive) {
    // `mountPoint` is tested first, so a drive that is not marked as a mount point is not looked
    // up and counts as present.
    return drive.mountPoint && platform::IsMountPoint(drive.root) == false;
}

// The filter shows as "Picture files (*.bmp, *.jpg, ...)" with every ending
// the loader reads; the patterns come from the last parentheses, which
// HideNameFilterDetails keeps out of sight. File names elsewhere than on
// Windows are case-sensitive, and pictures come as .BMP, .Jpg and so on,
// hence the bracket patterns there.
QString OpenFilter() {
    // Two lists grow side by side, `shown` for the eye and `patterns` for the matching. An ending
    // bmp adds *.bmp to the first and, elsewhere than on Windows, *.[bB][mM][pP] to the second; a
    // digit has no case and goes in as it is.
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

// Heights of the strip above the instructions. The second is 50 more, which takes the
// open/adjust/create row from y 29 to 79, clear of the shutdown button that ends at 51 + 24 = 75.
constexpr int kStripOneLogo = 70;
constexpr int kStripTwoLogos = 120;
constexpr int kCanvasMargin = 5;

// Hands the catalogue's reports to the message boxes and its names to cbName.
class WindowCatalogueSink final : public CatalogueSink {
public:
    explicit WindowCatalogueSink(QComboBox* list) : list_(list) {}
    // The text goes through %s because a percent sign in it would otherwise be read as a format.
    void fatal(const std::string& text) override { ShowFatal("%s", text.c_str()); }
    void warning(const std::string& text) override { ShowWarning("%s", text.c_str()); }
    // Appends one line per call to a list that already has the placeholder at index 0.
    // cbNameChange therefore takes line n for deviceTable_[n - 1]; sorting the list or adding
    // other lines to it would pair names with the wrong models.
    void modelAdded(const DeviceInfo& device) override {
        const QString name = QString::fromStdString(DisplayNameUtf8(device.name));
        list_->addItem(name);
        list_->setItemData(list_->count() - 1, name, Qt::ToolTipRole);
    }

private:
    QComboBox* list_;
};

// Sums are made in 64 bits and brought back into what a widget can take.
int ToExtent(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX)); }

// Windows paths are wide strings; elsewhere encodeName makes the bytes the file system expects, so
// that names outside ASCII still reach their file.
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
    auto* button = new SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

// Starts disabled: bOpen waits for a model, the dither and create buttons for a picture.
// cbNameChange, ShowSlots and PutLoadedPicture switch them on.
QToolButton* IconButton(QWidget* parent, const char* name, const QRect& place, const QString& icon,
                        const QString& tip) {
    QToolButton* button = FlatButton(parent, name, place);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setEnabled(false);
    return button;
}

// Range, start value and tick interval go together: the ticks fall at 0, 15 and 30, the middle one
// at the start value. The value is set before anything is connected to the slider, so building it
// renders nothing.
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

// The palette alone paints nothing: the role says which of its colours is the background, and
// auto-fill makes Qt fill the widget with it before the widget paints itself.
void MakeWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

}  // namespace

// Reads the three controls a slot has. `tone` is left as a new RenderSettings has it, so a caller
// that stores the result must put the slot's own tone back, as RenderCurrent does.
RenderSettings ReadSettings(const LogoControls& controls) {
    RenderSettings settings;
    settings.brightness = controls.brightness->value();
    settings.contrast = controls.contrast->value();
    settings.dither = controls.dither->isChecked();
    return settings;
}

// The order matters. The resources must be registered before CreateControls loads the icons;
// FormCreate copies the slider and button pointers and fills cbName, so these must exist;
// RestoreSettings writes to OpenDlg, ImgPanel and cbZoom.
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    InitTavoletResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Tavolet"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(400, 150);
    resize(851, 698);
    setAcceptDrops(true);
    CreateControls();
    FormCreate();
    SetUpKeyboard();
    SetUpPictureKeys();
    RestoreSettings();
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members of
// this class are gone. Deleting lBudget here turns that order round for it; a deleted child leaves
// its parent's list, so it is not deleted twice.
TForm1::~TForm1() {
    SaveSettings();
    // Its worker is stopped before the session it reads goes.
    delete lBudget;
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
    ScrollBox1 = new CanvasScrollArea(Panel2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    rowLayout->addWidget(ScrollBox1, 1);

    auto* columnLayout = new QVBoxLayout(Panel1);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    Panel3 = new Panel(Panel1, kStripOneLogo);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(kStripOneLogo);
    columnLayout->addWidget(Panel3);
    // Places in this panel are given for a height of 698 - 70 = 628, which is where Bevel1 ends
    // (594 + 34). Changing one of these numbers means changing the others.
    Panel4 = new Panel(Panel1, 698 - kStripOneLogo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    columnLayout->addWidget(Panel4, 1);

    // The strip: model list, logo buttons, the open/adjust/create row.
    cbName = new QComboBox(Panel3);
    cbName->setObjectName(QStringLiteral("cbName"));
    cbName->setEditable(false);
    cbName->setGeometry(3, 3, 209, 21);
    cbName->addItem(CoreText(kPlaceholderText));
    // `activated` comes from the user's choice alone, not from setCurrentIndex. KeepModelChoice
    // can thus put the old line back without starting cbNameChange again.
    connect(cbName, &QComboBox::activated, this, &TForm1::cbNameChange);

    bStartupLogo = FlatButton(Panel3, "bStartupLogo", QRect(4, 27, 205, 24));
    bStartupLogo->setText(CoreText(kStartupLogoButton));
    bStartupLogo->setCheckable(true);
    bStartupLogo->setChecked(true);
    bStartupLogo->hide();
    bShutdownLogo = FlatButton(Panel3, "bShutdownLogo", QRect(4, 51, 205, 24));
    bShutdownLogo->setText(CoreText(kShutdownLogoButton));
    bShutdownLogo->setCheckable(true);
    bShutdownLogo->hide();
    logoButtons = new QButtonGroup(this);
    // The group unchecks one button when the other is checked. `clicked` is not sent by
    // setChecked, so code that checks a button must also call SelectLogoSlot, as cbNameChange
    // does, or the canvas would keep the other slot.
    logoButtons->setExclusive(true);
    logoButtons->addButton(bStartupLogo);
    logoButtons->addButton(bShutdownLogo);
    connect(bStartupLogo, &QToolButton::clicked, this, &TForm1::bStartupLogoClick);
    connect(bShutdownLogo, &QToolButton::clicked, this, &TForm1::bShutdownLogoClick);

    iStartup = IconLabel(Panel3, "iStartup", QStringLiteral(":/icons/check_empty.png"), 16, 32, 16);
    iStartup->hide();
    iShutdown = IconLabel(Panel3, "iShutdown", QStringLiteral(":/icons/check_empty.png"), 16, 56, 16);
    iShutdown->hide();
    // Stays hidden and serves as the store of the ticked picture: ShowSlots and PutLoadedPicture
    // copy its pixmap to iStartup or iShutdown when that slot has a picture.
    iCheck = IconLabel(Panel3, "iCheck", QStringLiteral(":/icons/check_ticked.png"), 184, 32, 16);
    iCheck->hide();

    bOpen = IconButton(Panel3, "bOpen", QRect(5, 29, 33, 34), QStringLiteral(":/icons/folder.png"), CoreText(kOpenTip));
    connect(bOpen, &QToolButton::clicked, this, &TForm1::bOpenClick);
    CreateAdjustmentPanel(LogoSlot::startup);
    CreateAdjustmentPanel(LogoSlot::shutdown);
    pShutdown->hide();  // same place, same look at start: one of them is enough
    bCreate =
        IconButton(Panel3, "bCreate", QRect(179, 29, 33, 34), QStringLiteral(":/icons/gear.png"), CoreText(kCreateTip));
    connect(bCreate, &QToolButton::clicked, this, &TForm1::bCreateClick);
    // These four are placed for the one-logo strip. One left out here would stay at y 29 when the
    // strip grows and lie over the startup button, which takes y 27 to 51.
    for (QWidget* rowControl : {static_cast<QWidget*>(bOpen), pStartup, pShutdown, static_cast<QWidget*>(bCreate)}) {
        Panel3->KeepBottomDistance(rowControl);
    }

    // The instruction panel.
    Memo1 = new QPlainTextEdit(Panel4);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(1, 0, 215, 593);
    Memo1->setReadOnly(true);
    // A picture dropped on the instructions goes to the window, not into the text.
    Memo1->setAcceptDrops(false);
    Memo1->viewport()->setAcceptDrops(false);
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
    Memo1->setPlainText(CoreText(kStartInstructions));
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
    CreateStatusLine();

    OpenDlg = new QFileDialog(this, CoreText(kOpenDialogTitle));
    OpenDlg->setObjectName(QStringLiteral("OpenDlg"));
    OpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDlg->setFileMode(QFileDialog::ExistingFile);
    OpenDlg->setOption(QFileDialog::HideNameFilterDetails, true);
    OpenDlg->setNameFilter(OpenFilter());
    OpenDlg->setDefaultSuffix(QStringLiteral("bmp"));
    OpenDlg->setSizeGripEnabled(true);

    layout()->activate();
}

// Builds the dither button and the two sliders for one slot; CreateControls calls it once for
// each, and the two panels share one place in the strip. It has to run before FormCreate, which
// copies the pointers stored here into logoControls.
void TForm1::CreateAdjustmentPanel(LogoSlot slot) {
    const bool startup = slot == LogoSlot::startup;
    auto* panel = new QWidget(Panel3);
    panel->setObjectName(startup ? QStringLiteral("pStartup") : QStringLiteral("pShutdown"));
    panel->setGeometry(38, 29, 140, 35);

    QToolButton* dither = IconButton(panel, startup ? "bDither_startup" : "bDither_shutdown", QRect(1, 0, 32, 34),
                                     QStringLiteral(":/icons/dither.png"), CoreText(kDitherTip));
    dither->setCheckable(true);
    QLabel* sun = IconLabel(panel, startup ? "Image1" : "Image3", QStringLiteral(":/icons/sun.png"), 37, 2, 15);
    QLabel* disc = IconLabel(panel, startup ? "Image2" : "Image4", QStringLiteral(":/icons/contrast.png"), 37, 18, 15);
    QSlider* brightness =
        Trackbar(panel, startup ? "tbLum_startup" : "tbLum_shutdown", QRect(51, 3, 89, 21), CoreText(kBrightnessTip));
    QSlider* contrast =
        Trackbar(panel, startup ? "tbCon_startup" : "tbCon_shutdown", QRect(51, 19, 89, 21), CoreText(kContrastTip));
    // Both panels' sliders go to the same two handlers. That works because RenderCurrent reads the
    // controls of the session's current slot, and SelectLogoSlot shows that slot's panel only.
    // valueChanged also fires on a setValue from code, unlike the dither button's `clicked`.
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
    // The content is not stretched to the view: UpdateScrollRange sets its size, and the scroll
    // bars follow from that. setWidget takes ownership of ScrollContent, which is why it is made
    // without a parent.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setWidget(ScrollContent);
    MakeWhite(ScrollContent);

    ImgPanel = new PreviewCanvas(ScrollContent, session_);
    ImgPanel->setObjectName(QStringLiteral("ImgPanel"));
    MakeWhite(ImgPanel);
    ImgPanel->move(kCanvasMargin, kCanvasMargin);
    ImgPanel->hide();
    // Short names for widgets that the canvas made and holds; nothing here deletes them.
    Shape2 = ImgPanel->Shape2;
    ImgStartup = ImgPanel->ImgStartup;
    MCaption = ImgPanel->MCaption;
    ImgShutdown = ImgPanel->ImgShutdown;
    MPlace = ImgPanel->MPlace;

    // Both images report to the same handlers, which pass no slot on: the session applies a drag
    // to the slot it has as current, and the other image is hidden.
    for (PreviewImage* image : {ImgStartup, ImgShutdown}) {
        connect(image, &PreviewImage::mouseDown, this, &TForm1::ImgStartupMouseDown);
        connect(image, &PreviewImage::mouseMoved, this, &TForm1::ImgStartupMouseMove);
        connect(image, &PreviewImage::mouseUp, this, &TForm1::ImgStartupMouseUp);
    }
    UpdateScrollRange();
}

namespace {

// The zoom list: the whole screen first, then the fixed steps.
QString ScaleText(ViewScale scale) {
    if (scale.den == 1) return QStringLiteral("%1:1").arg(scale.num);
    if (scale.num == 1) return QStringLiteral("1:%1").arg(scale.den);
    return QStringLiteral("%1:%2").arg(scale.num).arg(scale.den);
}

QString FitText(ViewScale scale) {
    // The product is made in 64 bits so that a large numerator cannot overflow, and the division
    // drops the fraction: 2/3 shows as 66.
    const int percent = static_cast<int>(std::int64_t{scale.num} * 100 / scale.den);
    return CoreText(kZoomFitText).arg(percent);
}

}  // namespace

namespace {

// What the window remembers between runs: the open dialog's folder, the zoom
// and its own size and place. Not the model: each run starts at the
// placeholder.
constexpr const char* kSettingsOrganisation = "Tavolet";
constexpr const char* kSettingsApplication = "Tavolet";
// These names are stored with the user's settings. After a renaming the value saved under the old
// name is no longer found, and the window falls back to its start state for it.
constexpr const char* kKeyOpenFolder = "openFolder";
constexpr const char* kKeyZoom = "zoom";
constexpr const char* kKeyGeometry = "windowGeometry";

QString ZoomSetting(bool fit, ViewScale scale) {
    return fit ? QStringLiteral("fit") : QStringLiteral("%1/%2").arg(scale.num).arg(scale.den);
}

// A remembered zoom that is one of the choices; none otherwise.
std::optional<ViewScale> StepFromSetting(const QString& text) {
    // "1/2" splits into 1 and 2. A missing setting is an empty text, which splits into a single
    // part and so gives no zoom.
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2) return std::nullopt;
    bool numOk = false, denOk = false;
    const ViewScale scale{parts[0].toInt(&numOk), parts[1].toInt(&denOk)};
    if (!numOk || !denOk || scale.num <= 0 || scale.den <= 0) return std::nullopt;
    const auto& steps = ZoomSteps();
    // A pair of good numbers that is not among the steps is turned down as well, since cbZoom
    // would have no line to show for it.
    if (std::find(steps.begin(), steps.end(), scale) == steps.end()) return std::nullopt;
    return scale;
}

}  // namespace

// Each value stands alone: a missing or unusable one leaves what the constructor set up, and the
// others are still taken. A remembered folder is used only if it still exists.
void TForm1::RestoreSettings() {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    const QString folder = settings.value(QString::fromLatin1(kKeyOpenFolder)).toString();
    if (!folder.isEmpty() && QDir(folder).exists()) OpenDlg->setDirectory(folder);
    const QString zoom = settings.value(QString::fromLatin1(kKeyZoom)).toString();
    if (zoom == QLatin1String("fit")) {
        // Only the flag is set, since there is no model to fit yet; cbNameChange works out the
        // scale once one is chosen.
        zoomFit_ = true;
    } else if (const std::optional<ViewScale> step = StepFromSetting(zoom)) {
        ImgPanel->setScale(*step);
    }
    ShowZoomChoice();
    const QByteArray geometry = settings.value(QString::fromLatin1(kKeyGeometry)).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

// Writes the zoom and the geometry. The folder is not here because OpenPictureFile stores it as
// soon as a picture has loaded. While fitting, the word "fit" is saved instead of the current
// scale, so the next run fits to its own window.
void TForm1::SaveSettings() const {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    settings.setValue(QString::fromLatin1(kKeyZoom), ZoomSetting(zoomFit_, Zoom()));
    settings.setValue(QString::fromLatin1(kKeyGeometry), saveGeometry());
}

void TForm1::CreateStatusLine() {
    QWidget* line = ScrollBox1->statusLine();
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    cbZoom = new QComboBox(line);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setFocusPolicy(Qt::NoFocus);
    cbZoom->setToolTip(CoreText(kZoomTip));
    cbZoom->addItem(FitText({1, 1}));
    for (const ViewScale step : ZoomSteps()) cbZoom->addItem(ScaleText(step));
    cbZoom->setCurrentIndex(cbZoom->findText(QStringLiteral("1:1")));
    layout->addWidget(cbZoom);
    lMessageArea = new QLabel(CoreText(kMessageAreaCoveredText), line);
    lMessageArea->setObjectName(QStringLiteral("lMessageArea"));
    QPalette notePalette = lMessageArea->palette();
    notePalette.setColor(QPalette::WindowText, QColor(220, 0, 0));
    lMessageArea->setPalette(notePalette);
    // A narrow window cuts the note rather than the budget line beside it.
    lMessageArea->setMinimumWidth(1);
    lMessageArea->setToolTip(lMessageArea->text());
    lMessageArea->hide();
    layout->addWidget(lMessageArea);
    connect(ImgPanel, &PreviewCanvas::messageAreaCoveredChanged, lMessageArea, &QLabel::setVisible);
    layout->addStretch(1);
    lBudget = new BudgetLine(line, session_);
    layout->addWidget(lBudget);
    // `activated` again, so that ShowZoomChoice can set the current line without starting another
    // zoom.
    connect(cbZoom, &QComboBox::activated, this, [this](int index) {
        if (index == 0) {
            ZoomFit();
        } else {
            ZoomTo(ZoomSteps()[static_cast<std::size_t>(index - 1)]);
        }
    });

    // Makes a key work in the whole window without a menu: the action has to be added to the
    // window, or its shortcut would not be heard. `handler` may be a member function or a lambda,
    // as connect takes both with `this` as the receiver.
    const auto shortcut = [this](const QKeySequence& keys, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &TForm1::ZoomFit);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { ZoomTo({1, 1}); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), &TForm1::ZoomIn);
    // On many keyboards plus is Shift and the equals key, so Ctrl with that key zooms in without
    // Shift too.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &TForm1::ZoomIn);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), &TForm1::ZoomOut);
    connect(ScrollBox1, &CanvasScrollArea::zoomWheel, this, &TForm1::ZoomWheel);
    CreatePictureCommands();
    // In fit mode the scale follows the window. A fixed zoom is left alone when the size changes.
    connect(ScrollBox1, &CanvasScrollArea::viewportResized, this, [this] {
        if (zoomFit_) ApplyZoom(FittingScale(), std::nullopt);
    });
}

ViewScale TForm1::Zoom() const { return ImgPanel->scale(); }

// Measures with maximumViewportSize, the room there would be without scroll bars. With the plain
// viewport size a bar that comes or goes would change the result, which in turn could bring the
// bar back. Without a model the present scale is returned, so callers need no check of their own.
ViewScale TForm1::FittingScale() const {
    const DeviceInfo* device = session_.Device();
    if (!device) return Zoom();
    // The screen with its margins on both sides inside the visible area.
    const QSize view = ScrollBox1->maximumViewportSize();
    return FitScale(device->width, device->height, view.width() - 2 * kCanvasMargin, view.height() - 2 * kCanvasMargin);
}

// Sets a mode as well as a scale: while `zoomFit_` holds, a resized view and a newly chosen model
// are fitted again. ZoomTo and ZoomWheel end the mode.
void TForm1::ZoomFit() {
    zoomFit_ = true;
    ApplyZoom(FittingScale(), std::nullopt);
}

void TForm1::ZoomTo(ViewScale scale) {
    zoomFit_ = false;
    ApplyZoom(scale, std::nullopt);
}

void TForm1::ZoomIn() { ZoomTo(ZoomStepUp(Zoom())); }

void TForm1::ZoomOut() { ZoomTo(ZoomStepDown(Zoom())); }

// Only the sign of `steps` counts: one call goes one zoom step up or down, however large the
// number. `at` is the point of the view that stays in place.
void TForm1::ZoomWheel(int steps, QPoint at) {
    zoomFit_ = false;
    ApplyZoom(steps > 0 ? ZoomStepUp(Zoom()) : ZoomStepDown(Zoom()), at);
}

// Changes the scale while the reader pixel under one point of the view stays there: the point
// given, or the centre of the view when there is none. The point is turned into a reader position
// at the old scale and back into canvas pixels at the new one, and the scroll bars make up the
// difference.
void TForm1::ApplyZoom(ViewScale scale, std::optional<QPoint> anchor) {
    QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    const QPoint at = anchor.value_or(ScrollBox1->viewport()->rect().center());
    // The reader pixel under `at` before the change.
    const QPoint canvasAt(at.x() + horizontal->value() - ImgPanel->x(), at.y() + vertical->value() - ImgPanel->y());
    const Placement reader = ImgPanel->ToReader(canvasAt);
    ImgPanel->setScale(scale);
    // Must come before the bars are set: they clamp a value to their range, and the old range
    // would cut off the new position after zooming in.
    UpdateScrollRange();
    const QPoint after = ImgPanel->ToView(reader);
    // With the canvas at x 5 and nothing scrolled, view point 100 is canvas pixel 95. If that
    // lands on 190 at the new scale, the bar goes to 190 + 5 - 100 = 95. Near an edge the bar
    // stops at its limit and the point shifts a little.
    horizontal->setValue(after.x() + ImgPanel->x() - at.x());
    vertical->setValue(after.y() + ImgPanel->y() - at.y());
    ShowZoomChoice();
}

void TForm1::ShowZoomChoice() {
    const ViewScale scale = Zoom();
    // The fit line is rewritten each time, because its percentage depends on the model and the
    // window. With a fixed zoom it tells what fitting would give.
    cbZoom->setItemText(0, FitText(zoomFit_ ? scale : FittingScale()));
    if (zoomFit_) {
        cbZoom->setCurrentIndex(0);
        return;
    }
    const auto& steps = ZoomSteps();
    const auto found = std::find(steps.begin(), steps.end(), scale);
    // A scale that is not among the steps leaves the chosen line as it was.
    if (found != steps.end()) cbZoom->setCurrentIndex(static_cast<int>(found - steps.begin()) + 1);
}

// Ties each slot to its controls, then fills cbName from the catalogue. The width of the open list
// is measured after that, since it depends on the names just added.
void TForm1::FormCreate() {
    logoControls[SlotIndex(LogoSlot::startup)] = {tbLum_startup, tbCon_startup, bDither_startup};
    logoControls[SlotIndex(LogoSlot::shutdown)] = {tbLum_shutdown, tbCon_shutdown, bDither_shutdown};
    WindowCatalogueSink sink(cbName);
    QString catalogueTip;
    const CatalogueSearch search = FindCatalogue(SearchInputFromEnvironment(platform::ExecutableFolder()));
    // `search.found` is read only after the load has succeeded. Otherwise `catalogueTip` stays
    // empty and the tooltip has no file line.
    if (LoadFoundCatalogue(search, deviceTable_, sink)) {
        // Which of the places it came from is not obvious to a user who started us from a menu.
        const QString file =
            QDir::toNativeSeparators(QFileInfo(QFile::decodeName(search.found->c_str())).absoluteFilePath());
        catalogueTip = CoreText(kModelListTip).arg(file);
    }
    // Long names are shown whole: the open list is as wide as the longest,
    // and the chosen name is also the list's tooltip.
    int widest = 0;
    for (int i = 0; i < cbName->count(); ++i) {
        widest = std::max(widest, cbName->fontMetrics().horizontalAdvance(cbName->itemText(i)));
    }
    // Room beside the text: the view's frame on both sides, a scroll bar, and 12 pixels to spare.
    const int margins = 2 * cbName->view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    cbName->view()->setMinimumWidth(std::max(cbName->width(), widest + margins));
    // Takes `catalogueTip` by value because the lambda outlives this function. The placeholder at
    // index 0 counts as no name, and the line break is put in only when there is both a name and a
    // file.
    const auto updateTip = [this, catalogueTip] {
        const QString name = cbName->currentIndex() > 0 ? cbName->currentText() : QString();
        cbName->setToolTip(name.isEmpty() || catalogueTip.isEmpty() ? name + catalogueTip
                                                                    : name + QLatin1Char('\n') + catalogueTip);
    };
    // currentIndexChanged also fires for changes made by code, so the tooltip is right again after
    // KeepModelChoice. The call below covers the start, when nothing has changed yet.
    connect(cbName, &QComboBox::currentIndexChanged, this, updateTip);
    updateTip();
}

PreviewImage* TForm1::SlotImage(LogoSlot slot) const { return ImgPanel->SlotImage(slot); }

PreviewImage* TForm1::CurrentImage() const {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    return slot ? SlotImage(*slot) : nullptr;
}

LogoControls* TForm1::CurrentControls() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    return slot ? &logoControls[SlotIndex(*slot)] : nullptr;
}

const Bitmap* TForm1::CurrentBitmap() const {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    return slot ? session_.Working(*slot) : nullptr;
}

QWidget* TForm1::SlotPanel(LogoSlot slot) const { return slot == LogoSlot::startup ? pStartup : pShutdown; }

void TForm1::UpdateScrollRange() {
    // isHidden asks whether the canvas itself was hidden, whereas isVisible would also be false
    // while the window is not on screen yet. An empty content leaves nothing to scroll.
    if (ImgPanel->isHidden()) {
        ScrollContent->resize(0, 0);
        return;
    }
    ScrollContent->resize(ToExtent(std::int64_t{ImgPanel->x()} + ImgPanel->width()),
                          ToExtent(std::int64_t{ImgPanel->y()} + ImgPanel->height()));
}

// Takes the user's choice in the model list. By now the list shows the new line while
// `shownModel_` still has the old one, so every refusal has to end in KeepModelChoice. Both
// questions come before the session is changed, so a No leaves model and pictures untouched.
void TForm1::cbNameChange() {
    const int index = cbName->currentIndex();
    // The model already shown: nothing to do, the pictures stay where they are.
    if (index == shownModel_) return;
    if (index <= 0 || static_cast<std::size_t>(index) > deviceTable_.size()) {
        // The placeholder: the window as at start. Pictures are not given up
        // by a stray key press on the list.
        if (session_.HoldsPictures() && !AskYesNo("%s", CoreText(kClearPicturesText).toUtf8().constData())) {
            KeepModelChoice();
            return;
        }
        ClearModel();
        return;
    }
    const DeviceInfo& chosen = deviceTable_[static_cast<std::size_t>(index - 1)];
    // Asks when the new model has no place for a slot that now holds a picture. The name fills the
    // placeholder in the question text, which itself serves as the format.
    if (!session_.SlotsLostTo(chosen).empty()) {
        const std::string name = DisplayNameUtf8(chosen.name);
        if (!AskYesNo(CoreText(kDropShutdownText).toUtf8().constData(), name.c_str())) {
            KeepModelChoice();
            return;
        }
    }
    // The session fits the pictures to the new screen again.
    session_.ChooseModel(chosen);
    shownModel_ = index;
    bOpen->setEnabled(true);
    const DeviceInfo& device = *session_.Device();

    ImgPanel->show();
    // Needs the new model in the session, since FittingScale reads its size from there, and comes
    // before LayOutModel so that the canvas is laid out at the final scale.
    if (zoomFit_) ImgPanel->setScale(FittingScale());
    ImgPanel->LayOutModel();
    UpdateScrollRange();

    const OutputKindInfo& kind = KindInfo(device.kind);
    const bool twoLogos = kind.logoCount == 2;
    Panel3->setFixedHeight(twoLogos ? kStripTwoLogos : kStripOneLogo);
    for (QWidget* control : {static_cast<QWidget*>(bStartupLogo), static_cast<QWidget*>(bShutdownLogo),
                             static_cast<QWidget*>(iStartup), static_cast<QWidget*>(iShutdown)}) {
        control->setVisible(twoLogos);
    }
    // Hidden for one-logo models, it still marks the startup slot as in use.
    bStartupLogo->setChecked(true);
    Memo1->setPlainText(CoreText(kind.instructions));
    // Lay the column out now rather than at the next turn of the event loop.
    Panel1->layout()->activate();

    // The session may have fitted or dropped pictures, so both slots are shown anew, including the
    // hidden one; then the startup slot is made current whichever was current before.
    ShowSlots();
    SelectLogoSlot(LogoSlot::startup);
    ShowZoomChoice();
    lBudget->Request();
}

// Puts the list back on the model the window still shows. This sends no `activated`, so
// cbNameChange does not run a second time.
void TForm1::KeepModelChoice() { cbName->setCurrentIndex(shownModel_); }

// Brings the controls, check marks and images of both slots in line with the session, and enables
// bCreate when it holds pictures. Call it after the session has changed, not before.
void TForm1::ShowSlots() {
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        const bool loaded = session_.HasPicture(slot);
        const LogoControls& controls = logoControls[SlotIndex(slot)];
        controls.brightness->setEnabled(loaded);
        controls.contrast->setEnabled(loaded);
        controls.dither->setEnabled(loaded);
        (slot == LogoSlot::startup ? iStartup : iShutdown)
            ->setPixmap(loaded ? iCheck->pixmap() : QPixmap(QStringLiteral(":/icons/check_empty.png")));
        ImgPanel->PreviewChanged(slot);
        ImgPanel->PlaceImage(slot);
    }
    bCreate->setEnabled(session_.HoldsPictures());
}

void TForm1::ClearModel() {
    // Comes first, because ShowSlots and ShowZoomChoice further down read the session and must
    // find it without a model.
    session_.ClearModel();
    shownModel_ = 0;
    bOpen->setEnabled(false);
    ImgPanel->hide();
    UpdateScrollRange();
    for (QWidget* control : {static_cast<QWidget*>(bStartupLogo), static_cast<QWidget*>(bShutdownLogo),
                             static_cast<QWidget*>(iStartup), static_cast<QWidget*>(iShutdown)}) {
        control->hide();
    }
    bStartupLogo->setChecked(true);
    Panel3->setFixedHeight(kStripOneLogo);
    Memo1->setPlainText(QString::fromUtf8(kStartInstructions));
    Panel1->layout()->activate();
    ShowSlots();
    ImgStartup->hide();
    ImgShutdown->hide();
    pStartup->show();
    pShutdown->hide();
    ShowZoomChoice();
    // Without a model there is nothing to account for.
    lBudget->clear();
    lBudget->setToolTip(QString());
    ShowSlotChoices();
}

// Makes one slot current in the session and shows its image and panel in place of the other's. The
// image is placed before it is shown, so it does not appear at an old position.
void TForm1::SelectLogoSlot(LogoSlot slot) {
    const LogoSlot other = slot == LogoSlot::startup ? LogoSlot::shutdown : LogoSlot::startup;
    session_.SelectSlot(slot);
    ImgPanel->PlaceImage(slot);
    SlotImage(slot)->show();
    SlotImage(other)->hide();
    SlotPanel(slot)->show();
    SlotPanel(other)->hide();
    ShowSlotChoices();
}

void TForm1::bStartupLogoClick() { SelectLogoSlot(LogoSlot::startup); }

void TForm1::bShutdownLogoClick() { SelectLogoSlot(LogoSlot::shutdown); }

void TForm1::bOpenClick() {
    // Without a model or a slot there would be nowhere to put the picture, so the dialog is not
    // even opened.
    if (!session_.Device() || !session_.CurrentSlot()) return;
    const QString chosen = RunFileDialog(*OpenDlg);
    if (chosen.isEmpty()) return;
    OpenPictureFile(chosen);
}

void TForm1::OpenPictureFile(const QString& path) {
    // The whole picture is kept as the slot's source; the session fits it.
    if (!PutLoadedPicture([&path] { return LoadPictureFile(ToPath(path)); })) return;
    // Reached only when the picture has loaded, so a failed file does not change the remembered
    // folder. absolutePath is the folder without the file name.
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    settings.setValue(QString::fromLatin1(kKeyOpenFolder), QFileInfo(path).absolutePath());
    OpenDlg->setDirectory(QFileInfo(path).absolutePath());
}

// Loads a picture into the current slot; `load` hides where it comes from, so each source shares
// the steps after it. False means no model, no slot or a failed load, and in these cases the
// session is not changed.
bool TForm1::PutLoadedPicture(const std::function<PictureResult()>& load) {
    if (!session_.Device() || !session_.CurrentSlot()) return false;
    const LogoSlot slot = *session_.CurrentSlot();
    PreviewImage* image = SlotImage(slot);
    image->hide();
    PictureResult picture = load();
    if (!picture.ok()) {
        // The slot keeps what it had; the image stays hidden until shown again.
        ShowException(QString::fromStdString(picture.error));
        return false;
    }
    // The bitmap is moved into the session, so `picture` must not be used for it afterwards.
    // PlaceImage and PreviewChanged follow because they show what the session now holds.
    session_.PutPicture(slot, std::move(picture.bitmap));
    ImgPanel->PlaceImage(slot);
    ImgPanel->PreviewChanged(slot);
    image->show();

    LogoControls& controls = logoControls[SlotIndex(slot)];
    controls.brightness->setEnabled(true);
    controls.contrast->setEnabled(true);
    controls.dither->setEnabled(true);
    bCreate->setEnabled(true);
    (slot == LogoSlot::startup ? iStartup : iShutdown)->setPixmap(iCheck->pixmap());
    lBudget->Request();
    ShowSlotChoices();
    return true;
}

// Common end of the sliders and dither buttons: reads all three controls of the current slot,
// whichever was touched, stores them and refreshes that slot's preview. Without a current slot it
// does nothing, so an early signal does no harm.
void TForm1::RenderCurrent() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    RenderSettings settings = ReadSettings(logoControls[SlotIndex(*slot)]);
    // The tone has no slider: the slot keeps its own.
    settings.tone = session_.Settings(*slot).tone;
    session_.SetSettings(*slot, settings);
    ImgPanel->PreviewChanged(*slot);
    lBudget->Request();
}

void TForm1::tbLum_startupChange() { RenderCurrent(); }

void TForm1::tbCon_startupChange() { RenderCurrent(); }

// The toggle has already flipped itself when the click arrives.
void TForm1::bDither_startupClick() { RenderCurrent(); }

void TForm1::bDither_shutdownClick() { RenderCurrent(); }

// x and y are in screen pixels relative to the preview, whatever the scale.
void TForm1::ImgStartupMouseDown(Qt::MouseButton button, int x, int y) {
    // Other buttons are reported as well, as `other`, and the session decides what a press means
    // for a drag.
    session_.DragPress(button == Qt::LeftButton ? DragButton::left : DragButton::other, x, y);
}

void TForm1::ImgStartupMouseMove(int x, int y) {
    // DragMove tells whether the picture has to be placed again; if not, neither the canvas nor
    // the budget line is troubled.
    if (session_.DragMove(x, y)) {
        ImgPanel->PlaceImage(*session_.CurrentSlot());
        lBudget->Request();
    }
}

void TForm1::ImgStartupMouseUp() { session_.DragRelease(); }

// Moves the current picture by `dx` and `dy` reader pixels and scrolls after it. The session may
// take another position than the one asked for, so the result of MoveTo decides whether anything
// happened.
void TForm1::MoveCurrentBy(int dx, int dy) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    const Placement at = session_.Position(*slot);
    // Adds in 64 bits and stops at the limits of int, where a plain sum would overflow: the
    // largest int plus 1 stays the largest int.
    const auto step = [](int from, int by) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{from} + by, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    // An unchanged position ends the move here, before the view scrolls or the budget is counted
    // again.
    if (session_.MoveTo(*slot, {step(at.left, dx), step(at.top, dy)}) == at) return;
    ImgPanel->PlaceImage(*slot);
    // The edge that leads stays in view, so that the picture is not moved
    // out of sight; the view does not move along the other axis.
    const QRect moved = SlotImage(*slot)->geometry().translated(ImgPanel->pos());
    const QSize view = ScrollBox1->viewport()->size();
    QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    // right() is the last pixel inside the picture, hence the + 1. In a view 400 wide with nothing
    // scrolled, a picture ending at pixel 399 gives 399 + 5 >= 400, and the bar goes to 399 + 5 +
    // 1 - 400 = 5, so that the margin of 5 shows as well.
    if (dx > 0 && moved.right() + kCanvasMargin >= horizontal->value() + view.width()) {
        horizontal->setValue(moved.right() + kCanvasMargin + 1 - view.width());
    } else if (dx < 0 && moved.left() - kCanvasMargin < horizontal->value()) {
        horizontal->setValue(moved.left() - kCanvasMargin);
    }
    if (dy > 0 && moved.bottom() + kCanvasMargin >= vertical->value() + view.height()) {
        vertical->setValue(moved.bottom() + kCanvasMargin + 1 - view.height());
    } else if (dy < 0 && moved.top() - kCanvasMargin < vertical->value()) {
        vertical->setValue(moved.top() - kCanvasMargin);
    }
    lBudget->Request();
}

// Asks for the drive, checks model and card, writes the logos and shows each message that
// WriteLogo returns. Any check that fails ends the command before something is written.
void TForm1::bCreateClick() {
    // Message boxes run their own event loop: one create command at a time.
    if (creating || !session_.Device() || !Form2) return;
    creating = true;
    // Clears the flag on every way out, early returns and exceptions included; a flag left set
    // would block the button until the program ends.
    const auto done = qScopeGuard([this] { creating = false; });

    // Form2 ends with 1 after OK and with 2 for Cancel, Esc or the close box.
    if (RunModal(*Form2) != 1) return;
    // A copy, so that the model stays the same for the checks and the writing even if the session
    // changes while a message box is open.
    const DeviceInfo device = *session_.Device();
    // Asked before the card, as always; WriteLogo refuses a frame of 0 bytes itself.
    if (!FramebufferSize(device)) {
        ShowWarning("%s", CoreText(kUnsupportedModelText).toUtf8().constData());
        return;
    }
    const std::filesystem::path card = Form2->SelectedDriveRoot();
    // The empty root is tested first: a root that is not empty means SelectedDrive is not null, so
    // the second test may dereference it.
    if (card.empty() || CardWasUnmounted(*Form2->SelectedDrive())) {
        ShowWarning("%s", CoreText(kNoCardText).toUtf8().constData());
        return;
    }

    const std::vector<LogoJob> jobs = session_.Jobs();
    const UserMessages messages = WriteLogo(card, device, jobs);
    for (const UserMessage& message : messages) {
        if (message.kind == UserMessage::Kind::Info) {
            // As with the catalogue's reports, the translated text is an argument and not the
            // format, so percent signs in it are shown as they are.
            ShowInfo("%s", CoreText(message.text).toUtf8().constData());
        } else {
            ShowWarning("%s", CoreText(message.text).toUtf8().constData());
        }
    }
    ImgStartup->update();
    ImgShutdown->update();
}

}  // namespace tavolet
