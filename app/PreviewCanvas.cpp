#include "app/PreviewCanvas.h"

#include "app/Controls.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavolet {

namespace {

int ToExtent(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX)); }

int Floor(qreal value) { return static_cast<int>(std::floor(value)); }

}  // namespace

PreviewImage::PreviewImage(PreviewCanvas& canvas, LogoSlot slot, PreviewLayer layer)
    : QWidget(&canvas), canvas_(canvas), slot_(slot), layer_(layer) {
    setCursor(Qt::SizeAllCursor);
}

const Bitmap& PreviewImage::bitmap() const {
    return layer_ == PreviewLayer::text ? canvas_.session().Slot(slot_).textPreview
                                        : canvas_.session().Slot(slot_).preview;
}

Placement PreviewImage::placement() const {
    return layer_ == PreviewLayer::text ? canvas_.session().Slot(slot_).textPlace : canvas_.session().Slot(slot_).place;
}

void PreviewImage::paintEvent(QPaintEvent* event) {
    const Bitmap& pixels = canvas_.Shown(slot_, layer_);
    if (pixels.empty()) return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const ViewScale scale = canvas_.scale();
    if (scale.Reduces()) {
        painter.drawImage(0, 0, canvas_.ReducedView(slot_, layer_));
        return;
    }
    if (!scale.Magnifies()) {
        // Blue, green, red in memory is Qt's BGR888; the QImage does not own
        // the bytes, so nothing is copied per paint.
        const QImage view(pixels.data(), pixels.width(), pixels.height(), static_cast<qsizetype>(pixels.rowBytes()),
                          QImage::Format_BGR888);
        painter.drawImage(0, 0, view);
        return;
    }
    // Magnified: only the part being painted is made, N × N blocks of gray.
    const QRect part = event->rect() & QRect(0, 0, pixels.width() * scale.num, pixels.height() * scale.num);
    if (part.isEmpty()) return;
    const std::size_t stride = static_cast<std::size_t>(part.width() + 3) & ~std::size_t{3};
    const std::size_t bytes = stride * static_cast<std::size_t>(part.height());
    if (blocks_.size() < bytes) blocks_.resize(bytes);
    MagnifyGray(pixels, scale.num, part.x(), part.y(), part.width(), part.height(), blocks_.data(), stride);
    const QImage blocks(blocks_.data(), part.width(), part.height(), static_cast<qsizetype>(stride),
                        QImage::Format_Grayscale8);
    painter.drawImage(part.topLeft(), blocks);
}

QPoint PreviewImage::ReaderOffset(const QPointF& local) const {
    // Where the pointer is on the reader's screen, relative to the preview.
    const QPoint view(Floor(local.x()) + x(), Floor(local.y()) + y());
    const Placement reader = canvas_.ToReader(view);
    // The session tells the layers apart by where the press lands.
    const Placement place = canvas_.session().Slot(slot_).place;
    return {ToCoordinate(std::int64_t{reader.left} - place.left), ToCoordinate(std::int64_t{reader.top} - place.top)};
}

void PreviewImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = ReaderOffset(event->position());
    emit mouseDown(event->button(), at.x(), at.y());
}

void PreviewImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = ReaderOffset(event->position());
    emit mouseMoved(at.x(), at.y());
}

void PreviewImage::mouseReleaseEvent(QMouseEvent*) { emit mouseUp(); }

PreviewCanvas::PreviewCanvas(QWidget* parent, const LogoSession& session) : QWidget(parent), session_(session) {
    outline_ = new DottedShape(parent);
    outline_->setObjectName(QStringLiteral("screenOutline"));
    // Over the pictures, so that it shows on white; the drag goes through it.
    outline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline_->hide();
    startup_ = new PreviewImage(*this, LogoSlot::startup);
    startup_->setObjectName(QStringLiteral("startupPreview"));
    startup_->hide();
    caption_ = new QLabel(CoreText(kMessageAreaCaption), this);
    caption_->setObjectName(QStringLiteral("messageCaption"));
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setFont(PixelFont(QStringLiteral("Arial"), 11));
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    caption_->setPalette(captionPalette);
    caption_->setAutoFillBackground(false);
    // The marks lie over the pictures but must not catch the drag.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shutdown_ = new PreviewImage(*this, LogoSlot::shutdown);
    shutdown_->setObjectName(QStringLiteral("shutdownPreview"));
    shutdown_->hide();
    messageFrame_ = new QFrame(this);
    messageFrame_->setObjectName(QStringLiteral("messageFrame"));
    messageFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    messageFrame_->setLineWidth(1);
    messageFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text lies over the picture and the message marks.
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        auto* text = new PreviewImage(*this, slot, PreviewLayer::text);
        text->setObjectName(slot == LogoSlot::startup ? QStringLiteral("startupText") : QStringLiteral("shutdownText"));
        text->hide();
        textImages_[SlotIndex(slot)] = text;
    }
    PlaceImage(LogoSlot::startup);
    PlaceImage(LogoSlot::shutdown);
}

QPoint PreviewCanvas::ToView(Placement reader) const {
    return {ToCoordinate(tavolet::ToView(reader.left, scale_)), ToCoordinate(tavolet::ToView(reader.top, scale_))};
}

Placement PreviewCanvas::ToReader(QPoint view) const {
    return {ToCoordinate(tavolet::ToReader(view.x(), scale_)), ToCoordinate(tavolet::ToReader(view.y(), scale_))};
}

void PreviewCanvas::setScale(ViewScale scale) {
    if (scale == scale_) return;
    scale_ = scale;
    for (Reduced& reduced : reduced_) reduced.valid = false;
    for (Reduced& reduced : reducedText_) reduced.valid = false;
    LayOutModel();
    PlaceImage(LogoSlot::startup);
    PlaceImage(LogoSlot::shutdown);
    PlaceText(LogoSlot::startup);
    PlaceText(LogoSlot::shutdown);
    update();
}

void PreviewCanvas::LayOutModel() {
    const DeviceInfo* device = session_.Device();
    CheckMessageArea();
    if (!device) return;
    constexpr int kMargin = 5;
    const std::int64_t width = tavolet::ToView(device->width, scale_);
    const std::int64_t height = tavolet::ToView(device->height, scale_);
    resize(ToExtent(width + kMargin), ToExtent(height + kMargin));
    PlaceOutline();
    if (device->messageWidth == 0 || device->messageHeight == 0) {
        messageFrame_->hide();
        caption_->hide();
        return;
    }
    const std::int64_t left = tavolet::ToView(device->messageLeft, scale_);
    const std::int64_t top = tavolet::ToView(device->messageTop, scale_);
    const std::int64_t areaWidth = tavolet::ToView(device->messageWidth, scale_);
    const std::int64_t areaHeight = tavolet::ToView(device->messageHeight, scale_);
    messageFrame_->setGeometry(ToCoordinate(left), ToCoordinate(top), ToExtent(areaWidth), ToExtent(areaHeight));
    messageFrame_->show();
    // (height - 12) / 2 truncates toward zero, as C++ division does.
    caption_->setGeometry(ToCoordinate(left + 2), ToCoordinate(top + (areaHeight - 12) / 2), ToExtent(areaWidth - 4),
                          13);
    // Where the area is too small for its caption, the frame says enough.
    const int textWidth = caption_->fontMetrics().horizontalAdvance(caption_->text());
    caption_->setVisible(areaHeight >= 13 && areaWidth - 4 >= textWidth);
}

void PreviewCanvas::PlaceOutline() {
    const DeviceInfo* device = session_.Device();
    if (!device) return;
    const std::int64_t width = tavolet::ToView(device->width, scale_);
    const std::int64_t height = tavolet::ToView(device->height, scale_);
    outline_->setGeometry(x() - 1, y() - 1, ToExtent(width + 2), ToExtent(height + 2));
    outline_->raise();
}

void PreviewCanvas::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceOutline();
}

void PreviewCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    outline_->show();
    PlaceOutline();
}

void PreviewCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    outline_->hide();
}

void PreviewCanvas::PlaceImage(LogoSlot slot) {
    const Extent extent = session_.Slot(slot).PreviewExtent();
    const QPoint place = ToView(session_.Slot(slot).place);
    SlotImage(slot)->setGeometry(place.x(), place.y(), ToExtent(tavolet::ToView(extent.width, scale_)),
                                 ToExtent(tavolet::ToView(extent.height, scale_)));
    CheckMessageArea();
}

void PreviewCanvas::PlaceText(LogoSlot slot) {
    const Bitmap& box = session_.Slot(slot).textPreview;
    const QPoint place = ToView(session_.Slot(slot).textPlace);
    TextImage(slot)->setGeometry(place.x(), place.y(), ToExtent(tavolet::ToView(box.width(), scale_)),
                                 ToExtent(tavolet::ToView(box.height(), scale_)));
}

void PreviewCanvas::TextChanged(LogoSlot slot) {
    reducedText_[SlotIndex(slot)].valid = false;
    mappedText_[SlotIndex(slot)].valid = false;
    PlaceText(slot);
    TextImage(slot)->update();
    CheckMessageArea();
}

void PreviewCanvas::PreviewChanged(LogoSlot slot) {
    reduced_[SlotIndex(slot)].valid = false;
    mapped_[SlotIndex(slot)].valid = false;
    SlotImage(slot)->update();
    CheckMessageArea();
}

void PreviewCanvas::CheckMessageArea() {
    const std::optional<LogoSlot> current = session_.CurrentSlot();
    const bool covered = current && session_.CoversMessageArea(*current);
    if (covered == messageAreaCovered_) return;
    messageAreaCovered_ = covered;
    const QColor red(220, 0, 0);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, covered ? red : QColor(128, 128, 128));
    caption_->setPalette(captionPalette);
    // A plain box takes its colour from the palette; the lowered box is the
    // style's own.
    QPalette framePalette = messageFrame_->palette();
    framePalette.setColor(QPalette::WindowText, red);
    messageFrame_->setPalette(framePalette);
    messageFrame_->setFrameStyle(covered ? (QFrame::Box | QFrame::Plain) : (QFrame::Panel | QFrame::Sunken));
    messageFrame_->setLineWidth(covered ? 2 : 1);
    emit messageAreaCoveredChanged(covered);
}

void PreviewCanvas::SetShownGrays(std::vector<std::uint8_t> grays) {
    if (grays == shownGrays_) return;
    shownGrays_ = std::move(grays);
    for (auto* cache : {&reduced_, &reducedText_}) {
        for (Reduced& reduced : *cache) reduced.valid = false;
    }
    for (auto* cache : {&mapped_, &mappedText_}) {
        for (Mapped& mapped : *cache) mapped.valid = false;
    }
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        SlotImage(slot)->update();
        TextImage(slot)->update();
    }
}

const Bitmap& PreviewCanvas::Shown(LogoSlot slot, PreviewLayer layer) {
    const bool text = layer == PreviewLayer::text;
    const Bitmap& held = text ? session_.Slot(slot).textPreview : session_.Slot(slot).preview;
    if (shownGrays_.size() != 256) return held;
    Mapped& mapped = (text ? mappedText_ : mapped_)[SlotIndex(slot)];
    if (mapped.valid) return mapped.bitmap;
    mapped.bitmap.resize(held.width(), held.height());
    const std::size_t bytes = held.rowBytes() * static_cast<std::size_t>(std::max(0, held.height()));
    std::transform(held.data(), held.data() + bytes, mapped.bitmap.data(),
                   [this](std::uint8_t gray) { return shownGrays_[gray]; });
    mapped.valid = true;
    return mapped.bitmap;
}

const QImage& PreviewCanvas::ReducedView(LogoSlot slot, PreviewLayer layer) {
    const bool text = layer == PreviewLayer::text;
    Reduced& reduced = (text ? reducedText_ : reduced_)[SlotIndex(slot)];
    if (reduced.valid) return reduced.image;
    const Bitmap& preview = Shown(slot, layer);
    const QSize size(static_cast<int>(tavolet::ToView(preview.width(), scale_)),
                     static_cast<int>(tavolet::ToView(preview.height(), scale_)));
    // Reused while the size stays, as it does for every slider step.
    if (reduced.image.size() != size) reduced.image = QImage(size, QImage::Format_Grayscale8);
    if (!size.isEmpty()) {
        ReduceGray(preview, scale_, reduced.image.bits(), static_cast<std::size_t>(reduced.image.bytesPerLine()),
                   scratch_);
    }
    reduced.valid = true;
    return reduced.image;
}

}  // namespace tavolet
