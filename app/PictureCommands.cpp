// The main window's picture commands: turning the current slot's picture,
// its scaling, tone and fit, and taking a picture by drop or paste.

#include "app/BudgetLine.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"
#include "app/PreviewCanvas.h"
#include "imaging/loading/PictureLoader.h"
#include "translations/Translations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <array>
#include <memory>

namespace tavolet {

namespace {

QString Text(const char* text) { return CoreText(text); }

// The fit modes in the order of the status line's list.
constexpr std::array<FitMode, 3> kFitModes = {FitMode::width, FitMode::whole, FitMode::fill};

int FitIndex(FitMode mode) {
    for (std::size_t i = 0; i < kFitModes.size(); ++i) {
        if (kFitModes[i] == mode) return static_cast<int>(i);
    }
    return 0;
}

// The one local file among dropped or pasted data; empty when there is none
// or more than one (which of them would be meant is anybody's guess).
QString OfferedFile(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

bool OffersPicture(const QMimeData& data) { return !OfferedFile(data).isEmpty() || data.hasImage(); }

}  // namespace

void TForm1::CreatePictureCommands() {
    const auto action = [this](const char* name, const char* text) {
        auto* a = new QAction(Text(text), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    // A turn's tooltip names its keys.
    const auto withKeys = [](QAction* a) {
        if (!a->shortcut().isEmpty()) {
            a->setToolTip(QStringLiteral("%1 (%2)").arg(a->text(), a->shortcut().toString(QKeySequence::NativeText)));
        }
    };
    aTurnRight = action("aTurnRight", kTurnRightText);
    aTurnRight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    aTurnRight->setIcon(QIcon(QStringLiteral(":/icons/turn_right.png")));
    withKeys(aTurnRight);
    aTurnLeft = action("aTurnLeft", kTurnLeftText);
    aTurnLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    aTurnLeft->setIcon(QIcon(QStringLiteral(":/icons/turn_left.png")));
    withKeys(aTurnLeft);
    aTurn180 = action("aTurn180", kTurn180Text);
    connect(aTurnRight, &QAction::triggered, this, [this] { TurnPicture(1); });
    connect(aTurnLeft, &QAction::triggered, this, [this] { TurnPicture(-1); });
    connect(aTurn180, &QAction::triggered, this, [this] { TurnPicture(2); });

    aSmooth = action("aSmooth", kSmoothText);
    aSmooth->setCheckable(true);
    aSmooth->setToolTip(Text(kSmoothTip));
    connect(aSmooth, &QAction::triggered, this, [this](bool on) {
        if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) {
            FitOptions options = session_.FitChoice(*slot);
            options.scale = on ? ScaleMethod::smooth : ScaleMethod::nearest;
            SetFitChoice(options);
        }
    });
    aAccurate = action("aAccurate", kAccurateText);
    aAccurate->setCheckable(true);
    aAccurate->setToolTip(Text(kAccurateTip));
    connect(aAccurate, &QAction::triggered, this, [this](bool on) { SetTone(on ? Tone::accurate : Tone::classic); });

    auto* fitGroup = new QActionGroup(this);
    fitGroup->setExclusive(true);
    aFitWidth = action("aFitWidth", kFitWidthText);
    aFitWhole = action("aFitWhole", kFitWholeText);
    aFitFill = action("aFitFill", kFitFillText);
    const std::array<QAction*, 3> fitActions = {aFitWidth, aFitWhole, aFitFill};
    for (std::size_t i = 0; i < fitActions.size(); ++i) {
        QAction* fit = fitActions[i];
        fit->setCheckable(true);
        fit->setToolTip(Text(kFitTip));
        fitGroup->addAction(fit);
        const FitMode mode = kFitModes[i];
        connect(fit, &QAction::triggered, this, [this, mode] {
            if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) {
                FitOptions options = session_.FitChoice(*slot);
                options.mode = mode;
                SetFitChoice(options);
            }
        });
    }

    aPaste = action("aPaste", kPasteText);
    aPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(aPaste, &QAction::triggered, this, &TForm1::PasteClick);

    CanvasMenu = new QMenu(this);
    CanvasMenu->setObjectName(QStringLiteral("CanvasMenu"));
    CanvasMenu->setToolTipsVisible(true);
    CanvasMenu->addActions({aTurnRight, aTurnLeft, aTurn180});
    CanvasMenu->addSeparator();
    CanvasMenu->addActions({aSmooth, aAccurate});
    CanvasMenu->addSection(Text(kFitMenuText));
    CanvasMenu->addActions({aFitWidth, aFitWhole, aFitFill});
    CanvasMenu->addSeparator();
    CanvasMenu->addAction(aPaste);
    connect(CanvasMenu, &QMenu::aboutToShow, this, &TForm1::ShowSlotChoices);
    // Not exec(): the menu must not hold up the event loop it was asked from.
    connect(ScrollBox1, &CanvasScrollArea::menuRequested, CanvasMenu,
            [this](QPoint global) { CanvasMenu->popup(global); });

    // The picture line: small buttons for the turns, the best-quality toggle
    // and the fit list, all taking no focus, like the zoom list below them.
    QWidget* line = ScrollBox1->pictureLine();
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    const auto turnButton = [line](const char* name, QAction* turn) {
        auto* button = new QToolButton(line);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setDefaultAction(turn);
        return button;
    };
    bTurnLeft = turnButton("bTurnLeft", aTurnLeft);
    bTurnRight = turnButton("bTurnRight", aTurnRight);
    chBestQuality = new QCheckBox(Text(kBestQualityText), line);
    chBestQuality->setObjectName(QStringLiteral("chBestQuality"));
    chBestQuality->setFocusPolicy(Qt::NoFocus);
    chBestQuality->setToolTip(Text(kBestQualityTip));
    // Both on: both off; otherwise both on. What it shows comes from the slot.
    connect(chBestQuality, &QCheckBox::clicked, this, [this] {
        const std::optional<LogoSlot> slot = session_.CurrentSlot();
        if (!slot) return;
        const bool best =
            session_.FitChoice(*slot).scale == ScaleMethod::smooth && session_.Settings(*slot).tone == Tone::accurate;
        FitOptions options = session_.FitChoice(*slot);
        options.scale = best ? ScaleMethod::nearest : ScaleMethod::smooth;
        SetFitChoice(options);
        SetTone(best ? Tone::classic : Tone::accurate);
    });
    lFit = new QLabel(Text(kFitLabelText), line);
    lFit->setObjectName(QStringLiteral("lFit"));
    cbFit = new QComboBox(line);
    cbFit->setObjectName(QStringLiteral("cbFit"));
    cbFit->setFocusPolicy(Qt::NoFocus);
    cbFit->setToolTip(Text(kFitTip));
    lFit->setToolTip(cbFit->toolTip());
    lFit->setBuddy(cbFit);
    for (QAction* fit : fitActions) cbFit->addItem(fit->text());
    connect(cbFit, &QComboBox::activated, this, [fitActions](int index) {
        if (index >= 0 && index < static_cast<int>(fitActions.size())) {
            fitActions[static_cast<std::size_t>(index)]->trigger();
        }
    });
    layout->addWidget(bTurnLeft);
    layout->addWidget(bTurnRight);
    layout->addSpacing(8);
    layout->addWidget(chBestQuality);
    layout->addSpacing(8);
    layout->addWidget(lFit);
    layout->addWidget(cbFit);
    layout->addStretch(1);
    ShowSlotChoices();
}

void TForm1::SetUpPictureKeys() {
    // Reached with Tab as the zoom list is; a click leaves the focus where it was.
    chBestQuality->setFocusPolicy(Qt::TabFocus);
    cbFit->setFocusPolicy(Qt::TabFocus);
    setTabOrder(ScrollBox1, chBestQuality);
    setTabOrder(chBestQuality, cbFit);
    setTabOrder(cbFit, cbZoom);
}

void TForm1::ShowSlotChoices() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    const bool picture = slot && session_.HasPicture(*slot);
    for (QAction* turn : {aTurnRight, aTurnLeft, aTurn180}) turn->setEnabled(picture);
    // The choices can be made before a picture, for the next one.
    const bool chosen = slot.has_value();
    for (QAction* choice : {aSmooth, aAccurate, aFitWidth, aFitWhole, aFitFill}) choice->setEnabled(chosen);
    chBestQuality->setEnabled(chosen);
    lFit->setEnabled(chosen);
    cbFit->setEnabled(chosen);
    aPaste->setEnabled(CanOpenPicture());

    const FitOptions fit = slot ? session_.FitChoice(*slot) : FitOptions{};
    const Tone tone = slot ? session_.Settings(*slot).tone : Tone::classic;
    const bool smooth = fit.scale == ScaleMethod::smooth;
    const bool accurate = tone == Tone::accurate;
    aSmooth->setChecked(smooth);
    aAccurate->setChecked(accurate);
    // Half of it on shows as partly ticked.
    chBestQuality->setCheckState(smooth && accurate   ? Qt::Checked
                                 : smooth || accurate ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    const int index = FitIndex(fit.mode);
    std::array<QAction*, 3>{aFitWidth, aFitWhole, aFitFill}[static_cast<std::size_t>(index)]->setChecked(true);
    cbFit->setCurrentIndex(index);
}

bool TForm1::CanOpenPicture() const { return bOpen->isEnabled() && session_.Device() && session_.CurrentSlot(); }

void TForm1::TurnPicture(int quarterTurns) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || !session_.Rotate(*slot, quarterTurns)) return;
    ImgPanel->PlaceImage(*slot);
    ImgPanel->PreviewChanged(*slot);
    // Turned, the picture is placed afresh, as a load places it.
    SlotImage(*slot)->show();
    lBudget->Request();
}

void TForm1::SetFitChoice(const FitOptions& options) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    if (session_.FitChoice(*slot) != options) {
        session_.SetFit(*slot, options);
        ImgPanel->PlaceImage(*slot);
        ImgPanel->PreviewChanged(*slot);
        lBudget->Request();
    }
    ShowSlotChoices();
}

void TForm1::SetTone(Tone tone) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    if (session_.Settings(*slot).tone != tone) {
        RenderSettings settings = session_.Settings(*slot);
        settings.tone = tone;
        session_.SetSettings(*slot, settings);
        ImgPanel->PreviewChanged(*slot);
        lBudget->Request();
    }
    ShowSlotChoices();
}

bool TForm1::TakeOfferedPicture(const QMimeData& offered) {
    const QString file = OfferedFile(offered);
    if (!file.isEmpty()) {
        OpenPictureFile(file);
        return true;
    }
    if (!offered.hasImage()) return false;
    const QImage image = qvariant_cast<QImage>(offered.imageData());
    PutLoadedPicture([&image] {
        PictureResult picture = PictureFromImage(image);
        if (!picture.ok())
            picture.error = Text(kPictureFailedText).arg(QString::fromStdString(picture.error)).toStdString();
        return picture;
    });
    return true;
}

void TForm1::PasteClick() {
    if (!CanOpenPicture()) return;
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    if (!offered || !TakeOfferedPicture(*offered)) ShowWarning("%s", Text(kNothingToPasteText).toUtf8().constData());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (CanOpenPicture() && OffersPicture(*event->mimeData())) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (CanOpenPicture() && OffersPicture(*event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!CanOpenPicture() || !OffersPicture(*event->mimeData())) return;
    event->acceptProposedAction();
    // The data is taken now, while it exists; the picture is opened after the
    // drop has ended, so that a message box does not hold up the program the
    // picture came from.
    auto copy = std::make_shared<QMimeData>();
    const QString file = OfferedFile(*event->mimeData());
    if (!file.isEmpty()) {
        copy->setUrls({QUrl::fromLocalFile(file)});
    } else {
        copy->setImageData(event->mimeData()->imageData());
    }
    QTimer::singleShot(0, this, [this, copy] {
        if (CanOpenPicture()) TakeOfferedPicture(*copy);
    });
}

}  // namespace tavolet
