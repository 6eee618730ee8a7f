#pragma once

#include <QFont>
#include <QToolButton>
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

// A flat speed button that the Tab key reaches (a click leaves the focus
// where it was) and that shows a clear frame while it has the focus: the
// flat look alone gives no sign of it.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints the keyboard focus mark around the inside of `area`: two pixels in
// the highlight colour of `widget`'s palette.
void PaintFocusMark(QWidget& widget, const QRect& area);

// The dotted rectangle that marks the edge of the reader's screen.
class DottedShape : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavolet
