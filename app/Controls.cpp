#include "app/Controls.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace tavolet {

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
    // Where the old bitmap font is missing, fontconfig would pick its default
    // (often a much wider face); Windows itself stands Arial-like Microsoft
    // Sans Serif in for it, and "Arial" finds the metric-compatible face here.
    QString chosen = family;
    if (family == QLatin1String("MS Sans Serif") && !QFontDatabase::hasFamily(family)) {
        chosen = QStringLiteral("Arial");
    }
    QFont font(chosen);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

void SpeedButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (hasFocus()) PaintFocusMark(*this, rect());
}

void PaintFocusMark(QWidget& widget, const QRect& area) {
    if (area.width() < 4 || area.height() < 4) return;
    QPainter painter(&widget);
    QPen pen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of 2 centred on the rectangle's edge one pixel in.
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
}

ElidedLabel::ElidedLabel(QWidget* parent, int leastCharacters) : QLabel(parent), leastCharacters_(leastCharacters) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize whole = sizeHint();
    const int around = width() - TextRect().width();
    const int least = fontMetrics().averageCharWidth() * leastCharacters_ +
                      fontMetrics().horizontalAdvance(QStringLiteral("…")) + around;
    return {std::min(least, whole.width()), whole.height()};
}

QRect ElidedLabel::TextRect() const {
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString ElidedLabel::ShownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, TextRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void DottedShape::paintEvent(QPaintEvent* event) {
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    QPen pen(QColor(192, 192, 192));  // silver
    pen.setStyle(Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace tavolet
