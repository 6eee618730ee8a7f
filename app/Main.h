#pragma once

#include "catalogue/DeviceInfo.h"
#include "output/UserMessage.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QToolButton;

namespace tavolet {

class DottedShape;
class Panel;
class PreviewImage;

enum class LogoSlot { startup = 0, shutdown = 1 };

// The adjustment controls of one slot, in the order the render pass reads them.
struct LogoControls {
    QSlider* brightness = nullptr;
    QSlider* contrast = nullptr;
    QToolButton* dither = nullptr;
};

// What the controls of a slot hold now.
RenderSettings ReadSettings(const LogoControls& controls);

inline constexpr const char* kPlaceholderText = "   -- Выберите устройство --";
// The model list's tooltip: the catalogue file it was filled from.
inline constexpr const char* kModelListTip = "Модели из файла %1";
// The writers refuse such a model with the same words.
inline constexpr const char* kUnsupportedModelText = kTextNoScreenLayout;
extern const char* const oneLogoInstructions;
extern const char* const twoLogoInstructions;
extern const char* const startInstructions;

// The state of the window, kept here rather than scattered.
// The reader models read at start, in list order (item i + 1 of cbName).
extern std::vector<DeviceInfo> deviceTable;
// The model chosen in cbName; null until the first choice.
extern const DeviceInfo* currentDevice;
// The working bitmap of each slot, null until a picture was opened into it.
extern std::array<std::unique_ptr<Bitmap>, 2> sourceBitmaps;
// The slot being edited and what belongs to it; none until a model is chosen.
extern std::optional<LogoSlot> currentSlot;
extern Bitmap* currentBitmap;
extern PreviewImage* currentImage;
extern LogoControls* currentControls;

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
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* ScrollContent = nullptr;
    QWidget* ImgPanel = nullptr;
    DottedShape* Shape2 = nullptr;
    PreviewImage* ImgStartup = nullptr;
    QLabel* MCaption = nullptr;
    PreviewImage* ImgShutdown = nullptr;
    QFrame* MPlace = nullptr;
    QFileDialog* OpenDlg = nullptr;

    // Per slot, indexed by LogoSlot.
    std::array<LogoControls, 2> logoControls;
    PreviewImage* SlotImage(LogoSlot slot) const;
    QWidget* SlotPanel(LogoSlot slot) const;

    void SelectLogoSlot(LogoSlot slot);

    // Drag state of the preview images.
    bool dragging = false;
    int dragOriginX = 0;
    int dragOriginY = 0;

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

private:
    void FormCreate();
    void CreateControls();
    void CreateAdjustmentPanel(LogoSlot slot);
    void CreateCanvas();
    // Re-renders the current slot's preview and repaints it.
    void RenderCurrent();
    // The scroll range follows the canvas.
    void UpdateScrollRange();

    bool creating = false;
};

extern TForm1* Form1;

}  // namespace tavolet
