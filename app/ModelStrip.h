#pragma once

#include "session/LogoEditor.h"

#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace tavolet {

class SlotAdjustments;

// The top of the left column: the model list, the two logo buttons (for
// models with two logos), the open button beside the current slot's
// adjustments, their groups under them, and the create button. It shows an EditorView and reports
// the user's choices.
class ModelStrip : public QWidget {
    Q_OBJECT
public:
    // The open and create buttons show `open` and `create`.
    ModelStrip(QAction* open, QAction* create, QWidget* parent);

    // The list after its placeholder, in place of the one before; `tip`
    // names where the models came from, `details` (by name, or empty) add a
    // line to a model's own tooltip.
    void SetModels(const QStringList& names, const QString& tip, const QStringList& details = {});
    void Show(const EditorView& view);
    SlotAdjustments& Adjustments(LogoSlot slot) const;
    // Tooltips that name the keys of the slot switch.
    void NameKeys(const QString& slotKeys);
    // The controls in Tab order, the hidden ones included (Tab passes over them).
    QList<QWidget*> TabOrder() const;

signals:
    // Item `index` of the list (0: the placeholder) chosen by the user.
    void modelChosen(int index);
    void slotChosen(LogoSlot slot);

private:
    QToolButton* AddLogoButton(const char* name, const char* text, LogoSlot slot);
    void UpdateListTip();

    QComboBox* models_ = nullptr;
    std::array<QToolButton*, kSlotCount> logoButtons_{};
    std::array<QLabel*, kSlotCount> checkMarks_{};
    QToolButton* open_ = nullptr;
    QStackedWidget* adjustmentPages_ = nullptr;
    QStackedWidget* groupPages_ = nullptr;  // each slot's groups of settings, under the row
    std::array<SlotAdjustments*, kSlotCount> adjustments_{};
    QToolButton* create_ = nullptr;
    QString catalogueTip_;
    QStringList details_;
};

}  // namespace tavolet
