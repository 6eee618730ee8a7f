#pragma once

#include "imaging/ViewScale.h"
#include "session/LogoSession.h"

#include <QImage>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QFrame;
class QLabel;

namespace tavolet {

class DottedShape;
class PreviewCanvas;

// One slot's preview on the canvas: shows the session's preview of its slot
// at the canvas's scale and reports the mouse in screen pixels relative to
// the preview's top left corner.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    PreviewImage(PreviewCanvas& canvas, LogoSlot slot);

    // The preview in the reader's gray levels, as the session keeps it.
    Bitmap& bitmap();
    const Bitmap& bitmap() const;
    // Its place on the reader's screen, as the session keeps it.
    Placement placement() const;
    LogoSlot slot() const { return slot_; }

signals:
    void mouseDown(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint ReaderOffset(const QPointF& local) const;

    PreviewCanvas& canvas_;
    LogoSlot slot_;
    // The magnified part being painted, kept for the next paint.
    std::vector<std::uint8_t> blocks_;
};

// The reader's screen in the window: owns the mapping between reader pixels
// and view pixels and draws, bottom to top, the screen's outline, the
// startup preview, the message caption, the shutdown preview and the message
// area's frame. Magnified, each reader pixel is an exact N × N block; reduced,
// each view pixel is the area average of the reader pixels it covers.
// Everything it shows comes from the session; it keeps only the view.
class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    PreviewCanvas(QWidget* parent, LogoSession& session);

    DottedShape* Shape2 = nullptr;
    PreviewImage* ImgStartup = nullptr;
    QLabel* MCaption = nullptr;
    PreviewImage* ImgShutdown = nullptr;
    QFrame* MPlace = nullptr;

    PreviewImage* SlotImage(LogoSlot slot) const { return slot == LogoSlot::startup ? ImgStartup : ImgShutdown; }
    LogoSession& session() const { return session_; }

    ViewScale scale() const { return scale_; }
    // Changes the scale and lays the canvas out again.
    void setScale(ViewScale scale);

    // Reader pixels to canvas pixels and back (rounding toward minus infinity).
    QPoint ToView(Placement reader) const;
    Placement ToReader(QPoint view) const;

    // Lays out the outline and message marks for the session's model.
    void LayOutModel();
    // Puts a slot's preview where the session has it, at the scale.
    void PlaceImage(LogoSlot slot);
    // The slot's preview pixels changed: drops what was made from them.
    void PreviewChanged(LogoSlot slot);
    // The message area's marks turn red while the current slot's picture
    // covers the area (LogoSession::CoversMessageArea). Checked again at
    // each layout, placing and preview change.
    void CheckMessageArea();
    bool MessageAreaCovered() const { return messageAreaCovered_; }

signals:
    void messageAreaCoveredChanged(bool covered);

public:
    // The preview reduced to the scale, made again only after a change.
    const QImage& ReducedView(LogoSlot slot);

private:
    LogoSession& session_;
    ViewScale scale_;
    struct Reduced {
        QImage image;
        bool valid = false;
    };
    std::array<Reduced, kSlotCount> reduced_;
    ReduceScratch scratch_;
    bool messageAreaCovered_ = false;
};

}  // namespace tavolet

namespace tavolet {

// The scroll area around the canvas, with two thin lines between the view
// and its horizontal scroll bar (the area keeps its place in the window's
// fixed layout): the picture line right under the view, then the status
// line. Ctrl+wheel asks for a zoom step instead of scrolling. It is the
// canvas for the keyboard: a click on the canvas or the Tab key gives it the
// focus, a frame around the view shows it, and the arrow keys ask for a move
// of the picture instead of scrolling.
class CanvasScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit CanvasScrollArea(QWidget* parent);
    QWidget* pictureLine() const { return pictureLine_; }
    QWidget* statusLine() const { return statusLine_; }
    // The frame shown around the view while the area has the focus.
    QWidget* focusMark() const { return focusMark_; }

    // Reader pixels per arrow key press, and with Shift held.
    static constexpr int kArrowStep = 1;
    static constexpr int kShiftArrowStep = 10;

signals:
    // steps > 0 zooms in; `at` is in viewport coordinates.
    void zoomWheel(int steps, QPoint at);
    void viewportResized();
    // An arrow key: move the picture by (dx, dy) reader pixels.
    void moveRequested(int dx, int dy);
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
    void PlaceStatusLine();
    QWidget* pictureLine_;
    QWidget* statusLine_;
    QWidget* focusMark_;
};

}  // namespace tavolet
