#include "app/SlotAdjustments.h"

#include "app/Controls.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

namespace tavolet {

namespace {

QLabel* IconLabel(QWidget* parent, const QString& resource) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setFixedSize(15, 15);
    return label;
}

}  // namespace

SlotAdjustments::SlotAdjustments(QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(3);
    grid_->setVerticalSpacing(0);

    dither_ = new SpeedButton(this);
    dither_->setObjectName(QStringLiteral("ditherButton"));
    dither_->setIcon(QIcon(QStringLiteral(":/icons/dither.png")));
    dither_->setIconSize(QSize(24, 24));
    dither_->setFixedSize(32, 34);
    dither_->setCheckable(true);
    dither_->setToolTip(CoreText(kDitherTip));
    grid_->addWidget(dither_, 0, 0, 2, 1);
    connect(dither_, &QToolButton::clicked, this, [this](bool on) {
        if (!showing_) emit ditherToggled(on);
    });

    brightness_ = AddSlider("brightness", QStringLiteral(":/icons/sun.png"), CoreText(kBrightnessTip), 0);
    contrast_ = AddSlider("contrast", QStringLiteral(":/icons/contrast.png"), CoreText(kContrastTip), 1);
    brightnessValue_ = findChild<QLabel*>(QStringLiteral("brightnessValue"));
    contrastValue_ = findChild<QLabel*>(QStringLiteral("contrastValue"));
    connect(brightness_, &QSlider::valueChanged, this, [this](int value) {
        brightnessValue_->setNum(value);
        if (!showing_) emit brightnessChanged(value);
    });
    connect(contrast_, &QSlider::valueChanged, this, [this](int value) {
        contrastValue_->setNum(value);
        if (!showing_) emit contrastChanged(value);
    });
    grid_->setColumnStretch(2, 1);
    Show(RenderSettings{}, false);
}

QSlider* SlotAdjustments::AddSlider(const char* name, const QString& icon, const QString& tip, int row) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromLatin1(name) + QStringLiteral("Slider"));
    slider->setRange(0, kSliderMaximum);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(kSliderMaximum / 2);
    slider->setToolTip(tip);
    slider->setAccessibleName(tip);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
    value->setToolTip(tip);
    // Two digits wide, so that the slider does not jump as the value changes.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 2);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* sign = IconLabel(this, icon);
    sign->setToolTip(tip);
    grid_->addWidget(sign, row, 1);
    grid_->addWidget(slider, row, 2);
    grid_->addWidget(value, row, 3);
    return slider;
}

void SlotAdjustments::Show(const RenderSettings& settings, bool enabled) {
    showing_ = true;
    brightness_->setValue(settings.brightness);
    contrast_->setValue(settings.contrast);
    dither_->setChecked(settings.dither);
    brightnessValue_->setNum(brightness_->value());
    contrastValue_->setNum(contrast_->value());
    for (QWidget* control :
         {static_cast<QWidget*>(dither_), static_cast<QWidget*>(brightness_), static_cast<QWidget*>(contrast_),
          static_cast<QWidget*>(brightnessValue_), static_cast<QWidget*>(contrastValue_)}) {
        control->setEnabled(enabled);
    }
    showing_ = false;
}

void SlotAdjustments::SetDitherMenu(QMenu* menu) {
    dither_->setMenu(menu);
    // A click still toggles; the arrow beside it opens the methods.
    dither_->setPopupMode(QToolButton::MenuButtonPopup);
    dither_->setFixedSize(46, 34);
}

void SlotAdjustments::NameDitherKeys(const QString& keys) {
    dither_->setToolTip(QStringLiteral("%1 (%2)").arg(CoreText(kDitherTip), keys));
}

QList<QWidget*> SlotAdjustments::TabOrder() const { return {dither_, brightness_, contrast_}; }

}  // namespace tavolet
