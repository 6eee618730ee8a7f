#pragma once

#include "app/Texts.h"
#include "catalogue/DeviceInfo.h"
#include "output/UserMessage.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"
#include "imaging/ViewScale.h"
#include "app/PreviewCanvas.h"
#include "session/LogoSession.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QToolButton;

namespace tavolet {

struct PictureResult;
class BudgetLine;
class CanvasScrollArea;
class DottedShape;
class Panel;
class PreviewCanvas;
class PreviewImage;

// The adjustment controls of one slot, in the order the render pass reads them.
struct LogoControls {
    QSlider* brightness = nullptr;
    QSlider* contrast = nullptr;
    QToolButton* dither = nullptr;
};

// What the controls of a slot hold now.
RenderSettings ReadSettings(const LogoControls& controls);

// The writers refuse such a model with the same words.
inline constexpr const char* kUnsupportedModelText = kTextNoScreenLayout;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls under their designer names.
    QWidget* Panel2 = nullptr;
    QWidget* Panel1 = nullptr;
    Panel* Panel3 = nullptr;
    QComboBox* cbName = nullptr;
    QToolButton* bStartupLogo = nullptr;
    QToolButton* bShutdownLogo = nullptr;
    QButtonGroup* logoButtons = nullptr;
    QLabel* iStartup = nullptr;
    QLabel* iShutdown = nullptr;
    QLabel* iCheck = nullptr;
    QToolButton* bOpen = nullptr;
    QWidget* pStartup = nullptr;
    QWidget* pShutdown = nullptr;
    QToolButton* bDither_startup = nullptr;
    QToolButton* bDither_shutdown = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QSlider* tbLum_startup = nullptr;
    QSlider* tbCon_startup = nullptr;
    QSlider* tbLum_shutdown = nullptr;
    QSlider* tbCon_shutdown = nullptr;
    QToolButton* bCreate = nullptr;
    Panel* Panel4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    CanvasScrollArea* ScrollBox1 = nullptr;
    QWidget* ScrollContent = nullptr;
    PreviewCanvas* ImgPanel = nullptr;
    DottedShape* Shape2 = nullptr;
    PreviewImage* ImgStartup = nullptr;
    QLabel* MCaption = nullptr;
    PreviewImage* ImgShutdown = nullptr;
    QFrame* MPlace = nullptr;
    QFileDialog* OpenDlg = nullptr;
    // The status line under the canvas: the scale and its choices.
    QComboBox* cbZoom = nullptr;
    // Beside it: what the create command would write.
    BudgetLine* lBudget = nullptr;
    // In it, while the current picture covers the message area: a note saying so.
    QLabel* lMessageArea = nullptr;
    // Above it, the picture line: the current slot's picture commands,
    // turning, the best-quality toggle (smooth scaling with accurate tone)
    // and the fit.
    QToolButton* bTurnLeft = nullptr;
    QToolButton* bTurnRight = nullptr;
    QCheckBox* chBestQuality = nullptr;
    QLabel* lFit = nullptr;
    QComboBox* cbFit = nullptr;
    // The canvas's menu holds every picture command, each choice on its own.
    QMenu* CanvasMenu = nullptr;
    QAction* aTurnRight = nullptr;  // Ctrl+R
    QAction* aTurnLeft = nullptr;   // Ctrl+Shift+R
    QAction* aTurn180 = nullptr;
    QAction* aSmooth = nullptr;
    QAction* aAccurate = nullptr;
    QAction* aFitWidth = nullptr;
    QAction* aFitWhole = nullptr;
    QAction* aFitFill = nullptr;
    QAction* aPaste = nullptr;  // Ctrl+V

    // Per slot, indexed by LogoSlot.
    std::array<LogoControls, 2> logoControls;
    PreviewImage* SlotImage(LogoSlot slot) const;
    QWidget* SlotPanel(LogoSlot slot) const;

    void SelectLogoSlot(LogoSlot slot);
    // Moves the current slot's preview by (dx, dy) reader pixels within the
    // drag's clamps, as the arrow keys on the canvas do.
    void MoveCurrentBy(int dx, int dy);

    // What the user is working on lives in the session; the window only shows it.
    const LogoSession& Session() const { return session_; }
    // The reader models read at start, in list order (item i + 1 of cbName).
    const std::vector<DeviceInfo>& DeviceTable() const { return deviceTable_; }
    // The current slot's preview, controls and working picture; none (null)
    // until a model is chosen, or for the picture until one was opened.
    PreviewImage* CurrentImage() const;
    LogoControls* CurrentControls();
    const Bitmap* CurrentBitmap() const;

    // The view: a fixed scale, or the whole screen in view ("fit"), which
    // follows the size of the window.
    void ZoomFit();
    void ZoomTo(ViewScale scale);
    void ZoomIn();
    void ZoomOut();
    bool ZoomFits() const { return zoomFit_; }
    ViewScale Zoom() const;

    // The current slot's picture turned by quarterTurns × 90° clockwise
    // (negative: counter-clockwise), fitted anew from its source, centred.
    void TurnPicture(int quarterTurns);
    // The current slot's scaling and fit, and its tone: the slot is fitted
    // anew or rendered again; a slot without a picture keeps them for its next.
    void SetFitChoice(const FitOptions& options);
    void SetTone(Tone tone);
    // Takes a picture from the clipboard into the current slot as the open
    // command takes a file: a copied file is opened, picture data converted.
    void PasteClick();

public slots:
    void cbNameChange();
    void bStartupLogoClick();
    void bShutdownLogoClick();
    void bOpenClick();
    void tbLum_startupChange();
    void tbCon_startupChange();
    void bDither_startupClick();
    void bDither_shutdownClick();
    void ImgStartupMouseDown(Qt::MouseButton button, int x, int y);
    void ImgStartupMouseMove(int x, int y);
    void ImgStartupMouseUp();
    void bCreateClick();

protected:
    // A picture file (or picture data) dropped anywhere on the window goes
    // into the current slot, while the open command is available.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateAdjustmentPanel(LogoSlot slot);
    void CreateCanvas();
    // Re-renders the current slot's preview and repaints it.
    void RenderCurrent();
    // The scroll range follows the canvas.
    void UpdateScrollRange();
    void CreateStatusLine();
    // Shortcuts, the Tab order and the tooltips that name the keys.
    void SetUpKeyboard();
    // After the model changed: each slot's preview, controls and check mark
    // as the session has them.
    void ShowSlots();
    // The placeholder chosen: the window as at start.
    void ClearModel();
    // Puts cbName back on the model the window shows.
    void KeepModelChoice();
    // The picture commands' actions, menu and picture line.
    void CreatePictureCommands();
    // The picture line's choices in the Tab order, between the canvas and the zoom list.
    void SetUpPictureKeys();
    // Brings the commands in line with the current slot.
    void ShowSlotChoices();
    // Whether a picture can be taken into the current slot now: when the
    // open command can.
    bool CanOpenPicture() const;
    // The open command after its dialog: also what a dropped or pasted file does.
    void OpenPictureFile(const QString& path);
    // The open command's steps around `load`, which gives the whole picture.
    bool PutLoadedPicture(const std::function<PictureResult()>& load);
    // A dropped or pasted file, else picture data; false when there is neither.
    bool TakeOfferedPicture(const QMimeData& offered);
    void RestoreSettings();
    void SaveSettings() const;
    // Sets the scale, keeping the reader pixel at `anchor` (viewport
    // coordinates; its centre when none) where it is.
    void ApplyZoom(ViewScale scale, std::optional<QPoint> anchor);
    void ZoomWheel(int steps, QPoint at);
    void ShowZoomChoice();
    ViewScale FittingScale() const;

    LogoSession session_;
    std::vector<DeviceInfo> deviceTable_;
    bool zoomFit_ = false;
    // The item of cbName the window is laid out for; 0 for the placeholder.
    int shownModel_ = 0;
    bool creating = false;
};

extern TForm1* Form1;

}  // namespace tavolet
