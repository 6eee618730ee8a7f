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

// What a PreviewImage shows of its slot: the picture, or the text layer over it.
enum class PreviewLayer { picture, text };

// One slot's preview (or its text layer) on the canvas: shows the session's
// pixels of its slot at the canvas's scale and reports the mouse in screen
// pixels relative to the slot's picture's top left corner, for both layers.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    PreviewImage(PreviewCanvas& canvas, LogoSlot slot, PreviewLayer layer = PreviewLayer::picture);

    // The preview in the reader's gray levels, as the session keeps it.
    const Bitmap& bitmap() const;
    // Its place on the reader's screen, as the session keeps it.
    Placement placement() const;
    LogoSlot slot() const { return slot_; }
    PreviewLayer layer() const { return layer_; }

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
    PreviewLayer layer_;
    // The magnified part being painted, kept for the next paint.
    std::vector<std::uint8_t> blocks_;
};

// The reader's screen in the window: owns the mapping between reader pixels
// and view pixels and draws, bottom to top, the startup preview, the message
// caption, the shutdown preview and the message area's frame, with the
// screen's dotted outline one pixel outside. Magnified, each reader pixel is an exact N × N block; reduced,
// each view pixel is the area average of the reader pixels it covers.
// Everything it shows comes from the session; it keeps only the view.
class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    // `parent` also holds the screen's outline, which lies just outside the
    // canvas so that it shows over a white picture without hiding any of it.
    PreviewCanvas(QWidget* parent, const LogoSession& session);

    PreviewImage* SlotImage(LogoSlot slot) const { return slot == LogoSlot::startup ? startup_ : shutdown_; }
    // The slot's text layer, above its picture.
    PreviewImage* TextImage(LogoSlot slot) const { return textImages_[SlotIndex(slot)]; }
    const LogoSession& session() const { return session_; }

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
    // The same for the slot's text layer: placed again and redrawn.
    void TextChanged(LogoSlot slot);
    void PlaceText(LogoSlot slot);
    // The message area's marks turn red while the current slot's picture
    // covers the area (LogoSession::CoversMessageArea). Checked again at
    // each layout, placing and preview change.
    void CheckMessageArea();
    bool MessageAreaCovered() const { return messageAreaCovered_; }

    // The gray shown for each gray the previews hold (EditorView::shownGrays);
    // empty: as held.
    void SetShownGrays(std::vector<std::uint8_t> grays);
    // A slot's preview (or text layer) in the grays shown, made again only
    // after a change.
    const Bitmap& Shown(LogoSlot slot, PreviewLayer layer = PreviewLayer::picture);

    // The preview reduced to the scale, made again only after a change.
    const QImage& ReducedView(LogoSlot slot, PreviewLayer layer = PreviewLayer::picture);

signals:
    void messageAreaCoveredChanged(bool covered);

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceOutline();

    const LogoSession& session_;
    // Bottom to top: the startup preview, the message caption, the shutdown
    // preview and the message area's frame; the outline is the parent's.
    DottedShape* outline_ = nullptr;
    PreviewImage* startup_ = nullptr;
    QLabel* caption_ = nullptr;
    PreviewImage* shutdown_ = nullptr;
    QFrame* messageFrame_ = nullptr;
    std::array<PreviewImage*, kSlotCount> textImages_{};
    ViewScale scale_;
    struct Reduced {
        QImage image;
        bool valid = false;
    };
    std::array<Reduced, kSlotCount> reduced_;
    std::array<Reduced, kSlotCount> reducedText_;
    ReduceScratch scratch_;
    std::vector<std::uint8_t> shownGrays_;
    struct Mapped {
        Bitmap bitmap;
        bool valid = false;
    };
    std::array<Mapped, kSlotCount> mapped_;
    std::array<Mapped, kSlotCount> mappedText_;
    bool messageAreaCovered_ = false;
};

}  // namespace tavolet
