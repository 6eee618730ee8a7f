#include "app/CalibrateDialog.h"

#include "app/Texts.h"
#include "translations/Translations.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavolet {

namespace {

constexpr qreal kHandle = 6;

}  // namespace

PhotoOutline::PhotoOutline(const PhotoCalibration& calibration, QWidget* parent)
    : QWidget(parent), calibration_(calibration) {
    const Bitmap& photo = calibration.Photo();
    image_ = QImage(photo.data(), photo.width(), photo.height(), static_cast<qsizetype>(photo.rowBytes()),
                    QImage::Format_BGR888)
                 .copy();
    setMinimumSize(240, 180);
}

QRectF PhotoOutline::PhotoRect() const {
    if (image_.isNull()) return {};
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {(width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

QPointF PhotoOutline::ToView(PlanePoint photo) const {
    const QRectF rect = PhotoRect();
    const qreal scale = image_.width() > 0 ? rect.width() / image_.width() : 1;
    return {rect.x() + photo.x * scale, rect.y() + photo.y * scale};
}

PlanePoint PhotoOutline::ToPhoto(QPointF view) const {
    const QRectF rect = PhotoRect();
    const qreal scale = rect.width() > 0 ? image_.width() / rect.width() : 1;
    return {(view.x() - rect.x()) * scale, (view.y() - rect.y()) * scale};
}

QPointF PhotoOutline::CornerInView(int index) const {
    const auto& corners = calibration_.Corners();
    if (!corners || index < 0 || index >= 4) return {};
    return ToView((*corners)[static_cast<std::size_t>(index)]);
}

void PhotoOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PhotoRect(), image_);
    if (!calibration_.Corners()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF outline;
    for (int i = 0; i < 4; ++i) outline << (i == dragged_ ? dragAt_ : CornerInView(i));
    painter.setPen(QPen(QColor(230, 30, 30), 2));
    painter.drawPolygon(outline);
    painter.setBrush(QColor(255, 255, 255, 200));
    for (const QPointF& corner : outline) painter.drawEllipse(corner, kHandle, kHandle);
}

void PhotoOutline::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < 4 && calibration_.Corners(); ++i) {
        const QPointF away = event->position() - CornerInView(i);
        if (std::hypot(away.x(), away.y()) <= 2 * kHandle) {
            dragged_ = i;
            dragAt_ = event->position();
            return;
        }
    }
}

void PhotoOutline::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_ < 0) return;
    dragAt_ = event->position();
    update();
}

void PhotoOutline::mouseReleaseEvent(QMouseEvent* event) {
    if (dragged_ < 0) return;
    const int index = dragged_;
    dragged_ = -1;
    emit cornerMoved(index, ToPhoto(event->position()));
    update();
}

void GrayCurvePlot::Show(std::vector<double> measured, std::vector<double> ideal, std::vector<int> hard) {
    measured_ = std::move(measured);
    ideal_ = std::move(ideal);
    hard_ = std::move(hard);
    update();
}

void GrayCurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    painter.fillRect(area, Qt::white);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(area);
    const auto point = [&area](std::size_t level, std::size_t levels, double lightness) {
        const qreal x = levels > 1
                            ? area.left() + area.width() * static_cast<qreal>(level) / static_cast<qreal>(levels - 1)
                            : area.left();
        return QPointF(x, area.bottom() - area.height() * std::clamp(lightness, 0.0, 100.0) / 100);
    };
    const auto curve = [&](const std::vector<double>& values, const QPen& pen) {
        QPolygonF line;
        for (std::size_t i = 0; i < values.size(); ++i) line << point(i, values.size(), values[i]);
        painter.setPen(pen);
        painter.drawPolyline(line);
    };
    curve(ideal_, QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    curve(measured_, QPen(QColor(20, 80, 200), 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 0, 0));
    for (const int level : hard_) {
        if (level >= 0 && static_cast<std::size_t>(level) < measured_.size()) {
            painter.drawEllipse(
                point(static_cast<std::size_t>(level), measured_.size(), measured_[static_cast<std::size_t>(level)]), 3,
                3);
        }
    }
}

CalibrateDialog::CalibrateDialog(PhotoCalibration calibration, QWidget* parent)
    : QDialog(parent), calibration_(std::move(calibration)) {
    setObjectName(QStringLiteral("calibrateDialog"));
    setWindowTitle(CoreText(kCalibrateTitle));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outline_ = new PhotoOutline(calibration_, this);
    outline_->setObjectName(QStringLiteral("photoOutline"));
    row->addWidget(outline_, 3);
    plot_ = new GrayCurvePlot(this);
    plot_->setObjectName(QStringLiteral("grayCurve"));
    row->addWidget(plot_, 2);
    layout->addLayout(row, 1);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("calibrateNote"));
    note_->setWordWrap(true);
    layout->addWidget(note_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    connect(outline_, &PhotoOutline::cornerMoved, this, [this](int index, PlanePoint at) {
        calibration_.MoveCorner(index, at);
        ShowMeasurement();
    });
    ShowMeasurement();
}

void CalibrateDialog::ShowMeasurement() {
    const bool measured = calibration_.Measurement().ok();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(measured);
    plot_->Show(calibration_.MeasuredLightness(), calibration_.IdealLightness(), calibration_.HardToTellApart());
    if (!measured) {
        note_->setText(CoreText(kCalibrateNotMeasured));
    } else {
        QStringList levels;
        for (const int level : calibration_.HardToTellApart()) levels << QString::number(level);
        note_->setText(levels.isEmpty() ? CoreText(kCalibrateAllApart)
                                        : CoreText(kCalibrateHardLevels).arg(levels.join(QStringLiteral(", "))));
    }
    outline_->update();
}

}  // namespace tavolet
