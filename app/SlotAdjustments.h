#pragma once

#include "session/LogoEditor.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLayout;
class QMenu;
class QSlider;
class QToolButton;

namespace tavolet {

// One slot's adjustments: the rows of the slot settings table that have an
// icon, an on/off one as a button, a number as a slider with its current
// value beside it; under them a box for each group of rows, an on/off one as
// a check box, a number as a slider named by its label, with its value
// beside it (in a field to type into where its steps are finer than one);
// the boxes go where the strip puts them (Groups).
// It shows what it is given and reports what the user does; the values
// themselves live in the session.
class SlotAdjustments : public QWidget {
    Q_OBJECT
public:
    explicit SlotAdjustments(QWidget* parent);

    // The settings of `slot` in `view`; each control takes input only while
    // its row can be changed (EditorView::Changeable).
    void Show(const EditorView& view, LogoSlot slot);
    // A drop-down on the button of row `id` (the dithering methods' menu).
    void SetButtonMenu(const char* id, QMenu* menu);
    // The boxes of the groups, one under the other, for the strip to place
    // under the row this stands in (it is wider there); shown by Show.
    QWidget* Groups() const { return groups_; }
    // The controls in Tab order, the groups' last.
    QList<QWidget*> TabOrder() const;

signals:
    void settingChanged(const QString& id, double value);

private:
    struct Control {
        const SlotSettingInfo* row = nullptr;
        QToolButton* button = nullptr;
        QCheckBox* check = nullptr;
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
        QDoubleSpinBox* field = nullptr;
        QWidget* sign = nullptr;
    };
    void AddButton(const SlotSettingInfo& row, int rowSpan);
    // A slider in row `gridRow` of `grid`: `sign` (the row's icon or label)
    // in column `column`, the slider and its value after it.
    void AddSlider(const SlotSettingInfo& row, QGridLayout* grid, int gridRow, int column, QWidget* sign);
    void AddGroup(const SettingGroup& group, QLayout* layout);
    void Show(const Control& control, const SlotSettings& settings, bool enabled);

    std::vector<Control> controls_;
    QGridLayout* grid_ = nullptr;
    QWidget* groups_ = nullptr;
    // Set while Show() moves the controls, which is no user's wish.
    bool showing_ = false;
};

}  // namespace tavolet
