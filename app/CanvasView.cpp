#include "app/CanvasView.h"

#include "app/BudgetLine.h"
#include "app/Controls.h"
#include "app/PreviewCanvas.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace tavolet {

namespace {

// Lies over the view and draws only its edge; the mouse goes through it.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("canvasFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override { PaintFocusMark(*this, rect()); }
};

void MakeWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// Sums are made in 64 bits and brought back into what a widget can take.
int ToExtent(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX)); }

int ToScroll(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The zoom list: the whole screen first, then the fixed steps.
QString ScaleText(ViewScale scale) {
    if (scale.den == 1) return QStringLiteral("%1:1").arg(scale.num);
    if (scale.num == 1) return QStringLiteral("1:%1").arg(scale.den);
    return QStringLiteral("%1:%2").arg(scale.num).arg(scale.den);
}

QString FitText(ViewScale scale) {
    const int percent = static_cast<int>(std::int64_t{scale.num} * 100 / scale.den);
    return CoreText(kZoomFitText).arg(percent);
}

// The fit list shows the choices of this row of the slot settings table.
const SlotSettingInfo& FitRow() { return SlotSetting("fit"); }

// What the width fit costs the picture, with the fit that shows it whole;
// empty when it costs nothing worth a word.
QString FitLossNote(const WidthFitLoss& loss, const DeviceInfo* device) {
    if (loss.kind == WidthFitLoss::Kind::none || device == nullptr) return {};
    const SettingChoice& whole = FitRow().choices[static_cast<std::size_t>(FitMode::whole)];
    const QString wholeFit = CoreText(FitRow().label) + QLatin1Char(' ') + CoreText(whole.title);
    if (loss.kind == WidthFitLoss::Kind::cut) return CoreText(kFitCutNote).arg(loss.cutPercent).arg(wholeFit);
    return CoreText(kFitSmallNote)
        .arg(loss.fitted.width)
        .arg(loss.fitted.height)
        .arg(device->width)
        .arg(device->height)
        .arg(wholeFit);
}

QHBoxLayout* LineLayout(QWidget* line) {
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    return layout;
}

}  // namespace

// ---- the scroll area ----

CanvasScrollArea::CanvasScrollArea(QWidget* parent) : QScrollArea(parent), focusMark_(new FocusMark(viewport())) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->installEventFilter(this);
}

void CanvasScrollArea::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers all = event->modifiers() & ~Qt::KeypadModifier;
    // Alt moves the text layer as the plain keys move the picture.
    const bool text = all.testFlag(Qt::AltModifier);
    const Qt::KeyboardModifiers modifiers = all & ~Qt::AltModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        const int step = modifiers == Qt::ShiftModifier ? kShiftArrowStep : kArrowStep;
        int dx = 0, dy = 0;
        switch (event->key()) {
        case Qt::Key_Left: dx = -step; break;
        case Qt::Key_Right: dx = step; break;
        case Qt::Key_Up: dy = -step; break;
        case Qt::Key_Down: dy = step; break;
        default: break;
        }
        if (dx != 0 || dy != 0) {
            if (text) {
                emit textMoveRequested(dx, dy);
            } else {
                emit moveRequested(dx, dy);
            }
            event->accept();
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}

void CanvasScrollArea::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    focusMark_->show();
    focusMark_->raise();
}

void CanvasScrollArea::focusOutEvent(QFocusEvent* event) {
    QScrollArea::focusOutEvent(event);
    focusMark_->hide();
}

bool CanvasScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize) {
        focusMark_->resize(viewport()->size());
        focusMark_->raise();
        emit viewportResized();
    }
    return QScrollArea::eventFilter(watched, event);
}

void CanvasScrollArea::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0) emit zoomWheel(delta > 0 ? 1 : -1, event->position().toPoint());
    event->accept();
}

void CanvasScrollArea::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

// ---- the view ----

CanvasView::CanvasView(const LogoSession& session, QAction* turnLeft, QAction* turnRight, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll_ = new CanvasScrollArea(this);
    scroll_->setObjectName(QStringLiteral("canvasScrollArea"));
    layout->addWidget(scroll_, 1);

    MakeWhite(scroll_->viewport());
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("canvasContent"));
    content_->setToolTip(CoreText(kCanvasKeysTip));
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(content_);
    MakeWhite(content_);
    canvas_ = new PreviewCanvas(content_, session);
    canvas_->setObjectName(QStringLiteral("previewCanvas"));
    MakeWhite(canvas_);
    canvas_->move(kCanvasMargin, kCanvasMargin);
    canvas_->hide();
    for (PreviewImage* image : {canvas_->SlotImage(LogoSlot::startup), canvas_->SlotImage(LogoSlot::shutdown),
                                canvas_->TextImage(LogoSlot::startup), canvas_->TextImage(LogoSlot::shutdown)}) {
        // x and y are in reader pixels relative to the preview, whatever the scale.
        connect(image, &PreviewImage::mouseDown, this, [this](Qt::MouseButton button, int x, int y) {
            emit dragPressed(button == Qt::LeftButton ? DragButton::left : DragButton::other, x, y);
        });
        connect(image, &PreviewImage::mouseMoved, this, &CanvasView::dragMoved);
        connect(image, &PreviewImage::mouseUp, this, &CanvasView::dragReleased);
    }
    UpdateScrollRange();

    CreatePictureLine(turnLeft, turnRight);
    CreateStatusLine(session);

    connect(scroll_, &CanvasScrollArea::zoomWheel, this, &CanvasView::zoomWheel);
    connect(scroll_, &CanvasScrollArea::moveRequested, this, &CanvasView::moveRequested);
    connect(scroll_, &CanvasScrollArea::textMoveRequested, this, &CanvasView::textMoveRequested);
    connect(scroll_, &CanvasScrollArea::menuRequested, this, &CanvasView::menuRequested);
    connect(scroll_, &CanvasScrollArea::viewportResized, this, [this] { emit viewRoomChanged(ViewRoom()); });
}

CanvasView::~CanvasView() {
    // Its worker is stopped before anything it reads goes.
    delete budget_;
}

void CanvasView::CreatePictureLine(QAction* turnLeft, QAction* turnRight) {
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("pictureLine"));
    QHBoxLayout* layout = LineLayout(line);
    // Small buttons for the turns, the best-quality toggle and the fit list;
    // a click leaves the focus on the canvas, Tab reaches the two choices.
    const auto turnButton = [line](const char* name, QAction* turn) {
        auto* button = new QToolButton(line);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setDefaultAction(turn);
        return button;
    };
    layout->addWidget(turnButton("turnLeftButton", turnLeft));
    layout->addWidget(turnButton("turnRightButton", turnRight));
    layout->addSpacing(8);
    bestQuality_ = new QCheckBox(CoreText(kBestQualityText), line);
    bestQuality_->setObjectName(QStringLiteral("bestQualityCheck"));
    bestQuality_->setFocusPolicy(Qt::TabFocus);
    bestQuality_->setToolTip(CoreText(kBestQualityTip));
    // What it shows comes from the slot, set again after the click.
    connect(bestQuality_, &QCheckBox::clicked, this, &CanvasView::bestQualityClicked);
    layout->addWidget(bestQuality_);
    layout->addSpacing(8);
    fitLabel_ = new QLabel(CoreText(FitRow().label), line);
    fitLabel_->setObjectName(QStringLiteral("fitLabel"));
    fitList_ = new QComboBox(line);
    fitList_->setObjectName(QStringLiteral("fitList"));
    fitList_->setFocusPolicy(Qt::TabFocus);
    fitList_->setToolTip(CoreText(FitRow().tip));
    fitLabel_->setToolTip(fitList_->toolTip());
    fitLabel_->setBuddy(fitList_);
    for (const SettingChoice& choice : FitRow().choices) fitList_->addItem(CoreText(choice.title));
    connect(fitList_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < fitList_->count()) {
            emit settingChosen(QString::fromLatin1(FitRow().id), index);
        }
    });
    layout->addWidget(fitLabel_);
    layout->addWidget(fitList_);
    layout->addStretch(1);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(line);
}

void CanvasView::CreateStatusLine(const LogoSession& session) {
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("statusLine"));
    QHBoxLayout* layout = LineLayout(line);
    zoomList_ = new QComboBox(line);
    zoomList_->setObjectName(QStringLiteral("zoomList"));
    zoomList_->setFocusPolicy(Qt::TabFocus);
    zoomList_->setToolTip(CoreText(kZoomTip));
    zoomList_->addItem(FitText({1, 1}));
    for (const ViewScale step : ZoomSteps()) zoomList_->addItem(ScaleText(step));
    zoomList_->setCurrentIndex(zoomList_->findText(QStringLiteral("1:1")));
    connect(zoomList_, &QComboBox::activated, this, &CanvasView::zoomChosen);
    layout->addWidget(zoomList_);
    // Cut rather than widen the canvas side; whole in its tooltip.
    viewNote_ = new ElidedLabel(line);
    viewNote_->setObjectName(QStringLiteral("viewNote"));
    layout->addWidget(viewNote_);
    messageAreaNote_ = new QLabel(CoreText(kMessageAreaCoveredText), line);
    messageAreaNote_->setObjectName(QStringLiteral("messageAreaNote"));
    QPalette notePalette = messageAreaNote_->palette();
    notePalette.setColor(QPalette::WindowText, QColor(220, 0, 0));
    messageAreaNote_->setPalette(notePalette);
    // A narrow window cuts the note rather than the budget line beside it.
    messageAreaNote_->setMinimumWidth(1);
    messageAreaNote_->setToolTip(messageAreaNote_->text());
    messageAreaNote_->hide();
    layout->addWidget(messageAreaNote_);
    connect(canvas_, &PreviewCanvas::messageAreaCoveredChanged, messageAreaNote_, &QLabel::setVisible);
    // Cut at its end in a narrow window, whole in its tooltip.
    fitNote_ = new ElidedLabel(line);
    fitNote_->setObjectName(QStringLiteral("fitNote"));
    fitNote_->hide();
    layout->addWidget(fitNote_);
    layout->addStretch(1);
    budget_ = new BudgetLine(line, session);
    budget_->setObjectName(QStringLiteral("budgetLine"));
    layout->addWidget(budget_);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(line);
}

QSize CanvasView::ViewRoom() const { return scroll_->maximumViewportSize(); }

QList<QWidget*> CanvasView::TabOrder() const { return {scroll_, bestQuality_, fitList_, zoomList_}; }

void CanvasView::Show(const EditorView& view) {
    const bool modelChanged = view.modelIndex != shownModel_;
    shownModel_ = view.modelIndex;
    if (!view.canvasShown) {
        canvas_->hide();
        UpdateScrollRange();
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            canvas_->SlotImage(slot)->hide();
            canvas_->TextImage(slot)->hide();
        }
        canvas_->CheckMessageArea();
        // Without a model there is nothing to account for.
        budget_->clear();
        budget_->setToolTip(QString());
        budgetAskedFor_.reset();
    } else {
        if (modelChanged) {
            canvas_->show();
            canvas_->setScale(view.zoom);
            canvas_->LayOutModel();
            UpdateScrollRange();
        }
        ApplyZoom(view.zoom, view.zoomAnchor);
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            const std::size_t index = SlotIndex(slot);
            if (modelChanged || view.previewRevisions[index] != shownPreviews_[index]) canvas_->PreviewChanged(slot);
            shownPreviews_[index] = view.previewRevisions[index];
            canvas_->PlaceImage(slot);
            canvas_->SlotImage(slot)->setVisible(slot == view.currentSlot);
            if (modelChanged || view.textRevisions[index] != shownTexts_[index]) canvas_->TextChanged(slot);
            shownTexts_[index] = view.textRevisions[index];
            canvas_->PlaceText(slot);
            canvas_->TextImage(slot)->setVisible(slot == view.currentSlot && view.hasText[index]);
        }
        if (budgetAskedFor_ != view.sessionRevision) {
            budgetAskedFor_ = view.sessionRevision;
            budget_->Request();
        }
    }

    const bool choose = view.canChoose;
    bestQuality_->setEnabled(choose);
    fitLabel_->setEnabled(choose);
    fitList_->setEnabled(choose);
    // Half of it on shows as partly ticked.
    bestQuality_->setCheckState(view.bestQuality == BestQuality::on       ? Qt::Checked
                                : view.bestQuality == BestQuality::partly ? Qt::PartiallyChecked
                                                                          : Qt::Unchecked);
    fitList_->setCurrentIndex(static_cast<int>(FitRow().reach.get(view.settings[SlotIndex(view.currentSlot)])));
    const QString fitNote = FitLossNote(view.fitLoss, canvas_->session().Device());
    fitNote_->setText(fitNote);
    fitNote_->setToolTip(fitNote);
    fitNote_->setVisible(!fitNote.isEmpty());
    canvas_->SetShownGrays(view.shownGrays);
    viewNote_->setText(view.viewNote != nullptr ? CoreText(view.viewNote) : QString());
    viewNote_->setToolTip(viewNote_->text());
    ShowZoomChoice(view);
}

void CanvasView::ApplyZoom(ViewScale scale, std::optional<ViewPoint> anchor) {
    const ViewScale from = canvas_->scale();
    if (scale == from) return;
    QScrollBar* horizontal = scroll_->horizontalScrollBar();
    QScrollBar* vertical = scroll_->verticalScrollBar();
    const QPoint centre = scroll_->viewport()->rect().center();
    const ViewPoint scrolled =
        ScrollAfterZoom({horizontal->value(), vertical->value()}, anchor.value_or(ViewPoint{centre.x(), centre.y()}),
                        {canvas_->x(), canvas_->y()}, from, scale);
    canvas_->setScale(scale);
    UpdateScrollRange();
    horizontal->setValue(scrolled.x);
    vertical->setValue(scrolled.y);
}

void CanvasView::UpdateScrollRange() {
    if (canvas_->isHidden()) {
        content_->resize(0, 0);
        return;
    }
    content_->resize(ToExtent(std::int64_t{canvas_->x()} + canvas_->width()),
                     ToExtent(std::int64_t{canvas_->y()} + canvas_->height()));
}

void CanvasView::ShowZoomChoice(const EditorView& view) {
    zoomList_->setItemText(0, FitText(view.fittingScale));
    if (view.zoomFits) {
        zoomList_->setCurrentIndex(0);
        return;
    }
    const auto& steps = ZoomSteps();
    const auto found = std::find(steps.begin(), steps.end(), view.zoom);
    if (found != steps.end()) zoomList_->setCurrentIndex(static_cast<int>(found - steps.begin()) + 1);
}

void CanvasView::FollowMove(int dx, int dy) {
    const std::optional<LogoSlot> slot = canvas_->session().CurrentSlot();
    if (!slot) return;
    const QRect moved = canvas_->SlotImage(*slot)->geometry().translated(canvas_->pos());
    const QSize view = scroll_->viewport()->size();
    QScrollBar* horizontal = scroll_->horizontalScrollBar();
    QScrollBar* vertical = scroll_->verticalScrollBar();
    horizontal->setValue(
        ToScroll(FollowScroll(horizontal->value(), view.width(), moved.left(), moved.right(), dx, kCanvasMargin)));
    vertical->setValue(
        ToScroll(FollowScroll(vertical->value(), view.height(), moved.top(), moved.bottom(), dy, kCanvasMargin)));
}

}  // namespace tavolet
