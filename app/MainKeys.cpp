// The main window for the keyboard: every command has a key, the strip's
// buttons are reached with Tab, and the tooltips say which key does what.

#include "app/Main.h"

#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>

#include <iterator>
#include <optional>

namespace tavolet {

namespace {

// "Open file" becomes "Open file (Ctrl+O)", in the system's own key names.
void NameShortcut(QWidget* widget, const QString& tip, const QKeySequence& keys) {
    widget->setToolTip(QStringLiteral("%1 (%2)").arg(tip.trimmed(), keys.toString(QKeySequence::NativeText)));
}

}  // namespace

void TForm1::SetUpKeyboard() {
    const auto shortcut = [this](const QKeySequence& keys, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    const QKeySequence openKeys(Qt::CTRL | Qt::Key_O);
    const QKeySequence ditherKeys(Qt::CTRL | Qt::Key_D);
    const QKeySequence slotKeys(Qt::CTRL | Qt::Key_Tab);
    const QKeySequence createKeys(Qt::CTRL | Qt::Key_S);
    // A button that is disabled ignores click(): the keys do what the mouse could.
    shortcut(openKeys, [this] { bOpen->click(); });
    shortcut(ditherKeys, [this] {
        if (LogoControls* controls = CurrentControls()) controls->dither->click();
    });
    shortcut(slotKeys, [this] {
        // Only where the model has two logos, that is where their buttons show.
        const std::optional<LogoSlot> slot = Session().CurrentSlot();
        if (!slot || bShutdownLogo->isHidden()) return;
        (*slot == LogoSlot::startup ? bShutdownLogo : bStartupLogo)->click();
    });
    shortcut(createKeys, [this] { bCreate->click(); });

    NameShortcut(bOpen, bOpen->toolTip(), openKeys);
    NameShortcut(bDither_startup, bDither_startup->toolTip(), ditherKeys);
    NameShortcut(bDither_shutdown, bDither_shutdown->toolTip(), ditherKeys);
    NameShortcut(bCreate, bCreate->toolTip(), createKeys);
    NameShortcut(bStartupLogo, bStartupLogo->text(), slotKeys);
    NameShortcut(bShutdownLogo, bShutdownLogo->text(), slotKeys);
    ScrollContent->setToolTip(CoreText(kCanvasKeysTip));

    connect(ScrollBox1, &CanvasScrollArea::moveRequested, this, &TForm1::MoveCurrentBy);
    // The zoom list is reached with Tab too; a click leaves the focus on the canvas.
    cbZoom->setFocusPolicy(Qt::TabFocus);

    // Top to bottom through the column, then the canvas and its status line,
    // then the instructions. Hidden and disabled controls are passed over.
    QWidget* const order[] = {cbName,        bStartupLogo,  bShutdownLogo,    bOpen,          bDither_startup,
                              tbLum_startup, tbCon_startup, bDither_shutdown, tbLum_shutdown, tbCon_shutdown,
                              bCreate,       ScrollBox1,    cbZoom,           Memo1};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

}  // namespace tavolet
