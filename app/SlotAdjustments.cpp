#include "app/SlotAdjustments.h"

#include "app/Controls.h"
#include "translations/Translations.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tavolet {

namespace {

QLabel* IconLabel(QWidget* parent, const QString& resource) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setFixedSize(15, 15);
    return label;
}

QString IconOf(const SlotSettingInfo& row) {
    return QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(row.icon));
}

// The tooltip: the row's explanation, else its menu text, else its name,
// followed by its keys.
QString TipOf(const SlotSettingInfo& row) {
    const QString text = CoreText(row.tip ? row.tip : row.menuText ? row.menuText : row.label);
    if (row.keys == nullptr) return text;
    const QString keys =
        QKeySequence(QString::fromLatin1(row.keys), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return QStringLiteral("%1 (%2)").arg(text, keys);
}

bool InStrip(const SlotSettingInfo& row) { return row.icon != nullptr; }
bool AsButton(const SlotSettingInfo& row) { return row.kind == SettingKind::onOff; }
bool AsSlider(const SlotSettingInfo& row) { return row.kind == SettingKind::whole || row.kind == SettingKind::number; }

// A slider counts in whole steps from the row's minimum.
int StepsOf(const SlotSettingInfo& row, double value) {
    return static_cast<int>(std::lround((value - row.min) / row.step));
}
double ValueAt(const SlotSettingInfo& row, int steps) { return row.min + steps * row.step; }

}  // namespace

SlotAdjustments::SlotAdjustments(QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(3);
    grid_->setVerticalSpacing(0);
    const auto rows = SlotSettingsTable();
    const auto sliders =
        std::count_if(rows.begin(), rows.end(), [](const auto& r) { return InStrip(r) && AsSlider(r); });
    const auto buttons =
        std::count_if(rows.begin(), rows.end(), [](const auto& r) { return InStrip(r) && AsButton(r); });
    // The buttons share the height of the sliders beside them.
    const int span = static_cast<int>(std::max<std::ptrdiff_t>(1, sliders / std::max<std::ptrdiff_t>(buttons, 1)));
    for (const SlotSettingInfo& row : rows) {
        if (InStrip(row) && AsButton(row)) AddButton(row, span);
    }
    int gridRow = 0;
    for (const SlotSettingInfo& row : rows) {
        if (InStrip(row) && AsSlider(row)) AddSlider(row, gridRow++);
    }
    grid_->setColumnStretch(2, 1);
    Show(EditorView{}, LogoSlot::startup);
}

void SlotAdjustments::AddButton(const SlotSettingInfo& row, int rowSpan) {
    Control control{&row};
    auto* button = new SpeedButton(this);
    button->setObjectName(QString::fromLatin1(row.id) + QStringLiteral("Button"));
    button->setIcon(QIcon(IconOf(row)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(32, 34);
    button->setCheckable(true);
    button->setToolTip(TipOf(row));
    const int place = static_cast<int>(
        std::count_if(controls_.begin(), controls_.end(), [](const Control& c) { return c.button != nullptr; }));
    grid_->addWidget(button, place * rowSpan, 0, rowSpan, 1);
    connect(button, &QToolButton::clicked, this, [this, id = QString::fromLatin1(row.id)](bool on) {
        if (!showing_) emit settingChanged(id, on ? 1 : 0);
    });
    control.button = button;
    controls_.push_back(control);
}

void SlotAdjustments::AddSlider(const SlotSettingInfo& row, int gridRow) {
    Control control{&row};
    const QString name = QString::fromLatin1(row.id);
    const QString tip = TipOf(row);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(name + QStringLiteral("Slider"));
    const int steps = StepsOf(row, row.max);
    slider->setRange(0, steps);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(std::max(steps / 2, 1));
    slider->setToolTip(tip);
    slider->setAccessibleName(tip);
    auto* value = new QLabel(this);
    value->setObjectName(name + QStringLiteral("Value"));
    value->setToolTip(tip);
    // As wide as the widest value, so that the slider does not jump as the value changes.
    const QString widest = QString::fromStdString(ValueText(row, row.max));
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString(widest.size(), QLatin1Char('0'))) + 2);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* sign = IconLabel(this, IconOf(row));
    sign->setToolTip(tip);
    grid_->addWidget(sign, gridRow, 1);
    grid_->addWidget(slider, gridRow, 2);
    grid_->addWidget(value, gridRow, 3);
    connect(slider, &QSlider::valueChanged, this, [this, &row, value](int position) {
        const double shown = ValueAt(row, position);
        value->setText(QString::fromStdString(ValueText(row, shown)));
        if (!showing_) emit settingChanged(QString::fromLatin1(row.id), shown);
    });
    control.slider = slider;
    control.value = value;
    control.sign = sign;
    controls_.push_back(control);
}

void SlotAdjustments::Show(const EditorView& view, LogoSlot slot) {
    const SlotSettings& settings = view.settings[SlotIndex(slot)];
    showing_ = true;
    for (const Control& control : controls_)
        Show(control, settings, view.canvasShown && view.Changeable(*control.row, slot));
    showing_ = false;
}

void SlotAdjustments::Show(const Control& control, const SlotSettings& settings, bool enabled) {
    const SlotSettingInfo& row = *control.row;
    const double value = row.reach.get(settings);
    if (control.button) {
        control.button->setChecked(value != 0);
        control.button->setEnabled(enabled);
    }
    if (control.slider) {
        control.slider->setValue(StepsOf(row, value));
        control.value->setText(QString::fromStdString(ValueText(row, ValueAt(row, control.slider->value()))));
        control.slider->setEnabled(enabled);
        control.value->setEnabled(enabled);
    }
}

void SlotAdjustments::SetButtonMenu(const char* id, QMenu* menu) {
    for (const Control& control : controls_) {
        if (control.button == nullptr || std::string_view(control.row->id) != id) continue;
        control.button->setMenu(menu);
        // A click still toggles; the arrow beside it opens the menu.
        control.button->setPopupMode(QToolButton::MenuButtonPopup);
        control.button->setFixedSize(46, 34);
    }
}

QList<QWidget*> SlotAdjustments::TabOrder() const {
    QList<QWidget*> order;
    for (const Control& control : controls_)
        order << (control.button ? static_cast<QWidget*>(control.button) : control.slider);
    return order;
}

}  // namespace tavolet
