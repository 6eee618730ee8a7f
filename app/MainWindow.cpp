#include "app/MainWindow.h"

#include "app/BackupListDialog.h"
#include "app/CalibrateDialog.h"
#include "app/CanvasView.h"
#include "app/CardDriveDialog.h"
#include "app/Controls.h"
#include "app/IdentifyDialog.h"
#include "app/InstructionPanel.h"
#include "app/MessageBoxes.h"
#include "app/ModelStrip.h"
#include "app/NewModelDialog.h"
#include "app/SettingEntries.h"
#include "app/SlotAdjustments.h"
#include "app/TextPanel.h"
#include "app/Texts.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/MeasuredGrays.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/text/QtTextRasterizer.h"
#include "output/CardWriters.h"
#include "output/Identify.h"
#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"
#include "session/ModelEditor.h"
#include "text/NameText.h"
#include "translations/Translations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

// Resources compiled into a static library are only linked when something
// refers to them.
static void InitTavoletResources() { Q_INIT_RESOURCE(tavolet); }

namespace tavolet {

namespace {

// What the window remembers between runs: the open dialog's folder, the zoom
// once the user chose one, the column's width and its own size and place,
// the slot settings whose rows say so (the dithering method and serpentine
// rows last chosen) under the rows' names, each model's slot settings as
// last used with it, the model shown at the end, the view of the levels.
// ("zoom" held a zoom written whether chosen or not; it is read no more, so
// that a big screen opens whole.)
constexpr const char* kSettingsOrganisation = "Tavolet";
constexpr const char* kSettingsApplication = "Tavolet";
constexpr const char* kKeyOpenFolder = "openFolder";
// The model's catalogue line, as bytes: its name is in the catalogue's own
// encoding, which need not be UTF-8.
constexpr const char* kKeyModel = "model";
// LogoEditor::RememberedSettings.
constexpr const char* kKeyModelSettings = "modelSettings";
constexpr const char* kKeyZoom = "viewZoom";
constexpr const char* kKeyOldZoom = "zoom";
constexpr const char* kKeyGeometry = "windowGeometry";
constexpr const char* kKeyPreviewView = "previewView";
constexpr const char* kKeySplitter = "columnSplitter";

// A new object each time, but the same two names lead to the same store, so what OpenPictureFile
// writes is what RestoreSettings reads at the next start. QSettings cannot be copied; returning
// the temporary directly builds it in the caller, where a named local would not compile.
QSettings Settings() {
    return QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

// The left column's width at first start, and the smallest first window.
constexpr int kColumnWidth = 217;
constexpr QSize kSmallestFirstSize(851, 698);

// A card pulled out after the list was made leaves its empty mount folder
// on the computer's own disk; writing there would report success for files
// that never reach the card.
bool CardWasUnmounted(const platform::DriveLine& drive) {
    // Both halves are needed: a root that was no mount point when it was listed would otherwise be
    // refused although nothing about it has changed.
    return drive.mountPoint && platform::IsMountPoint(drive.root) == false;
}

// The filter shows as "Картинки (*.bmp, *.jpg, ...)" with every ending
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
            // "bmp" becomes "*.[bB][mM][pP]", while a digit is copied as it is. The ending is
            // expected in lower case: an upper-case letter would be paired with itself and match
            // that case only.
            pattern += c.isLetter() ? QStringLiteral("[%1%2]").arg(c, c.toUpper()) : QString(c);
        }
        patterns << pattern;
#endif
    }
    // The two lists are joined differently for a reason: Qt splits the patterns in the last
    // parentheses at spaces, while the commas in the first are only for the reader.
    return QStringLiteral("%1 (%2) (%3)")
        .arg(CoreText(kPictureFilesText), shown.join(QStringLiteral(", ")), patterns.join(QLatin1Char(' ')));
}

// The one local file among dropped or pasted data; empty when there is none
// or more than one (which of them would be meant is anybody's guess).
QString OfferedFile(const QMimeData& data) {
    // A web address is not a local file and gives an empty name, as do two files at once. The
    // callers then look for image data instead, so a picture dragged with its web address can
    // still be taken.
    if (!data.hasUrls()) return {};
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

// A local file counts whatever its ending. Whether it can be read shows only when it is loaded,
// and PutLoadedPicture reports a failure.
bool OffersPicture(const QMimeData& data) { return !OfferedFile(data).isEmpty() || data.hasImage(); }

// "Open file" becomes "Open file (Ctrl+O)", in the system's own key names.
void NameKeysInTip(QAction* action) {
    // The text and the key are read once, so this has to run after both are set. An action without
    // a key keeps its tip rather than getting empty parentheses.
    if (action->shortcut().isEmpty()) return;
    action->setToolTip(
        QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString(QKeySequence::NativeText)));
}

// Hands the catalogue's reports to the message boxes.
class WindowCatalogueSink final : public CatalogueSink {
public:
    // The flag is the window's own startFailed_, held by reference, so the result outlives the
    // sink, which exists only while LoadCatalogue runs.
    WindowCatalogueSink(MessagePresenter& messages, bool& failed) : messages_(messages), failed_(failed) {}
    void fatal(const std::string& text) override {
        ShowFatal(messages_, QString::fromStdString(text));
        failed_ = true;
    }
    void warning(const std::string& text) override { ShowWarning(messages_, QString::fromStdString(text)); }
    // Nothing to do for a single model: LoadCatalogue hands over the whole list when loading has
    // ended.
    void modelAdded(const DeviceInfo&) override {}

private:
    MessagePresenter& messages_;
    bool& failed_;
};

// The user's catalogue read again after a change: its lines were the ones
// read before, whose problems were told then.
class ChangedCatalogueSink final : public CatalogueSink {
public:
    explicit ChangedCatalogueSink(MessagePresenter& messages) : messages_(messages) {}
    void fatal(const std::string& text) override { ShowWarning(messages_, QString::fromStdString(text)); }
    void warning(const std::string&) override {}
    void modelAdded(const DeviceInfo&) override {}

private:
    MessagePresenter& messages_;
};

// A catalogue's name as opened, in full: which of the places it came from is
// not obvious to a user who started us from a menu.
QString ShownCatalogueFile(const std::string& openName) {
    return QDir::toNativeSeparators(QFileInfo(QFile::decodeName(openName.c_str())).absoluteFilePath());
}

// The wait cursor while pictures are read and fitted; a box shown meanwhile
// gets the ordinary pointer back (NormalCursor).
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class NormalCursor {
public:
    NormalCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QApplication::restoreOverrideCursor(); }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

}  // namespace

// The editor's questions, asked in boxes.
class MainWindow::Questions final : public EditorQuestions {
public:
    explicit Questions(MessagePresenter& messages) : messages_(messages) {}
    bool ConfirmClearPictures() override {
        const NormalCursor pointer;
        return AskYesNo(messages_, CoreText(kClearPicturesText));
    }
    bool ConfirmDropShutdown(const std::string& modelName) override {
        const NormalCursor pointer;
        return AskYesNo(messages_, CoreText(kDropShutdownText).arg(QString::fromStdString(modelName)));
    }
    bool ConfirmWriteWithoutBackup(const std::string& problem) override {
        return AskYesNo(messages_, CoreText(problem) + QStringLiteral("\n\n") + CoreText(kWriteWithoutBackupText));
    }

private:
    MessagePresenter& messages_;
};

MainWindow::MainWindow(WindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(CompleteServices(std::move(services))) {
    InitTavoletResources();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral(" Tavolet"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setAcceptDrops(true);
    questions_ = std::make_unique<Questions>(*services_.messages);
    editor_ = std::make_unique<LogoEditor>(LoadCatalogue());
    fonts_ = std::make_unique<QtTextRasterizer>();
    editor_->SetTextRasterizer(fonts_.get());
    CreateActions();
    CreateParts();
    CreateMenus();
    ConnectParts();
    SetUpKeyboard();
    RestoreSettings();
    ShowView();
    // Without a catalogue the program cannot go on, unless a model is made now.
    if (!catalogueMissing_.empty()) startFailed_ = !OfferFirstModel();
}

MainWindow::~MainWindow() {
    // This has to come before the splitter is deleted, because the column widths are read from it.
    // Left to Qt, the splitter would be deleted in the base class's destructor, when the members,
    // editor_ among them, are already gone.
    SaveSettings();
    // The parts go before the editor they show, the budget line's worker first.
    delete splitter_;
}

std::vector<DeviceInfo> MainWindow::LoadCatalogue() {
    std::vector<DeviceInfo> models;
    const CatalogueSearchInput input = SearchInputFromEnvironment(platform::ExecutableFolder());
    if (const std::optional<std::string> user = UserCataloguePath(input)) catalogueFiles_.user = *user;
    const CatalogueSearch search = FindCatalogue(input);
    if (!search.found) {
        catalogueMissing_ = CatalogueNotFoundText(search.tried);
        return models;
    }
    WindowCatalogueSink sink(*services_.messages, startFailed_);
    if (LoadFoundCatalogue(search, models, sink)) {
        catalogueFiles_.inUse = *search.found;
        catalogueFile_ = ShownCatalogueFile(*search.found);
    }
    return models;
}

// Adding the action to the window itself makes its key work without any menu being open, and puts
// it into actions(), from which ShowShortcuts builds its list. The keys shown there therefore
// follow the order of the calls in CreateActions.
QAction* MainWindow::AddAction(const char* name, const char* text, const QKeySequence& keys) {
    auto* action = new QAction(CoreText(text), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void MainWindow::CreateActions() {
    openAction_ = AddAction("openAction", kOpenTip, QKeySequence(Qt::CTRL | Qt::Key_O));
    openAction_->setIcon(QIcon(QStringLiteral(":/icons/folder.png")));
    connect(openAction_, &QAction::triggered, this, &MainWindow::OpenPicture);
    pasteAction_ = AddAction("pasteAction", kPasteText, QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(pasteAction_, &QAction::triggered, this, &MainWindow::Paste);
    quitAction_ = AddAction("quitAction", kQuitText, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);
    createAction_ = AddAction("createAction", kCreateTip, QKeySequence(Qt::CTRL | Qt::Key_S));
    createAction_->setIcon(QIcon(QStringLiteral(":/icons/gear.png")));
    connect(createAction_, &QAction::triggered, this, &MainWindow::CreateLogo);
    openCardLogoAction_ = AddAction("openCardLogoAction", kOpenCardLogoText);
    connect(openCardLogoAction_, &QAction::triggered, this, &MainWindow::OpenCardLogo);
    testPatternAction_ = AddAction("testPatternAction", kTestPatternText);
    testPatternAction_->setToolTip(CoreText(kTestPatternTip));
    connect(testPatternAction_, &QAction::triggered, this, &MainWindow::PutTestPattern);
    restoreAction_ = AddAction("restoreAction", kRestoreText);
    connect(restoreAction_, &QAction::triggered, this, &MainWindow::RestoreLogo);

    newModelAction_ = AddAction("newModelAction", kNewModelText);
    connect(newModelAction_, &QAction::triggered, this, &MainWindow::NewModel);
    editModelAction_ = AddAction("editModelAction", kEditModelText);
    connect(editModelAction_, &QAction::triggered, this, &MainWindow::EditModel);
    calibrateAction_ = AddAction("calibrateAction", kCalibrateText);
    connect(calibrateAction_, &QAction::triggered, this, &MainWindow::CalibrateFromPhoto);
    identifyModelAction_ = AddAction("identifyModelAction", kIdentifyModelText);
    connect(identifyModelAction_, &QAction::triggered, this, &MainWindow::IdentifyModel);

    zoomFitAction_ = AddAction("zoomFitAction", kZoomFitActionText, QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(zoomFitAction_, &QAction::triggered, this, [this] { Do([](LogoEditor& e) { e.Zoom().Fit(); }); });
    zoom100Action_ = AddAction("zoom100Action", kZoom100Text, QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(zoom100Action_, &QAction::triggered, this, [this] { Do([](LogoEditor& e) { e.Zoom().To({1, 1}); }); });
    zoomInAction_ = AddAction("zoomInAction", kZoomInText);
    zoomInAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomInAction_, &QAction::triggered, this, [this] { Do([](LogoEditor& e) { e.Zoom().In(); }); });
    zoomOutAction_ = AddAction("zoomOutAction", kZoomOutText, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOutAction_, &QAction::triggered, this, [this] { Do([](LogoEditor& e) { e.Zoom().Out(); }); });
    readerViewAction_ = AddAction("readerViewAction", kReaderViewText);
    readerViewAction_->setCheckable(true);
    connect(readerViewAction_, &QAction::triggered, this, [this](bool on) {
        Do([on](LogoEditor& e) { e.ChooseView(on ? PreviewView::reader : PreviewView::ideal); });
    });

    nextSlotAction_ = AddAction("nextSlotAction", kOtherLogoText, QKeySequence(Qt::CTRL | Qt::Key_Tab));
    connect(nextSlotAction_, &QAction::triggered, this, [this] { Do([](LogoEditor& e) { e.SwitchSlot(); }); });
    turnRightAction_ = AddAction("turnRightAction", kTurnRightText, QKeySequence(Qt::CTRL | Qt::Key_R));
    turnRightAction_->setIcon(QIcon(QStringLiteral(":/icons/turn_right.png")));
    turnLeftAction_ = AddAction("turnLeftAction", kTurnLeftText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    turnLeftAction_->setIcon(QIcon(QStringLiteral(":/icons/turn_left.png")));
    turn180Action_ = AddAction("turn180Action", kTurn180Text);
    for (const auto& [action, turns] : {std::pair{turnRightAction_, 1}, {turnLeftAction_, -1}, {turn180Action_, 2}}) {
        connect(action, &QAction::triggered, this,
                [this, turns = turns] { DoFitting([turns](LogoEditor& e) { e.Turn(turns); }); });
    }
    // In the list of keys, where the menus have them.
    settingEntries_ = new SettingEntries(*this);
    connect(settingEntries_, &SettingEntries::chosen, this, &MainWindow::SetSetting);
    resetSettingsAction_ = AddAction("resetSettingsAction", kResetSettingsText);
    resetSettingsAction_->setToolTip(CoreText(kResetSettingsTip));
    // A fit back to the default reads the picture's file again.
    connect(resetSettingsAction_, &QAction::triggered, this,
            [this] { DoFitting([](LogoEditor& e) { e.ResetSettings(); }); });
    textAction_ = AddAction("textAction", kTextActionText);
    textAction_->setCheckable(true);
    connect(textAction_, &QAction::toggled, this, [this](bool on) { textPanel_->setVisible(on); });

    aboutAction_ = AddAction("aboutAction", kAboutText);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);
    aboutQtAction_ = AddAction("aboutQtAction", kAboutQtText);
    connect(aboutQtAction_, &QAction::triggered, qApp, &QApplication::aboutQt);
    shortcutsAction_ = AddAction("shortcutsAction", kShortcutsText, QKeySequence(QKeySequence::HelpContents));
    connect(shortcutsAction_, &QAction::triggered, this, &MainWindow::ShowShortcuts);

    for (QAction* action : {openAction_, createAction_, turnRightAction_, turnLeftAction_}) NameKeysInTip(action);
}

void MainWindow::SetSetting(const SlotSettingInfo& row, double value) {
    const auto set = [&row, value](LogoEditor& e) { e.Set(row.id, value); };
    // A choice made before a picture decides how it is fitted: the file is read again.
    if (row.scope == SettingScope::slot) {
        DoFitting(set);
    } else {
        Do(set);
    }
    if (row.rememberedAs != nullptr) {
        Settings().setValue(QString::fromLatin1(row.rememberedAs), QString::fromStdString(ValueText(row, value)));
    }
}

void MainWindow::AddPictureCommands(QMenu* menu) const {
    menu->addActions({turnRightAction_, turnLeftAction_, turn180Action_});
    menu->addSeparator();
    menu->addActions(settingEntries_->Of("scale") + settingEntries_->Of("tone"));
    menu->addSection(CoreText(SlotSetting("fit").menuText));
    menu->addActions(settingEntries_->Of("fit"));
}

void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    const auto menu = [bar](const char* name, const char* title) {
        QMenu* m = bar->addMenu(CoreText(title));
        m->setObjectName(QString::fromLatin1(name));
        m->setToolTipsVisible(true);
        return m;
    };
    QMenu* file = menu("fileMenu", kFileMenuText);
    file->addActions({openAction_, pasteAction_});
    file->addSeparator();
    file->addActions({openCardLogoAction_, testPatternAction_});
    file->addSeparator();
    file->addActions({newModelAction_, editModelAction_});
    file->addSeparator();
    file->addAction(quitAction_);
    QMenu* view = menu("viewMenu", kViewMenuText);
    view->addActions({zoomFitAction_, zoom100Action_, zoomInAction_, zoomOutAction_});
    view->addSeparator();
    view->addAction(readerViewAction_);
    // The disabled view's tooltip says how to measure the grays.
    view->setToolTipsVisible(true);
    QMenu* picture = menu("pictureMenu", kPictureMenuText);
    picture->addAction(nextSlotAction_);
    picture->addSeparator();
    AddPictureCommands(picture);
    picture->addSeparator();
    picture->addActions(settingEntries_->Of("dither"));
    // The methods, on the dithering button too, with serpentine rows after them.
    ditherMenu_ = new QMenu(CoreText(SlotSetting("ditherMethod").menuText), this);
    ditherMenu_->setObjectName(QStringLiteral("ditherMethodMenu"));
    ditherMenu_->menuAction()->setObjectName(QStringLiteral("ditherMethodMenuAction"));
    ditherMenu_->setToolTipsVisible(true);
    settingEntries_->AddTo(*ditherMenu_, "ditherMethod");
    ditherMenu_->addSeparator();
    settingEntries_->AddTo(*ditherMenu_, "serpentine");
    picture->addMenu(ditherMenu_);
    for (const SettingGroup* group : SlotSettingGroups()) picture->addMenu(settingEntries_->GroupMenu(*this, *group));
    picture->addSeparator();
    picture->addAction(resetSettingsAction_);
    picture->addSeparator();
    picture->addAction(textAction_);
    QMenu* card = menu("cardMenu", kCardMenuText);
    card->addAction(createAction_);
    card->addAction(restoreAction_);
    card->addSeparator();
    card->addAction(identifyModelAction_);
    card->addAction(calibrateAction_);
    QMenu* help = menu("helpMenu", kHelpMenuText);
    help->addAction(shortcutsAction_);
    help->addSeparator();
    help->addActions({aboutAction_, aboutQtAction_});

    // The canvas's own menu: what can be done to the picture under the pointer.
    canvasMenu_ = new QMenu(this);
    canvasMenu_->setObjectName(QStringLiteral("canvasMenu"));
    canvasMenu_->setToolTipsVisible(true);
    AddPictureCommands(canvasMenu_);
    canvasMenu_->addSeparator();
    canvasMenu_->addAction(pasteAction_);
}

void MainWindow::CreateParts() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("columnSplitter"));
    splitter_->setChildrenCollapsible(false);
    auto* column = new QWidget(splitter_);
    column->setObjectName(QStringLiteral("leftColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    strip_ = new ModelStrip(openAction_, createAction_, column);
    strip_->setObjectName(QStringLiteral("modelStrip"));
    columnLayout->addWidget(strip_);
    instructions_ = new InstructionPanel(column);
    instructions_->setObjectName(QStringLiteral("instructionPanel"));
    columnLayout->addWidget(instructions_, 1);
    canvas_ = new CanvasView(editor_->Session(), turnLeftAction_, turnRightAction_, splitter_);
    canvas_->setObjectName(QStringLiteral("canvasView"));
    textPanel_ = new TextPanel(splitter_);
    textPanel_->setObjectName(QStringLiteral("textPanel"));
    textPanel_->hide();
    splitter_->addWidget(column);
    splitter_->addWidget(canvas_);
    splitter_->addWidget(textPanel_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    splitter_->setSizes({kColumnWidth, kSmallestFirstSize.width() - kColumnWidth});
    setCentralWidget(splitter_);

    ShowModelList();

    openDialog_ = new QFileDialog(this, CoreText(kOpenDialogTitle));
    openDialog_->setObjectName(QStringLiteral("openDialog"));
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setOption(QFileDialog::HideNameFilterDetails, true);
    openDialog_->setNameFilter(OpenFilter());
    openDialog_->setDefaultSuffix(QStringLiteral("bmp"));
    openDialog_->setSizeGripEnabled(true);
}

void MainWindow::ConnectParts() {
    connect(strip_, &ModelStrip::modelChosen, this, &MainWindow::ChooseModel);
    connect(strip_, &ModelStrip::slotChosen, this,
            [this](LogoSlot slot) { Do([slot](LogoEditor& e) { e.SelectSlot(slot); }); });
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        SlotAdjustments& adjustments = strip_->Adjustments(slot);
        connect(&adjustments, &SlotAdjustments::settingChanged, this,
                [this](const QString& id, double value) { SetSetting(SlotSetting(id.toStdString()), value); });
        adjustments.SetButtonMenu("dither", ditherMenu_);
    }

    connect(canvas_, &CanvasView::viewRoomChanged, this, [this](QSize room) {
        Do([room](LogoEditor& e) { e.Zoom().SetViewportSize(room.width(), room.height()); });
    });
    connect(canvas_, &CanvasView::zoomChosen, this, [this](int index) {
        const auto& steps = ZoomSteps();
        if (index == 0) {
            Do([](LogoEditor& e) { e.Zoom().Fit(); });
        } else if (index > 0 && static_cast<std::size_t>(index) <= steps.size()) {
            Do([step = steps[static_cast<std::size_t>(index - 1)]](LogoEditor& e) { e.Zoom().To(step); });
        }
    });
    connect(canvas_, &CanvasView::zoomWheel, this, [this](int steps, QPoint at) {
        Do([steps, at](LogoEditor& e) { e.Zoom().Wheel(steps, ViewPoint{at.x(), at.y()}); });
    });
    connect(canvas_, &CanvasView::moveRequested, this, [this](int dx, int dy) {
        if (!editor_->MoveBy(dx, dy)) return;
        ShowView();
        canvas_->FollowMove(dx, dy);
    });
    connect(canvas_, &CanvasView::textMoveRequested, this, [this](int dx, int dy) {
        if (editor_->MoveTextBy(dx, dy)) ShowView();
    });
    connect(textPanel_, &TextPanel::settingsChanged, this,
            [this](const TextSettings& settings) { Do([&settings](LogoEditor& e) { e.SetText(settings); }); });
    connect(textPanel_, &TextPanel::closeRequested, textAction_, [this] { textAction_->setChecked(false); });
    connect(canvas_, &CanvasView::dragPressed, this,
            [this](DragButton button, int x, int y) { editor_->DragPress(button, x, y); });
    connect(canvas_, &CanvasView::dragMoved, this, [this](int x, int y) {
        if (editor_->DragMove(x, y)) ShowView();
    });
    connect(canvas_, &CanvasView::dragReleased, this, [this] { editor_->DragRelease(); });
    connect(canvas_, &CanvasView::bestQualityClicked, this,
            [this] { DoFitting([](LogoEditor& e) { e.ToggleBestQuality(); }); });
    connect(canvas_, &CanvasView::settingChosen, this,
            [this](const QString& id, double value) { SetSetting(SlotSetting(id.toStdString()), value); });
    // Not exec(): the menu must not hold up the event loop it was asked from.
    connect(canvas_, &CanvasView::menuRequested, canvasMenu_, [this](QPoint global) { canvasMenu_->popup(global); });
}

void MainWindow::SetUpKeyboard() {
    strip_->NameKeys(nextSlotAction_->shortcut().toString(QKeySequence::NativeText));
    // Top to bottom through the column, then the canvas and its lines, then
    // the instructions. Hidden and disabled controls are passed over.
    QList<QWidget*> order = strip_->TabOrder() + canvas_->TabOrder();
    order << instructions_->FocusTarget();
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The common path for commands. ShowView runs even if the command changed nothing, which puts back
// a control the user has moved when the editor did not follow.
void MainWindow::Do(const std::function<void(LogoEditor&)>& command) {
    command(*editor_);
    ShowView();
}

void MainWindow::DoFitting(const std::function<void(LogoEditor&)>& command) {
    {
        const BusyCursor busy;
        command(*editor_);
    }
    ShowView();
    ShowFitFailure();
}

void MainWindow::ShowFitFailure() {
    if (const std::optional<std::string> failure = editor_->TakeFitFailure()) {
        ShowException(*services_.messages, QString::fromStdString(*failure));
    }
}

void MainWindow::ShowView() {
    const EditorView view = editor_->View();
    strip_->Show(view);
    instructions_->SetText(QString::fromStdString(view.instructions));
    canvas_->Show(view);

    openAction_->setEnabled(view.canOpen);
    pasteAction_->setEnabled(view.canOpen);
    createAction_->setEnabled(view.canCreate);
    openCardLogoAction_->setEnabled(view.canOpen);
    testPatternAction_->setEnabled(view.canOpen);
    editModelAction_->setEnabled(view.modelIndex > 0);
    nextSlotAction_->setEnabled(view.twoLogos);
    for (QAction* turn : {turnRightAction_, turnLeftAction_, turn180Action_}) turn->setEnabled(view.canTurn);
    // The choices can be made before a picture, for the next one; the
    // adjustments once there is one.
    settingEntries_->Show(view);
    ditherMenu_->setEnabled(view.Changeable(SlotSetting("ditherMethod"), view.currentSlot));
    resetSettingsAction_->setEnabled(view.canChoose);
    textAction_->setEnabled(view.canEditText);
    textPanel_->Show(view);
    const DeviceInfo* device = editor_->Session().Device();
    calibrateAction_->setEnabled(device != nullptr && device->bitsPerPixel >= 2 && device->bitsPerPixel <= 8);
    readerViewAction_->setEnabled(view.canShowReaderView);
    readerViewAction_->setChecked(view.shownView == PreviewView::reader);
    readerViewAction_->setToolTip(view.canShowReaderView ? CoreText(kReaderViewText)
                                                         : CoreText(kReaderViewUncalibratedText));
}

void MainWindow::ChooseModel(int index) {
    if (index >= 0) {
        // The pictures are fitted to the new screen again from their files.
        const BusyCursor busy;
        editor_->ChooseModel(static_cast<std::size_t>(index), *questions_);
    }
    // A No puts the list back on the model shown.
    ShowView();
    ShowFitFailure();
}

void MainWindow::OpenPicture() {
    if (!editor_->View().canOpen) return;
    const QString chosen = services_.chooseFile(*openDialog_);
    // An empty name means that no file was chosen, so the slot and the remembered folder stay as
    // they are.
    if (chosen.isEmpty()) return;
    OpenPictureFile(chosen);
}

void MainWindow::OpenPictureFile(const QString& path) {
    // Fitted from the file as the command line does; only the fitted picture
    // is kept, and a re-fit reads the file again.
    if (!PutPictureSource(std::make_shared<const PictureFileSource>(PathOf(path)))) return;
    const QString folder = QFileInfo(path).absolutePath();
    Settings().setValue(QString::fromLatin1(kKeyOpenFolder), folder);
    openDialog_->setDirectory(folder);
}

bool MainWindow::PutPictureSource(std::shared_ptr<const PictureSource> source) {
    if (!editor_->View().canOpen) return false;
    std::optional<std::string> failure;
    {
        const BusyCursor busy;
        failure = editor_->PutPicture(std::move(source));
    }
    if (failure) {
        // The slot keeps what it had.
        if (!failure->empty()) ShowException(*services_.messages, QString::fromStdString(*failure));
        return false;
    }
    ShowView();
    return true;
}

bool MainWindow::TakeOfferedPicture(const QMimeData& offered) {
    const QString file = OfferedFile(offered);
    if (!file.isEmpty()) {
        OpenPictureFile(file);
        return true;
    }
    if (!offered.hasImage()) return false;
    if (!editor_->View().canOpen) return true;
    // Picture data has no file to read again: its pixels are kept.
    PictureResult picture;
    {
        const BusyCursor busy;
        picture = PictureFromImage(qvariant_cast<QImage>(offered.imageData()));
    }
    if (!picture.ok()) {
        ShowException(*services_.messages, CoreText(kPictureFailedText).arg(QString::fromStdString(picture.error)));
        return true;
    }
    PutPictureSource(std::make_shared<const HeldPicture>(std::move(picture.bitmap)));
    return true;
}

void MainWindow::Paste() {
    if (!editor_->View().canOpen) return;
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    // Qt may return no data object at all, which is treated like a clipboard without a picture.
    if (!offered || !TakeOfferedPicture(*offered)) ShowWarning(*services_.messages, CoreText(kNothingToPasteText));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends the later move and drop events only if the drag was accepted here.
    if (editor_->View().canOpen && OffersPicture(*event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (editor_->View().canOpen && OffersPicture(*event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!editor_->View().canOpen || !OffersPicture(*event->mimeData())) return;
    event->acceptProposedAction();
    // The data is taken now, while it exists; the picture is opened after the
    // drop has ended, so that a message box does not hold up the program the
    // picture came from.
    auto copy = std::make_shared<QMimeData>();
    // The same choice as in TakeOfferedPicture: the file if there is exactly one, otherwise the
    // image. The event's data object belongs to the drag and cannot be kept, so what is needed
    // goes into an object of our own.
    const QString file = OfferedFile(*event->mimeData());
    if (!file.isEmpty()) {
        copy->setUrls({QUrl::fromLocalFile(file)});
    } else {
        copy->setImageData(event->mimeData()->imageData());
    }
    // A delay of 0 runs this once control is back in the event loop. Naming the window as context
    // drops the call if the window is destroyed first. Whether a picture can be opened is asked
    // again, since that may have changed in between.
    QTimer::singleShot(0, this, [this, copy] {
        if (editor_->View().canOpen) TakeOfferedPicture(*copy);
    });
}

void MainWindow::CreateLogo() {
    if (creating_ || !editor_->View().canCreate) return;
    creating_ = true;
    const auto done = qScopeGuard([this] { creating_ = false; });

    // A model no logo can be made for is refused before the card is asked for.
    if (const char* refusal = editor_->CreateRefusal()) {
        ShowWarning(*services_.messages, CoreText(refusal));
        return;
    }
    const std::optional<platform::DriveLine> drive = AskForCard();
    if (!drive) return;
    ShowWriteResult(editor_->Create(drive->root, questions_.get(), drive->label), *drive);
}

std::optional<platform::DriveLine> MainWindow::AskForCard() {
    CardDriveDialog dialog(services_, this);
    if (services_.runModal(dialog) != QDialog::Accepted) return std::nullopt;
    const platform::DriveLine* drive = dialog.SelectedDrive();
    if (!drive || drive->root.empty() || CardWasUnmounted(*drive)) {
        ShowWarning(*services_.messages, CoreText(kNoCardText));
        return std::nullopt;
    }
    return *drive;
}

void MainWindow::ShowWriteResult(UserMessages messages, const platform::DriveLine& drive) {
    // An old package left beside the new logo files: the reader may install
    // it instead, so the user is offered its removal rather than told only.
    const UserMessage oldPackage{UserMessage::Kind::Info, kTextOldPackageLeft};
    const bool packageLeft = std::erase(messages, oldPackage) > 0;
    ShowMessages(messages);
    if (packageLeft) {
        const QString question =
            CoreText(kTextOldPackageLeft) + QStringLiteral("\n\n") + CoreText(kRemoveOldPackageQuestion);
        if (AskYesNo(*services_.messages, question)) ShowMessages(RemoveOldPackage(drive.root));
    }
    ShowView();
}

void MainWindow::OpenCardLogo() {
    if (creating_ || !editor_->View().canOpen) return;
    creating_ = true;
    const auto done = qScopeGuard([this] { creating_ = false; });
    const std::optional<platform::DriveLine> drive = AskForCard();
    if (!drive) return;
    ShowMessages(editor_->OpenCardLogo(drive->root));
    ShowView();
}

void MainWindow::PutTestPattern() {
    if (!editor_->View().canOpen) return;
    if (!editor_->PutTestPattern()) ShowWarning(*services_.messages, CoreText(kNoTestPatternText));
    ShowView();
}

void MainWindow::RestoreLogo() {
    if (creating_) return;
    creating_ = true;
    const auto done = qScopeGuard([this] { creating_ = false; });
    const std::filesystem::path folder = editor_->BackupsFolder();
    BackupListDialog list(ListBackups(folder), QString::fromStdU16String(folder.u16string()), this);
    if (services_.runModal(list) != QDialog::Accepted || list.SelectedBackup() == nullptr) return;
    const BackupEntry backup = *list.SelectedBackup();
    const std::optional<platform::DriveLine> drive = AskForCard();
    if (!drive) return;
    ShowWriteResult(editor_->Restore(backup, drive->root, questions_.get(), drive->label), *drive);
}

void MainWindow::ShowMessages(const UserMessages& messages) {
    // Reports that follow one another (the success text and the backup's
    // folder) share a box.
    QStringList infos;
    const auto showInfos = [&] {
        if (!infos.isEmpty()) ShowInfo(*services_.messages, infos.join(QStringLiteral("\n\n")));
        infos.clear();
    };
    for (const UserMessage& message : messages) {
        const QString text = QString::fromStdString(MessageText(message));
        if (message.kind == UserMessage::Kind::Info) {
            infos << text;
        } else {
            showInfos();
            ShowWarning(*services_.messages, text);
        }
    }
    showInfos();
}

void MainWindow::ShowAbout() {
    // Both texts go in with one call to arg, which fills the places in a single pass: a "%1"
    // inside the licence text would stay as it is. QStringLiteral needs the version macro to be a
    // string literal.
    ShowInfo(*services_.messages, CoreText(kAboutBoxText).arg(QStringLiteral(TAVOLET_VERSION), CoreText(kLicenceText)));
}

void MainWindow::ShowShortcuts() {
    QStringList lines{CoreText(kShortcutsHeading), QString()};
    for (QAction* action : actions()) {
        const QList<QKeySequence> keys = action->shortcuts();
        if (keys.isEmpty()) continue;
        QStringList names;
        for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
        lines << QStringLiteral("%1 — %2").arg(names.join(QStringLiteral(", ")), action->text());
    }
    lines << CoreText(kCanvasKeysTip) << CoreText(kTextKeysText) << CoreText(kWheelKeysText) << CoreText(kTabKeysText);
    ShowInfo(*services_.messages, lines.join(QLatin1Char('\n')));
}

void MainWindow::ShowModelList() {
    QStringList names;
    QStringList details;
    for (const DeviceInfo& model : editor_->Models()) {
        names << QString::fromStdString(DisplayNameUtf8(model.name));
        details << (model.grays.empty()
                        ? QString()
                        : CoreText(kModelGraysTip).arg(QString::fromStdString(GraysCurveText(model.grays))));
    }
    strip_->SetModels(names, catalogueFile_.isEmpty() ? QString() : CoreText(kModelListTip).arg(catalogueFile_),
                      details);
}

ModelEditor MainWindow::MakeModelEditor() const { return ModelEditor(catalogueFiles_, editor_->Models()); }

bool MainWindow::NewModel() { return RunModelDialog(MakeModelEditor()); }

void MainWindow::EditModel() {
    const std::size_t item = editor_->View().modelIndex;
    if (item == 0) return;
    ModelEditor model = MakeModelEditor();
    model.Edit(editor_->Models()[item - 1]);
    RunModelDialog(std::move(model));
}

void MainWindow::CalibrateFromPhoto() {
    const DeviceInfo* device = editor_->Session().Device();
    if (device == nullptr) return;
    const QString chosen = services_.chooseFile(*openDialog_);
    if (chosen.isEmpty()) return;
    PictureResult photo;
    {
        const BusyCursor busy;
        photo = LoadPictureFile(PathOf(chosen));
    }
    if (!photo.ok()) {
        ShowException(*services_.messages, QString::fromStdString(photo.error));
        return;
    }
    std::optional<PhotoCalibration> calibration;
    {
        const BusyCursor busy;
        calibration.emplace(std::move(photo.bitmap), *device);
    }
    CalibrateDialog dialog(std::move(*calibration), this);
    if (services_.runModal(dialog) != QDialog::Accepted) return;
    const std::optional<DeviceInfo> calibrated = dialog.Calibration().Calibrated();
    if (!calibrated) return;
    const CatalogueChange change = SaveModel(catalogueFiles_, *calibrated, calibrated->name);
    if (!change.ok()) {
        ShowWarning(*services_.messages, QString::fromStdString(change.error));
        return;
    }
    editor_->ChooseView(PreviewView::reader);
    TakeUserCatalogue(calibrated->name);
}

bool MainWindow::RunModelDialog(ModelEditor model) {
    NewModelDialog dialog(
        std::move(model), *services_.messages, [this](const ModelEditor& trial) { WriteModelTestPattern(trial); },
        this);
    if (services_.runModal(dialog) != QDialog::Accepted || dialog.Done() == NewModelDialog::Outcome::none) {
        return false;
    }
    const bool saved = dialog.Done() == NewModelDialog::Outcome::saved;
    const std::optional<DeviceInfo> made = dialog.Editor().Model();
    TakeUserCatalogue(saved && made ? made->name : std::string());
    return saved;
}

void MainWindow::WriteModelTestPattern(const ModelEditor& model) {
    if (creating_) return;
    creating_ = true;
    const auto done = qScopeGuard([this] { creating_ = false; });
    if (const char* refusal = model.PatternRefusal()) {
        ShowWarning(*services_.messages, CoreText(refusal));
        return;
    }
    const std::optional<platform::DriveLine> drive = AskForCard();
    if (!drive) return;
    ShowWriteResult(model.WriteTestPattern(drive->root, editor_->BackupsFolder(), questions_.get(), drive->label),
                    *drive);
}

void MainWindow::TakeUserCatalogue(const std::string& savedName) {
    if (!catalogueFiles_.user) return;
    // The user's catalogue holds every model now: it is the one in use.
    const std::string file = catalogueFiles_.user->string();
    catalogueFiles_.inUse = catalogueFiles_.user;
    catalogueFile_ = ShownCatalogueFile(file);
    catalogueMissing_.clear();
    std::vector<DeviceInfo> models;
    ChangedCatalogueSink sink(*services_.messages);
    LoadDeviceCatalogue(file.c_str(), models, sink);
    editor_->ReplaceModels(std::move(models), savedName);
    ShowModelList();
    const std::optional<std::size_t> saved = savedName.empty() ? std::nullopt : editor_->ModelListIndexNamed(savedName);
    // The list offers the model saved: it is chosen, asking as a choice does.
    if (saved) {
        ChooseModel(static_cast<int>(*saved));
    } else {
        ShowView();
    }
}

bool MainWindow::IdentifyModel() {
    if (creating_) return false;
    std::optional<ModelProposal> proposal;
    {
        creating_ = true;
        const auto done = qScopeGuard([this] { creating_ = false; });
        const std::optional<platform::DriveLine> drive = AskForCard();
        if (!drive) return false;
        CardIdentity identity;
        {
            const BusyCursor busy;
            identity = IdentifyCard(drive->root, editor_->Models());
        }
        if (!identity.found()) {
            ShowWarning(*services_.messages, IdentityText(identity));
            return false;
        }
        const std::vector<std::size_t> models = identity.models();
        const bool clean = std::all_of(identity.files.begin(), identity.files.end(), [](const LogoFileIdentity& f) {
            return f.proposals.empty() && f.problems.empty();
        });
        std::optional<std::size_t> chosen;
        // One model that fits, and nothing else to say: it is the one.
        if (models.size() == 1 && clean) {
            chosen = models.front();
        } else {
            IdentifyDialog dialog(identity, editor_->Models(), this);
            if (services_.runModal(dialog) != QDialog::Accepted) return false;
            chosen = dialog.ChosenModel();
            if (const ModelProposal* taken = dialog.ChosenProposal()) proposal = *taken;
        }
        if (chosen) {
            ChooseModel(static_cast<int>(*chosen + 1));
            return editor_->View().modelIndex == *chosen + 1;
        }
    }
    if (!proposal) return false;
    // The dialog may write the test pattern: the card is free again.
    ModelEditor model = MakeModelEditor();
    model.StartFrom(proposal->model);
    return RunModelDialog(std::move(model));
}

bool MainWindow::OfferFirstModel() {
    const QStringList choices{CoreText(kNewModelText), CoreText(kIdentifyModelText)};
    for (;;) {
        const int choice = ChooseAfterFatal(*services_.messages, QString::fromStdString(catalogueMissing_), choices);
        if (choice < 0) return false;
        if ((choice == 0 ? NewModel() : IdentifyModel()) && !editor_->Models().empty()) return true;
    }
}

void MainWindow::RestoreSettings() {
    QSettings settings = Settings();
    const QString folder = settings.value(QString::fromLatin1(kKeyOpenFolder)).toString();
    if (!folder.isEmpty() && QDir(folder).exists()) openDialog_->setDirectory(folder);
    editor_->Zoom().Restore(settings.value(QString::fromLatin1(kKeyZoom)).toString().toStdString());
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        if (row.rememberedAs == nullptr) continue;
        const QVariant kept = settings.value(QString::fromLatin1(row.rememberedAs));
        if (kept.isValid()) editor_->RestoreSetting(row.id, kept.toString().toStdString());
    }
    editor_->RestoreRememberedSettings(settings.value(QString::fromLatin1(kKeyModelSettings)).toString().toStdString());
    const auto previewView =
        PreviewViewOfSetting(settings.value(QString::fromLatin1(kKeyPreviewView)).toString().toStdString());
    if (previewView) editor_->ChooseView(*previewView);
    editor_->RestoreModel(settings.value(QString::fromLatin1(kKeyModel)).toByteArray().toStdString());
    const QByteArray columns = settings.value(QString::fromLatin1(kKeySplitter)).toByteArray();
    if (!columns.isEmpty()) splitter_->restoreState(columns);
    const QByteArray geometry = settings.value(QString::fromLatin1(kKeyGeometry)).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) SizeForScreen();
}

void MainWindow::SizeForScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kSmallestFirstSize);
        return;
    }
    // The available area leaves out task bars and docks. Three quarters of 1920 x 1040 give 1440 x
    // 780. For 1024 x 768 they would be 768 x 576, so the smallest first size, 851 x 698, is used
    // instead.
    const QRect room = screen->availableGeometry();
    const QSize wanted(std::max(kSmallestFirstSize.width(), room.width() * 3 / 4),
                       std::max(kSmallestFirstSize.height(), room.height() * 3 / 4));
    // The screen has the last word: on 800 x 600 the smallest first size would not fit, and the
    // window takes just the available area.
    const QSize size = wanted.boundedTo(room.size());
    resize(size);
    // Half of the room left over goes on each side: with 1920 x 1040 and a window of 1440 x 780
    // that is 240 and 130. The area's own corner is added because it need not be at 0, 0, for
    // instance on a second screen.
    move(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
}

void MainWindow::SaveSettings() const {
    QSettings settings = Settings();
    const std::string zoom = editor_->Zoom().Setting();
    if (!zoom.empty()) settings.setValue(QString::fromLatin1(kKeyZoom), QString::fromStdString(zoom));
    settings.remove(QString::fromLatin1(kKeyOldZoom));
    const std::string model = editor_->ModelSetting();
    if (model.empty()) {
        settings.remove(QString::fromLatin1(kKeyModel));
    } else {
        settings.setValue(QString::fromLatin1(kKeyModel), QByteArray::fromStdString(model));
    }
    // Plain ASCII text, whatever the catalogue's encoding.
    const std::string remembered = editor_->RememberedSettings();
    if (remembered.empty()) {
        settings.remove(QString::fromLatin1(kKeyModelSettings));
    } else {
        settings.setValue(QString::fromLatin1(kKeyModelSettings), QString::fromStdString(remembered));
    }
    settings.setValue(QString::fromLatin1(kKeyPreviewView),
                      QString::fromLatin1(PreviewViewSetting(editor_->View().chosenView)));
    settings.setValue(QString::fromLatin1(kKeySplitter), splitter_->saveState());
    settings.setValue(QString::fromLatin1(kKeyGeometry), saveGeometry());
}

}  // namespace tavolet
