#pragma once

#include "session/LogoEditor.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace tavolet {

// One slot's adjustments: the rows of the slot settings table that have an
// icon, an on/off one as a button, a number as a slider with its current
// value beside it. It shows what it is given and reports what the user does;
// the values themselves live in the session.
class SlotAdjustments : public QWidget {
    Q_OBJECT
public:
    explicit SlotAdjustments(QWidget* parent);

    // The settings of `slot` in `view`; each control takes input only while
    // its row can be changed (EditorView::Changeable).
    void Show(const EditorView& view, LogoSlot slot);
    // A drop-down on the button of row `id` (the dithering methods' menu).
    void SetButtonMenu(const char* id, QMenu* menu);
    // The controls in Tab order.
    QList<QWidget*> TabOrder() const;

signals:
    void settingChanged(const QString& id, double value);

private:
    struct Control {
        const SlotSettingInfo* row = nullptr;
        QToolButton* button = nullptr;
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
        QLabel* sign = nullptr;
    };
    void AddButton(const SlotSettingInfo& row, int rowSpan);
    void AddSlider(const SlotSettingInfo& row, int gridRow);
    void Show(const Control& control, const SlotSettings& settings, bool enabled);

    std::vector<Control> controls_;
    QGridLayout* grid_ = nullptr;
    // Set while Show() moves the controls, which is no user's wish.
    bool showing_ = false;
};

}  // namespace tavolet
