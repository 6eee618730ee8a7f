#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Render.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <vector>

namespace tavolet {

// Fonts are given in pixels (8 pt on a 96-dpi screen is 11 pixels), so that
// the fixed layout does not depend on the screen's dpi.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);

// A plain panel whose children keep their distance to its bottom edge, or
// stretch with its height, as they were placed at the design height.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent, int designHeight);
    void KeepBottomDistance(QWidget* child);
    void StretchHeight(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Anchor {
        QWidget* child;
        int distance;  // from the child's top (or bottom, when stretching) to the panel's bottom
        bool stretch;
    };
    int designHeight_;
    std::vector<Anchor> anchors_;
};

// The dotted rectangle that marks the edge of the reader's screen.
class DottedShape : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows its own 24-bit bitmap at its top left corner and reports the mouse
// in its own coordinates.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent);

    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }
    Placement placement() const { return {x(), y()}; }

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
    Bitmap bitmap_;
    // A view of bitmap_'s bytes, rebuilt only when they move or change size.
    QImage view_;
};

}  // namespace tavolet
