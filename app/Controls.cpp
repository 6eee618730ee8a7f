#include "app/Controls.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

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

Panel::Panel(QWidget* parent, int designHeight) : QWidget(parent), designHeight_(designHeight) {}

void Panel::KeepBottomDistance(QWidget* child) { anchors_.push_back({child, designHeight_ - child->y(), false}); }

void Panel::StretchHeight(QWidget* child) {
    anchors_.push_back({child, designHeight_ - (child->y() + child->height()), true});
}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Anchor& anchor : anchors_) {
        QRect place = anchor.child->geometry();
        if (anchor.stretch) {
            place.setHeight(std::max(0, height() - anchor.distance - place.y()));
        } else {
            place.moveTop(height() - anchor.distance);
        }
        anchor.child->setGeometry(place);
    }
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

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) { setCursor(Qt::SizeAllCursor); }

void PreviewImage::paintEvent(QPaintEvent* event) {
    if (bitmap_.empty()) return;
    if (view_.constBits() != bitmap_.data() || view_.width() != bitmap_.width() || view_.height() != bitmap_.height()) {
        // Blue, green, red in memory is Qt's BGR888; the QImage does not own
        // the bytes, so nothing is copied per paint.
        const Bitmap& pixels = bitmap_;
        view_ = QImage(pixels.data(), pixels.width(), pixels.height(), static_cast<qsizetype>(pixels.rowBytes()),
                       QImage::Format_BGR888);
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, view_);
}

namespace {

int Floor(qreal value) { return static_cast<int>(std::floor(value)); }

}  // namespace

void PreviewImage::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), Floor(event->position().x()), Floor(event->position().y()));
}

void PreviewImage::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(Floor(event->position().x()), Floor(event->position().y()));
}

void PreviewImage::mouseReleaseEvent(QMouseEvent*) { emit mouseUp(); }

}  // namespace tavolet
