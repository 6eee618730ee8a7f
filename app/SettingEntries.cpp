#include "app/SettingEntries.h"

#include "translations/Translations.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace tavolet {

SettingEntries::SettingEntries(QWidget& window) : QObject(&window) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        if (row.menuText == nullptr) continue;
        Row entries{&row, {}, {}};
        const QString id = QString::fromLatin1(row.id);
        // One entry per value, of which one is checked.
        const auto exclusive = [&](const QString& name, const QString& text, double value, QActionGroup* group) {
            QAction* action = Add(window, name, text);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, &row, value] { emit chosen(row, value); });
            entries.actions << action;
            entries.values << value;
        };
        if (row.kind == SettingKind::onOff || (row.kind == SettingKind::choice && row.choices.size() == 2)) {
            const QString name = row.kind == SettingKind::onOff ? id : QString::fromLatin1(row.choices[1].name);
            QAction* action = Add(window, name + QStringLiteral("Action"), CoreText(row.menuText), row.keys);
            connect(action, &QAction::triggered, this,
                    [this, &row](bool on) { emit chosen(row, on ? row.max : row.min); });
            entries.actions << action;
            entries.values << row.max;
        } else if (row.kind == SettingKind::choice) {
            auto* group = new QActionGroup(this);
            group->setExclusive(true);
            for (std::size_t i = 0; i < row.choices.size(); ++i) {
                exclusive(id + QLatin1Char(':') + QString::fromLatin1(row.choices[i].name),
                          CoreText(row.choices[i].title), static_cast<double>(i), group);
            }
        } else {
            auto* group = new QActionGroup(this);
            group->setExclusive(true);
            for (const double value : row.menuValues) {
                exclusive(id + QLatin1Char(':') + QString::fromStdString(ValueText(row, value)),
                          QLocale().toString(value), value, group);
            }
        }
        for (QAction* action : entries.actions) {
            // The row's explanation; without one, the entry's text and keys.
            if (row.tip != nullptr) {
                action->setToolTip(CoreText(row.tip));
            } else if (!action->shortcut().isEmpty()) {
                action->setToolTip(QStringLiteral("%1 (%2)").arg(
                    action->text(), action->shortcut().toString(QKeySequence::NativeText)));
            }
        }
        rows_.push_back(std::move(entries));
    }
}

QAction* SettingEntries::Add(QWidget& window, const QString& name, const QString& text, const char* keys) {
    auto* action = new QAction(text, &window);
    action->setObjectName(name);
    action->setCheckable(true);
    if (keys != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

QList<QAction*> SettingEntries::Of(const char* id) const {
    for (const Row& entries : rows_) {
        if (std::string_view(entries.row->id) == id) return entries.actions;
    }
    return {};
}

void SettingEntries::AddTo(QMenu& menu, const char* id) const {
    const SlotSettingInfo& row = SlotSetting(id);
    const QList<QAction*> actions = Of(id);
    const char* section = nullptr;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const char* heading =
            row.kind == SettingKind::choice ? row.choices[static_cast<std::size_t>(i)].section : nullptr;
        if (heading != nullptr && heading != section) menu.addSection(CoreText(heading));
        section = heading;
        menu.addAction(actions[i]);
    }
}

QMenu* SettingEntries::GroupMenu(QWidget& parent, const SettingGroup& group) {
    auto* menu = new QMenu(CoreText(group.title), &parent);
    menu->setObjectName(QString::fromLatin1(group.name) + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(QString::fromLatin1(group.name) + QStringLiteral("MenuAction"));
    menu->setToolTipsVisible(true);
    const auto rows = SlotSettingsTable();
    for (const bool values : {false, true}) {
        for (const SlotSettingInfo& row : rows) {
            if (row.group != &group || row.menuText == nullptr || row.menuValues.empty() != !values) continue;
            if (!values) {
                AddTo(*menu, row.id);
                continue;
            }
            auto* numbers = new QMenu(CoreText(row.menuText), menu);
            numbers->setObjectName(QString::fromLatin1(row.id) + QStringLiteral("Menu"));
            numbers->menuAction()->setObjectName(QString::fromLatin1(row.id) + QStringLiteral("MenuAction"));
            numbers->setToolTipsVisible(true);
            AddTo(*numbers, row.id);
            menu->addMenu(numbers);
        }
    }
    groupMenus_.emplace_back(&group, menu);
    return menu;
}

void SettingEntries::Show(const EditorView& view) {
    const SlotSettings& settings = view.settings[SlotIndex(view.currentSlot)];
    for (const Row& entries : rows_) {
        const SlotSettingInfo& row = *entries.row;
        const double value = row.reach.get(settings);
        const bool changeable = view.Changeable(row, view.currentSlot);
        for (qsizetype i = 0; i < entries.actions.size(); ++i) {
            entries.actions[i]->setEnabled(changeable);
            entries.actions[i]->setChecked(value == entries.values[i]);
        }
    }
    for (const auto& [group, menu] : groupMenus_) {
        const auto rows = SlotSettingsTable();
        menu->setEnabled(std::any_of(rows.begin(), rows.end(), [&, g = group](const SlotSettingInfo& row) {
            return row.group == g && view.Changeable(row, view.currentSlot);
        }));
    }
}

}  // namespace tavolet
