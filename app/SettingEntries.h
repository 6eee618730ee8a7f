#pragma once

#include "session/LogoEditor.h"

#include <QList>
#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tavolet {

// The window's menu entries of the slot settings rows that have a menu
// text: one check entry for an on/off row (named "<id>Action") and for a
// choice of two (standing for its second choice, "<choice>Action"), one
// entry per choice otherwise ("<id>:<choice>"). The window places them in
// its menus; they show the editor's view and report what the user picks.
class SettingEntries : public QObject {
    Q_OBJECT
public:
    // The entries belong to `window`, so that their keys work there.
    explicit SettingEntries(QWidget& window);

    QList<QAction*> Of(const char* id) const;
    // Adds the entries of row `id` to `menu`, under the headings of its choices where they have them.
    void AddTo(QMenu& menu, const char* id) const;
    void Show(const EditorView& view);

signals:
    void chosen(const SlotSettingInfo& row, double value);

private:
    struct Row {
        const SlotSettingInfo* row = nullptr;
        QList<QAction*> actions;
    };
    QAction* Add(QWidget& window, const QString& name, const char* text, const char* keys = nullptr);
    std::vector<Row> rows_;  // in the order of the table
};

}  // namespace tavolet
