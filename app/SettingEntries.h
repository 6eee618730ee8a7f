#pragma once

#include "session/LogoEditor.h"

#include <QList>
#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tavolet {

// The window's menu entries of the slot settings rows that have a menu
// text: one check entry for an on/off row (named "<id>Action") and for a
// choice of two (standing for its second choice, "<choice>Action"), one
// entry per choice otherwise ("<id>:<choice>"), and one per menu value of a
// number ("<id>:<value>", the value as ValueText writes it). The window
// places them in its menus, or has them placed in a group's submenu; they
// show the editor's view and report what the user picks.
class SettingEntries : public QObject {
    Q_OBJECT
public:
    // The entries belong to `window`, so that their keys work there.
    explicit SettingEntries(QWidget& window);

    QList<QAction*> Of(const char* id) const;
    // Adds the entries of row `id` to `menu`, under the headings of its choices where they have them.
    void AddTo(QMenu& menu, const char* id) const;
    // A submenu of `group`'s rows ("<name>Menu"), owned by `parent`: the
    // check entries first, then each number's values in a submenu of its
    // own ("<id>Menu"). Shown as taking input while one of its rows does.
    QMenu* GroupMenu(QWidget& parent, const SettingGroup& group);
    void Show(const EditorView& view);

signals:
    void chosen(const SlotSettingInfo& row, double value);

private:
    struct Row {
        const SlotSettingInfo* row = nullptr;
        QList<QAction*> actions;
        QList<double> values;  // the value each entry stands for
    };
    QAction* Add(QWidget& window, const QString& name, const QString& text, const char* keys = nullptr);
    std::vector<Row> rows_;  // in the order of the table
    std::vector<std::pair<const SettingGroup*, QMenu*>> groupMenus_;
};

}  // namespace tavolet
