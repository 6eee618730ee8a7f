#include "app/SlotAdjustments.h"

#include "app/Controls.h"
#include "translations/Translations.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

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
bool InGroup(const SlotSettingInfo& row, const SettingGroup& group) { return row.group == &group; }
bool AsButton(const SlotSettingInfo& row) { return row.kind == SettingKind::onOff; }
bool AsSlider(const SlotSettingInfo& row) { return row.kind == SettingKind::whole || row.kind == SettingKind::number; }

// A slider counts in whole steps from the row's minimum.
int StepsOf(const SlotSettingInfo& row, double value) {
    return static_cast<int>(std::lround((value - row.min) / row.step));
}
double ValueAt(const SlotSettingInfo& row, int steps) {
    return ValidValue(row, row.min + steps * row.step).value_or(row.min);
}

// The decimals a value of the row can have: 2 for steps of 0.05.
int DecimalsOf(const SlotSettingInfo& row) {
    int decimals = 0;
    for (double scaled = row.step; decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-9; scaled *= 10) {
        ++decimals;
    }
    return decimals;
}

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
        if (!InStrip(row) || !AsSlider(row)) continue;
        QLabel* sign = IconLabel(this, IconOf(row));
        sign->setToolTip(TipOf(row));
        AddSlider(row, grid_, gridRow++, 1, sign);
    }
    grid_->setColumnStretch(2, 1);
    groups_ = new QWidget(this);
    auto* groups = new QVBoxLayout(groups_);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(3);
    for (const SettingGroup* group : SlotSettingGroups()) AddGroup(*group, groups);
    Show(EditorView{}, LogoSlot::startup);
}

void SlotAdjustments::AddGroup(const SettingGroup& group, QLayout* layout) {
    auto* box = new QGroupBox(CoreText(group.title), groups_);
    box->setObjectName(QString::fromLatin1(group.name) + QStringLiteral("Group"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 2, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    // The on/off rows side by side on top, the sliders under them; Tab
    // goes through them in that order.
    auto* checks = new QHBoxLayout;
    int gridRow = 1;
    const auto rows = SlotSettingsTable();
    std::vector<const SlotSettingInfo*> shown;
    for (const SlotSettingInfo& row : rows) {
        if (InGroup(row, group) && AsButton(row)) shown.push_back(&row);
    }
    for (const SlotSettingInfo& row : rows) {
        if (InGroup(row, group) && AsSlider(row)) shown.push_back(&row);
    }
    for (const SlotSettingInfo* each : shown) {
        const SlotSettingInfo& row = *each;
        if (AsButton(row)) {
            auto* check = new QCheckBox(CoreText(row.label), box);
            check->setObjectName(QString::fromLatin1(row.id) + QStringLiteral("Check"));
            check->setToolTip(TipOf(row));
            connect(check, &QCheckBox::clicked, this, [this, id = QString::fromLatin1(row.id)](bool on) {
                if (!showing_) emit settingChanged(id, on ? 1 : 0);
            });
            checks->addWidget(check);
            controls_.push_back(Control{&row, nullptr, check});
        } else {
            auto* name = new QLabel(CoreText(row.label), box);
            name->setToolTip(TipOf(row));
            AddSlider(row, grid, gridRow++, 0, name);
        }
    }
    grid->addLayout(checks, 0, 0, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    layout->addWidget(box);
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

void SlotAdjustments::AddSlider(const SlotSettingInfo& row, QGridLayout* grid, int gridRow, int column, QWidget* sign) {
    Control control{&row};
    const QString name = QString::fromLatin1(row.id);
    const QString tip = TipOf(row);
    QWidget* parent = grid->parentWidget();
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name + QStringLiteral("Slider"));
    const int steps = StepsOf(row, row.max);
    slider->setRange(0, steps);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(std::max(steps / 2, 1));
    slider->setToolTip(tip);
    slider->setAccessibleName(tip);
    grid->addWidget(sign, gridRow, column);
    grid->addWidget(slider, gridRow, column + 1);
    if (row.kind == SettingKind::number) {
        // Steps finer than one are also typed in; taken once the typing ends.
        auto* field = new QDoubleSpinBox(parent);
        field->setObjectName(name + QStringLiteral("Field"));
        field->setDecimals(DecimalsOf(row));
        field->setRange(row.min, row.max);
        field->setSingleStep(row.step);
        field->setKeyboardTracking(false);
        field->setToolTip(tip);
        field->setAccessibleName(tip);
        grid->addWidget(field, gridRow, column + 2);
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, &row](double typed) {
            if (!showing_) emit settingChanged(QString::fromLatin1(row.id), ValidValue(row, typed).value_or(row.min));
        });
        connect(slider, &QSlider::valueChanged, this, [this, &row, field](int position) {
            const double shown = ValueAt(row, position);
            const QSignalBlocker quiet(field);
            field->setValue(shown);
            if (!showing_) emit settingChanged(QString::fromLatin1(row.id), shown);
        });
        control.field = field;
    } else {
        auto* value = new QLabel(parent);
        value->setObjectName(name + QStringLiteral("Value"));
        value->setToolTip(tip);
        // As wide as the widest value, so that the slider does not jump as the value changes.
        const QString widest = QString::fromStdString(ValueText(row, row.max));
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString(widest.size(), QLatin1Char('0'))) + 2);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, gridRow, column + 2);
        connect(slider, &QSlider::valueChanged, this, [this, &row, value](int position) {
            const double shown = ValueAt(row, position);
            value->setText(QString::fromStdString(ValueText(row, shown)));
            if (!showing_) emit settingChanged(QString::fromLatin1(row.id), shown);
        });
        control.value = value;
    }
    control.slider = slider;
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
    if (control.check) {
        control.check->setChecked(value != 0);
        control.check->setEnabled(enabled);
    }
    if (control.slider) {
        control.slider->setValue(StepsOf(row, value));
        control.slider->setEnabled(enabled);
    }
    if (control.value) {
        control.value->setText(QString::fromStdString(ValueText(row, ValueAt(row, control.slider->value()))));
        control.value->setEnabled(enabled);
    }
    if (control.field) {
        control.field->setValue(value);
        control.field->setEnabled(enabled);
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
    for (const Control& control : controls_) {
        if (control.button) order << control.button;
        if (control.check) order << control.check;
        if (control.slider) order << control.slider;
        if (control.field) order << control.field;
    }
    return order;
}

}  // namespace tavolet
