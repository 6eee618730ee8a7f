#pragma once

#include "session/ModelEditor.h"

#include <QWidget>

#include <array>
#include <optional>

namespace tavolet {

// The reader's screen as a small outline, scaled to fit, with the message
// area on it; dragging across the outline draws the area anew.
class MessageAreaOutline : public QWidget {
    Q_OBJECT
public:
    explicit MessageAreaOutline(QWidget* parent = nullptr);

    // The screen (none: nothing to draw on yet) and the area on it.
    void Show(const std::optional<std::array<std::int32_t, 2>>& screen, const std::optional<ScreenArea>& area);
    // Where screen pixel (x, y) lies in the widget; none without a screen.
    std::optional<QPointF> WidgetPointOf(double x, double y) const;
    QSize sizeHint() const override;

signals:
    // The area a drag covers, in screen pixels, as the drag goes on.
    void areaDrawn(int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The screen's rectangle in the widget and widget pixels per screen pixel.
    struct Placement {
        QRectF screen;
        double scale = 0;
    };
    std::optional<Placement> Place() const;
    // The screen pixel under a widget point, off the screen kept at its edge.
    std::optional<QPoint> ScreenPixelAt(QPointF point) const;

    std::optional<std::array<std::int32_t, 2>> screen_;
    std::optional<ScreenArea> area_;
    std::optional<QPoint> dragStart_;
};

}  // namespace tavolet
