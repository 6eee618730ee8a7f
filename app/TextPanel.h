#pragma once

#include "session/LogoEditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace tavolet {

// The menu command that shows the panel.
inline constexpr const char* kTextActionText = TAVOLET_TR_NOOP("core", "Текст…");
// How the text layer moves, for the panel and the list of keys.
inline constexpr const char* kTextKeysText = TAVOLET_TR_NOOP(
    "core", "Текст можно перетащить на экране мышью или сдвигать клавишами Alt+стрелки (Alt+Shift — на 10 точек)");

// The current slot's text layer beside the canvas: the text, its font, size,
// alignment, colour, plate and place. It shows what the editor's view holds
// and reports each change (each keystroke) as the whole settings.
class TextPanel : public QWidget {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent);

    void Show(const EditorView& view);
    QList<QWidget*> TabOrder() const;

signals:
    void settingsChanged(const TextSettings& settings);
    void closeRequested();

private:
    void Report();

    QPlainTextEdit* text_ = nullptr;
    QFontComboBox* family_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* align_ = nullptr;
    QComboBox* colour_ = nullptr;
    QComboBox* plate_ = nullptr;
    QComboBox* place_ = nullptr;
    QLabel* status_ = nullptr;
    TextSettings shown_;
    // Set while Show() fills the fields, which is no user's wish.
    bool showing_ = false;
};

}  // namespace tavolet
