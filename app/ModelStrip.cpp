#include "app/ModelStrip.h"

#include "app/Controls.h"
#include "app/SlotAdjustments.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavolet {

namespace {

QPixmap CheckMark(bool ticked) {
    return QPixmap(ticked ? QStringLiteral(":/icons/check_ticked.png") : QStringLiteral(":/icons/check_empty.png"));
}

QToolButton* ActionButton(QWidget* parent, const char* name, QAction* action) {
    auto* button = new SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setIconSize(QSize(24, 24));
    return button;
}

}  // namespace

ModelStrip::ModelStrip(QAction* open, QAction* create, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 4, 3);
    layout->setSpacing(3);

    models_ = new QComboBox(this);
    models_->setObjectName(QStringLiteral("modelList"));
    models_->setEditable(false);
    // The closed list shows whole names: the column is at least as wide as
    // the longest (SetModels fixes its width once the names are in).
    models_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    models_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    models_->addItem(CoreText(kPlaceholderText));
    connect(models_, &QComboBox::activated, this, &ModelStrip::modelChosen);
    connect(models_, &QComboBox::currentIndexChanged, this, &ModelStrip::UpdateListTip);
    layout->addWidget(models_);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        const bool startup = slot == LogoSlot::startup;
        QToolButton* button = AddLogoButton(startup ? "startupLogoButton" : "shutdownLogoButton",
                                            startup ? kStartupLogoButton : kShutdownLogoButton, slot);
        group->addButton(button);
        layout->addWidget(button);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    open_ = ActionButton(this, "openButton", open);
    open_->setFixedSize(33, 34);
    open_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addWidget(open_, 0, Qt::AlignTop);
    adjustmentPages_ = new QStackedWidget(this);
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        auto* page = new SlotAdjustments(adjustmentPages_);
        page->setObjectName(slot == LogoSlot::startup ? QStringLiteral("startupAdjustments")
                                                      : QStringLiteral("shutdownAdjustments"));
        adjustmentPages_->addWidget(page);
        adjustments_[SlotIndex(slot)] = page;
    }
    row->addWidget(adjustmentPages_, 1);
    layout->addLayout(row);
    groupPages_ = new QStackedWidget(this);
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        QWidget* groups = adjustments_[SlotIndex(slot)]->Groups();
        groups->setObjectName(slot == LogoSlot::startup ? QStringLiteral("startupGroups")
                                                        : QStringLiteral("shutdownGroups"));
        groupPages_->addWidget(groups);
    }
    layout->addWidget(groupPages_);

    // Named beside its icon: a bare gear says nothing.
    create_ = ActionButton(this, "createButton", create);
    create_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    create_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(create_);
    UpdateListTip();
}

QToolButton* ModelStrip::AddLogoButton(const char* name, const char* text, LogoSlot slot) {
    auto* button = new SpeedButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(CoreText(text));
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(24);
    // Room for the text centred between the check mark and its mirror image.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 2 * (6 + 16) + 2);
    button->hide();
    // The check mark lies on the button's left and lets the clicks through.
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(6, 0, 0, 0);
    auto* mark = new QLabel(button);
    mark->setObjectName(slot == LogoSlot::startup ? QStringLiteral("startupCheckMark")
                                                  : QStringLiteral("shutdownCheckMark"));
    mark->setPixmap(CheckMark(false));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(mark);
    inside->addStretch(1);
    connect(button, &QToolButton::clicked, this, [this, slot] { emit slotChosen(slot); });
    logoButtons_[SlotIndex(slot)] = button;
    checkMarks_[SlotIndex(slot)] = mark;
    return button;
}

void ModelStrip::SetModels(const QStringList& names, const QString& tip, const QStringList& details) {
    // A catalogue read again replaces the list; its width follows the names anew.
    while (models_->count() > 1) models_->removeItem(models_->count() - 1);
    models_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    details_ = details;
    for (qsizetype i = 0; i < names.size(); ++i) {
        models_->addItem(names[i]);
        const QString detail = details_.value(i);
        models_->setItemData(models_->count() - 1, detail.isEmpty() ? names[i] : names[i] + QLatin1Char('\n') + detail,
                             Qt::ToolTipRole);
    }
    catalogueTip_ = tip;
    // The open list is as wide as the longest name too.
    int widest = 0;
    for (int i = 0; i < models_->count(); ++i) {
        widest = std::max(widest, models_->fontMetrics().horizontalAdvance(models_->itemText(i)));
    }
    const int margins = 2 * models_->view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    models_->view()->setMinimumWidth(widest + margins);
    // The closed list too: its minimum was worked out for the placeholder alone.
    models_->setMinimumWidth(models_->sizeHint().width());
    // The names do not change again. Still adjusting to them, the list would
    // resize itself to its own hint 20 ms after each change, outside the
    // layout, and stay so until the layout put it back.
    models_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    UpdateListTip();
}

void ModelStrip::UpdateListTip() {
    const int current = models_->currentIndex();
    QString name = current > 0 ? models_->currentText() : QString();
    if (current > 0 && !details_.value(current - 1).isEmpty()) name += QLatin1Char('\n') + details_.value(current - 1);
    models_->setToolTip(name.isEmpty() || catalogueTip_.isEmpty() ? name + catalogueTip_
                                                                  : name + QLatin1Char('\n') + catalogueTip_);
}

void ModelStrip::Show(const EditorView& view) {
    models_->setCurrentIndex(static_cast<int>(view.modelIndex));
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        const std::size_t index = SlotIndex(slot);
        logoButtons_[index]->setVisible(view.twoLogos);
        logoButtons_[index]->setChecked(slot == view.currentSlot);
        checkMarks_[index]->setPixmap(CheckMark(view.hasPicture[index]));
        adjustments_[index]->Show(view, slot);
    }
    adjustmentPages_->setCurrentIndex(static_cast<int>(SlotIndex(view.currentSlot)));
    groupPages_->setCurrentIndex(static_cast<int>(SlotIndex(view.currentSlot)));
}

SlotAdjustments& ModelStrip::Adjustments(LogoSlot slot) const { return *adjustments_[SlotIndex(slot)]; }

void ModelStrip::NameKeys(const QString& slotKeys) {
    for (QToolButton* button : logoButtons_) {
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text().trimmed(), slotKeys));
    }
}

QList<QWidget*> ModelStrip::TabOrder() const {
    QList<QWidget*> order{models_, logoButtons_[0], logoButtons_[1], open_};
    for (SlotAdjustments* page : adjustments_) order += page->TabOrder();
    order << create_;
    return order;
}

}  // namespace tavolet
