#pragma once

#include "app/WindowServices.h"
#include "catalogue/CatalogueEdit.h"
#include "session/LogoEditor.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QMenu;
class QMimeData;
class QSplitter;

namespace tavolet {

struct PictureResult;
class CanvasView;
class InstructionPanel;
class ModelEditor;
class ModelStrip;
class QtTextRasterizer;
class SettingEntries;
class TextPanel;

// The main window: the left column (ModelStrip over the InstructionPanel)
// beside the CanvasView, and every command as an action in the menu bar.
// Its rules are the LogoEditor's; after each command it shows the editor's
// view in one place.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Reads the catalogue; a catalogue that cannot be used is reported
    // through the services' messages and leaves StartFailed() true.
    explicit MainWindow(WindowServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program cannot go on: the window is not to be shown.
    bool StartFailed() const { return startFailed_; }
    const LogoEditor& Editor() const { return *editor_; }
    const LogoSession& Session() const { return editor_->Session(); }
    // A picture named on the command line (a file manager's "Open with"):
    // opened into the current slot when a model is chosen, else left.
    void OpenGivenPicture(const QString& path) { OpenPictureFile(path); }

protected:
    // A picture file (or picture data) dropped anywhere on the window goes
    // into the current slot, while a picture can be opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Questions;

    std::vector<DeviceInfo> LoadCatalogue();
    void CreateActions();
    // The user's change of a slot setting, remembered where its row says so.
    void SetSetting(const SlotSettingInfo& row, double value);
    void CreateMenus();
    // The commands on the current picture (turns, scaling and tone, fit), in
    // the picture menu and in the canvas's own menu alike.
    void AddPictureCommands(QMenu* menu) const;
    void CreateParts();
    void ConnectParts();
    void SetUpKeyboard();
    QAction* AddAction(const char* name, const char* text, const QKeySequence& keys = {});

    // Shows what the editor holds now: the one refresh path.
    void ShowView();
    // Runs `command` on the editor, then shows the result.
    void Do(const std::function<void(LogoEditor&)>& command);
    // Do for a command that fits pictures again, which reads their files:
    // under the busy cursor, and a file that cannot be read is said.
    void DoFitting(const std::function<void(LogoEditor&)>& command);
    void ShowFitFailure();

    void ChooseModel(int index);
    void OpenPicture();
    void OpenPictureFile(const QString& path);
    // The open command's steps around a picture's source: fitted under the
    // busy cursor, or the reason shown.
    bool PutPictureSource(std::shared_ptr<const PictureSource> source);
    // A dropped or pasted file, else picture data; false when there is neither.
    bool TakeOfferedPicture(const QMimeData& offered);
    void Paste();
    void CreateLogo();
    // The card drive dialog as the create command shows it; the chosen drive,
    // none when the user left it or the card has gone (said in a box).
    std::optional<platform::DriveLine> AskForCard();
    // What a write onto `drive` said, with the old package's removal offered.
    void ShowWriteResult(UserMessages messages, const platform::DriveLine& drive);
    void OpenCardLogo();
    void PutTestPattern();
    void RestoreLogo();
    // The writer's messages: a box each, reports that follow one another in one.
    void ShowMessages(const UserMessages& messages);
    void ShowAbout();
    void ShowShortcuts();

    // Models made in the window, each true when a model was saved (or, from
    // the card, chosen).
    bool NewModel();
    void EditModel();
    bool IdentifyModel();
    // Карта → "Оттенки экрана по фото…": the model's grays measured from a photo and saved.
    void CalibrateFromPhoto();
    ModelEditor MakeModelEditor() const;
    bool RunModelDialog(ModelEditor model);
    void WriteModelTestPattern(const ModelEditor& model);
    // The user's catalogue, just changed, read and shown, the model saved as
    // `savedName` chosen.
    void TakeUserCatalogue(const std::string& savedName);
    void ShowModelList();
    // No catalogue was found: the box offers to make the first model.
    bool OfferFirstModel();

    void RestoreSettings();
    void SaveSettings() const;
    void SizeForScreen();

    // Declared before the editor: loading the catalogue fills them.
    WindowServices services_;
    QString catalogueFile_;
    CatalogueFiles catalogueFiles_;
    // Why there is no catalogue, when none was found.
    std::string catalogueMissing_;
    bool startFailed_ = false;
    // Before the editor, which draws its text layers with it.
    std::unique_ptr<QtTextRasterizer> fonts_;
    std::unique_ptr<LogoEditor> editor_;
    std::unique_ptr<Questions> questions_;

    QSplitter* splitter_ = nullptr;
    ModelStrip* strip_ = nullptr;
    InstructionPanel* instructions_ = nullptr;
    CanvasView* canvas_ = nullptr;
    TextPanel* textPanel_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QMenu* canvasMenu_ = nullptr;

    QAction* openAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* createAction_ = nullptr;
    QAction* openCardLogoAction_ = nullptr;
    QAction* testPatternAction_ = nullptr;
    QAction* restoreAction_ = nullptr;
    QAction* newModelAction_ = nullptr;
    QAction* editModelAction_ = nullptr;
    QAction* identifyModelAction_ = nullptr;
    QAction* zoomFitAction_ = nullptr;
    QAction* zoom100Action_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    QAction* readerViewAction_ = nullptr;
    QAction* calibrateAction_ = nullptr;  // the levels as the reader shows them
    QAction* nextSlotAction_ = nullptr;
    QAction* turnRightAction_ = nullptr;
    QAction* turnLeftAction_ = nullptr;
    QAction* turn180Action_ = nullptr;
    QAction* textAction_ = nullptr;
    QAction* resetSettingsAction_ = nullptr;
    SettingEntries* settingEntries_ = nullptr;
    QMenu* ditherMenu_ = nullptr;  // the methods, on the dithering button and in the picture menu
    QAction* aboutAction_ = nullptr;
    QAction* aboutQtAction_ = nullptr;
    QAction* shortcutsAction_ = nullptr;

    // Message boxes run their own event loop: one create command at a time.
    bool creating_ = false;
};

}  // namespace tavolet
