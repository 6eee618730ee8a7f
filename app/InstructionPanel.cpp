/*
 * Builds a column with a read-only text box above a framed version label. The owner changes the
 * steps through SetText and asks FocusTarget which widget takes the keyboard focus; the child
 * widgets belong to Qt's parent tree, so the raw pointers need no delete.
 */
#include "app/InstructionPanel.h"

#include "app/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tavolet {

InstructionPanel::InstructionPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("instructionText"));
    text_->setReadOnly(true);
    // A picture dropped on the instructions goes to the window, not into the text.
    text_->setAcceptDrops(false);
    // The viewport is a separate widget with its own setting and lies under the mouse, so it has
    // to refuse drops too.
    text_->viewport()->setAcceptDrops(false);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setFont(PixelFont(QStringLiteral("Arial"), 11));
    QPalette palette = text_->palette();
    // Set for all three groups, so that the colours hold when the window loses the focus or the
    // panel is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(255, 255, 234));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 128));  // navy
    }
    text_->setPalette(palette);
    layout->addWidget(text_, 1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("versionFrame"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(6, 2, 6, 2);
    version_ = new QLabel(QStringLiteral("Tavolet v" TAVOLET_VERSION), frame);
    version_->setObjectName(QStringLiteral("versionLabel"));
    version_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version_->setFont(PixelFont(QStringLiteral("Times New Roman"), 11));
    frameLayout->addWidget(version_);
    layout->addWidget(frame);
}

void InstructionPanel::SetText(const QString& text) {
    // setPlainText would reset the cursor and the scroll position even for equal text.
    if (text_->toPlainText() == text) return;
    text_->setPlainText(text);
}

QWidget* InstructionPanel::FocusTarget() const { return text_; }

}  // namespace tavolet
