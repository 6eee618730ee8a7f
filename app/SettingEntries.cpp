#include "app/SettingEntries.h"

#include "translations/Translations.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <string_view>

namespace tavolet {

SettingEntries::SettingEntries(QWidget& window) : QObject(&window) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        if (row.menuText == nullptr) continue;
        Row entries{&row, {}};
        const QString id = QString::fromLatin1(row.id);
        if (row.kind == SettingKind::onOff || (row.kind == SettingKind::choice && row.choices.size() == 2)) {
            const QString name = row.kind == SettingKind::onOff ? id : QString::fromLatin1(row.choices[1].name);
            QAction* action = Add(window, name + QStringLiteral("Action"), row.menuText, row.keys);
            connect(action, &QAction::triggered, this,
                    [this, &row](bool on) { emit chosen(row, on ? row.max : row.min); });
            entries.actions << action;
        } else if (row.kind == SettingKind::choice) {
            auto* group = new QActionGroup(this);
            group->setExclusive(true);
            for (std::size_t i = 0; i < row.choices.size(); ++i) {
                QAction* action =
                    Add(window, id + QLatin1Char(':') + QString::fromLatin1(row.choices[i].name), row.choices[i].title);
                group->addAction(action);
                connect(action, &QAction::triggered, this,
                        [this, &row, value = static_cast<double>(i)] { emit chosen(row, value); });
                entries.actions << action;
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

QAction* SettingEntries::Add(QWidget& window, const QString& name, const char* text, const char* keys) {
    auto* action = new QAction(CoreText(text), &window);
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

void SettingEntries::Show(const EditorView& view) {
    const SlotSettings& settings = view.settings[SlotIndex(view.currentSlot)];
    for (const Row& entries : rows_) {
        const SlotSettingInfo& row = *entries.row;
        const double value = row.reach.get(settings);
        const bool changeable = view.Changeable(row, view.currentSlot);
        for (qsizetype i = 0; i < entries.actions.size(); ++i) {
            entries.actions[i]->setEnabled(changeable);
            // A single entry stands for on, or for the last choice.
            entries.actions[i]->setChecked(entries.actions.size() == 1 ? value == row.max
                                                                       : value == static_cast<double>(i));
        }
    }
}

}  // namespace tavolet
