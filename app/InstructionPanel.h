#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace tavolet {

// The steps for the chosen model, and the program's name and version under them.
class InstructionPanel : public QWidget {
    Q_OBJECT
public:
    explicit InstructionPanel(QWidget* parent);
    // Shows `text` from its top; the same text again keeps where the user scrolled to.
    void SetText(const QString& text);
    QWidget* FocusTarget() const;

private:
    QPlainTextEdit* text_ = nullptr;
    QLabel* version_ = nullptr;
};

}  // namespace tavolet
