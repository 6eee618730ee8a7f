#pragma once

#include <QFont>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace tavolet {

// Fonts are given in pixels (8 pt on a 96-dpi screen is 11 pixels), so that
// the canvas's marks and the column do not depend on the screen's dpi.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);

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

// A label that stays on one line: a text wider than the label is cut at its
// end with "…" (text() keeps it whole). It asks for the whole text's width
// and takes as little as `leastCharacters` characters.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent, int leastCharacters = 1);

    QSize minimumSizeHint() const override;
    // The text as painted at the label's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextRect() const;

    int leastCharacters_;
};

// The dotted rectangle that marks the edge of the reader's screen.
class DottedShape : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label named `name` for plain text that wraps and can be selected to copy.
QLabel* TextLabel(QWidget* parent, const char* name, const QString& text = {});

}  // namespace tavolet
