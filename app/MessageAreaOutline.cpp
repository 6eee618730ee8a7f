#include "app/MessageAreaOutline.h"

#include "app/Texts.h"
#include "translations/Translations.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavolet {

namespace {

constexpr int kMargin = 6;
constexpr QSize kOutlineSize(150, 200);

}  // namespace

MessageAreaOutline::MessageAreaOutline(QWidget* parent) : QWidget(parent) {
    setToolTip(CoreText(kMessageAreaOutlineTip));
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMinimumSize(kOutlineSize.width(), kOutlineSize.height() * 3 / 4);
    setMaximumWidth(kOutlineSize.width());
}

QSize MessageAreaOutline::sizeHint() const { return kOutlineSize; }

void MessageAreaOutline::Show(const std::optional<std::array<std::int32_t, 2>>& screen,
                              const std::optional<ScreenArea>& area) {
    if (screen == screen_ && area == area_) return;
    screen_ = screen;
    area_ = area;
    update();
}

std::optional<MessageAreaOutline::Placement> MessageAreaOutline::Place() const {
    if (!screen_) return std::nullopt;
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double width = (*screen_)[0];
    const double height = (*screen_)[1];
    const double scale = std::min(room.width() / width, room.height() / height);
    if (!(scale > 0)) return std::nullopt;
    const QSizeF size(width * scale, height * scale);
    const QPointF corner(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
    return Placement{QRectF(corner, size), scale};
}

std::optional<QPointF> MessageAreaOutline::WidgetPointOf(double x, double y) const {
    const std::optional<Placement> place = Place();
    if (!place) return std::nullopt;
    return place->screen.topLeft() + QPointF(x * place->scale, y * place->scale);
}

std::optional<QPoint> MessageAreaOutline::ScreenPixelAt(QPointF point) const {
    const std::optional<Placement> place = Place();
    if (!place) return std::nullopt;
    const QPointF onScreen = (point - place->screen.topLeft()) / place->scale;
    // Far outside the int range the clamp would overflow first.
    const auto pixel = [](double value, std::int32_t size) {
        return static_cast<int>(std::clamp(std::floor(value), 0.0, double(size - 1)));
    };
    return QPoint(pixel(onScreen.x(), (*screen_)[0]), pixel(onScreen.y(), (*screen_)[1]));
}

void MessageAreaOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const std::optional<Placement> place = Place();
    if (!place) {
        // No screen yet: an upright one, dashed, where it will be.
        const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const double width = std::min(room.width(), room.height() * 3 / 4);
        const double height = width * 4 / 3;
        painter.setPen(QPen(palette().placeholderText().color(), 1, Qt::DashLine));
        painter.drawRect(
            QRectF(room.x() + (room.width() - width) / 2, room.y() + (room.height() - height) / 2, width, height)
                .adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    painter.fillRect(place->screen, Qt::white);
    painter.setPen(QPen(palette().text().color(), 1));
    painter.drawRect(place->screen.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString size = QStringLiteral("%1 × %2").arg((*screen_)[0]).arg((*screen_)[1]);
    if (fontMetrics().horizontalAdvance(size) + 4 < place->screen.width()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(place->screen, Qt::AlignCenter, size);
    }
    if (!area_ || area_->width <= 0 || area_->height <= 0) return;
    // Drawn where it lies, even partly off the screen: the fields say so.
    const QRectF area(place->screen.topLeft() + QPointF(area_->left * place->scale, area_->top * place->scale),
                      QSizeF(std::max(1.0, area_->width * place->scale), std::max(1.0, area_->height * place->scale)));
    painter.setClipRect(place->screen);
    QColor fill = palette().highlight().color();
    fill.setAlpha(90);
    painter.fillRect(area, fill);
    painter.setPen(QPen(palette().highlight().color(), 1));
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

void MessageAreaOutline::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragStart_ = ScreenPixelAt(event->position());
}

void MessageAreaOutline::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_ || !(event->buttons() & Qt::LeftButton)) return;
    const std::optional<QPoint> at = ScreenPixelAt(event->position());
    if (!at || !screen_) return;
    const ScreenArea area =
        AreaBetween(dragStart_->x(), dragStart_->y(), at->x(), at->y(), (*screen_)[0], (*screen_)[1]);
    emit areaDrawn(area.left, area.top, area.width, area.height);
}

void MessageAreaOutline::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragStart_.reset();
}

}  // namespace tavolet
