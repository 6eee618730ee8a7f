#pragma once

#include "imaging/Fit.h"
#include "imaging/ViewScale.h"
#include "session/LogoEditor.h"

#include <QPoint>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

namespace tavolet {

class BudgetLine;
class PreviewCanvas;

// The scroll area around the canvas. Ctrl+wheel asks for a zoom step
// instead of scrolling. It is the canvas for the keyboard: a click on the
// canvas or the Tab key gives it the focus, a frame around the view shows it,
// and the arrow keys ask for a move of the picture instead of scrolling.
class CanvasScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit CanvasScrollArea(QWidget* parent);

    // Reader pixels per arrow key press, and with Shift held.
    static constexpr int kArrowStep = 1;
    static constexpr int kShiftArrowStep = 10;

signals:
    // steps > 0 zooms in; `at` is in viewport coordinates.
    void zoomWheel(int steps, QPoint at);
    void viewportResized();
    // An arrow key: move the picture by (dx, dy) reader pixels.
    void moveRequested(int dx, int dy);
    // Alt with an arrow key: move the text layer.
    void textMoveRequested(int dx, int dy);
    // The context menu asked for, on the canvas or beside it (screen coordinates).
    void menuRequested(QPoint global);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame shown over the view while the area has the focus.
    QWidget* focusMark_;
};

// The reader's screen as the user works on it: the scrolled canvas, the
// picture line under it (turns, best quality, fit) and the status line (zoom,
// the view of the levels, the message-area note, the note on what the width fit cuts, the budget).
// It shows an EditorView and reports what the user does; it owns the mapping
// of the zoom onto the scroll bars.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    // The turn buttons show `turnLeft` and `turnRight`.
    CanvasView(const LogoSession& session, QAction* turnLeft, QAction* turnRight, QWidget* parent);
    ~CanvasView() override;

    // A zoom change keeps the reader pixel under the view's zoom anchor
    // where it is; without one, the view's centre stays.
    void Show(const EditorView& view);
    // After an arrow-key move: the edge of the picture that leads stays in view.
    void FollowMove(int dx, int dy);
    // The room the canvas has, margins included, in view pixels.
    QSize ViewRoom() const;
    // The controls of the picture and status lines, in Tab order.
    QList<QWidget*> TabOrder() const;

signals:
    void viewRoomChanged(QSize room);
    // Index 0 of the zoom list is the whole screen, index i the step i - 1.
    void zoomChosen(int index);
    void zoomWheel(int steps, QPoint at);
    void moveRequested(int dx, int dy);
    void textMoveRequested(int dx, int dy);
    void dragPressed(DragButton button, int x, int y);
    void dragMoved(int x, int y);
    void dragReleased();
    void bestQualityClicked();
    // A choice of a row of the slot settings table (the fit list's).
    void settingChosen(const QString& id, double value);
    void menuRequested(QPoint global);

private:
    void CreatePictureLine(QAction* turnLeft, QAction* turnRight);
    void CreateStatusLine(const LogoSession& session);
    void ApplyZoom(ViewScale scale, std::optional<ViewPoint> anchor);
    void UpdateScrollRange();
    void ShowZoomChoice(const EditorView& view);

    CanvasScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    PreviewCanvas* canvas_ = nullptr;
    QCheckBox* bestQuality_ = nullptr;
    QLabel* fitLabel_ = nullptr;
    QComboBox* fitList_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QLabel* messageAreaNote_ = nullptr;
    QLabel* fitNote_ = nullptr;   // what the width fit costs the picture
    QLabel* viewNote_ = nullptr;  // which view of the levels is shown
    BudgetLine* budget_ = nullptr;
    // What is on screen: the model laid out, each slot's preview pixels and
    // the state the budget line was asked for.
    std::size_t shownModel_ = 0;
    std::array<std::uint64_t, kSlotCount> shownPreviews_{};
    std::array<std::uint64_t, kSlotCount> shownTexts_{};
    std::optional<std::uint64_t> budgetAskedFor_;
};

}  // namespace tavolet
