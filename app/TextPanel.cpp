#include "app/TextPanel.h"

#include "translations/Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace tavolet {

namespace {

constexpr const char* kTextLabel = TAVOLET_TR_NOOP("core", "Текст:");
constexpr const char* kTextTip =
    TAVOLET_TR_NOOP("core", "Например, имя и телефон владельца. Enter начинает новую строку.");
constexpr const char* kFamilyLabel = TAVOLET_TR_NOOP("core", "Шрифт:");
constexpr const char* kSizeLabel = TAVOLET_TR_NOOP("core", "Размер:");
constexpr const char* kSizeTip = TAVOLET_TR_NOOP("core", "Высота шрифта в точках экрана книги");
constexpr const char* kBoldText = TAVOLET_TR_NOOP("core", "Полужирный");
constexpr const char* kAlignLabel = TAVOLET_TR_NOOP("core", "Строки:");
constexpr const char* kColourLabel = TAVOLET_TR_NOOP("core", "Цвет:");
constexpr const char* kPlateLabel = TAVOLET_TR_NOOP("core", "Подложка:");
constexpr const char* kPlaceLabel = TAVOLET_TR_NOOP("core", "Место:");
constexpr const char* kCloseText = TAVOLET_TR_NOOP("core", "Закрыть");
constexpr const char* kFamilyMissingText =
    TAVOLET_TR_NOOP("core", "Такого шрифта нет: текст нарисован шрифтом DejaVu Sans");

constexpr std::array kAligns{std::pair{TextAlign::left, TAVOLET_TR_NOOP("core", "влево")},
                             std::pair{TextAlign::center, TAVOLET_TR_NOOP("core", "по центру")},
                             std::pair{TextAlign::right, TAVOLET_TR_NOOP("core", "вправо")}};
constexpr std::array kInks{std::pair{TextInk::black, TAVOLET_TR_NOOP("core", "чёрный")},
                           std::pair{TextInk::white, TAVOLET_TR_NOOP("core", "белый")}};
constexpr std::array kPlates{std::pair{TextPlate::none, TAVOLET_TR_NOOP("core", "нет")},
                             std::pair{TextPlate::white, TAVOLET_TR_NOOP("core", "белая")},
                             std::pair{TextPlate::black, TAVOLET_TR_NOOP("core", "чёрная")}};
constexpr std::array kAnchors{std::pair{TextAnchor::standard, TAVOLET_TR_NOOP("core", "над местом для сообщений")},
                              std::pair{TextAnchor::top, TAVOLET_TR_NOOP("core", "вверху")},
                              std::pair{TextAnchor::middle, TAVOLET_TR_NOOP("core", "посередине")},
                              std::pair{TextAnchor::bottom, TAVOLET_TR_NOOP("core", "внизу")},
                              std::pair{TextAnchor::free, TAVOLET_TR_NOOP("core", "своё (перетащено)")}};

template <typename Choices>
QComboBox* ChoiceList(QWidget* parent, const char* name, const Choices& choices) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const auto& choice : choices) list->addItem(CoreText(choice.second));
    return list;
}

template <typename Choices, typename Value>
void ShowChoice(QComboBox* list, const Choices& choices, Value value) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].first == value) list->setCurrentIndex(static_cast<int>(i));
    }
}

template <typename Choices>
auto ChosenOf(const QComboBox* list, const Choices& choices) {
    const int index = list->currentIndex();
    return choices[index >= 0 && static_cast<std::size_t>(index) < choices.size() ? static_cast<std::size_t>(index) : 0]
        .first;
}

}  // namespace

TextPanel::TextPanel(QWidget* parent) : QWidget(parent) {
    // Beside the canvas, which keeps the room.
    setMaximumWidth(280);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("textEdit"));
    text_->setToolTip(CoreText(kTextTip));
    text_->setTabChangesFocus(true);
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(CoreText(kTextLabel), text_);
    family_ = new QFontComboBox(this);
    family_->setObjectName(QStringLiteral("textFont"));
    family_->setMinimumContentsLength(10);
    family_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form->addRow(CoreText(kFamilyLabel), family_);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("textSize"));
    size_->setRange(kMinTextSize, kMaxTextSize);
    size_->setToolTip(CoreText(kSizeTip));
    form->addRow(CoreText(kSizeLabel), size_);
    bold_ = new QCheckBox(CoreText(kBoldText), this);
    bold_->setObjectName(QStringLiteral("textBold"));
    form->addRow(QString(), bold_);
    align_ = ChoiceList(this, "textAlign", kAligns);
    form->addRow(CoreText(kAlignLabel), align_);
    colour_ = ChoiceList(this, "textColor", kInks);
    form->addRow(CoreText(kColourLabel), colour_);
    plate_ = ChoiceList(this, "textPlate", kPlates);
    form->addRow(CoreText(kPlateLabel), plate_);
    place_ = ChoiceList(this, "textPlace", kAnchors);
    place_->setToolTip(CoreText(kTextKeysText));
    form->addRow(CoreText(kPlaceLabel), place_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("textStatus"));
    status_->setWordWrap(true);
    QPalette red = status_->palette();
    red.setColor(QPalette::WindowText, QColor(220, 0, 0));
    status_->setPalette(red);
    layout->addWidget(status_);
    auto* close = new QPushButton(CoreText(kCloseText), this);
    close->setObjectName(QStringLiteral("textClose"));
    layout->addWidget(close, 0, Qt::AlignRight);
    layout->addStretch(1);

    connect(text_, &QPlainTextEdit::textChanged, this, &TextPanel::Report);
    connect(family_, &QFontComboBox::currentTextChanged, this, &TextPanel::Report);
    connect(size_, &QSpinBox::valueChanged, this, &TextPanel::Report);
    connect(bold_, &QCheckBox::toggled, this, &TextPanel::Report);
    for (QComboBox* list : {align_, colour_, plate_, place_})
        connect(list, &QComboBox::activated, this, &TextPanel::Report);
    connect(close, &QPushButton::clicked, this, &TextPanel::closeRequested);
}

void TextPanel::Show(const EditorView& view) {
    const TextSettings& t = view.text[SlotIndex(view.currentSlot)];
    shown_ = t;
    showing_ = true;
    const QString text = QString::fromStdString(t.text);
    // Setting the same text again would move the cursor to the start.
    if (text_->toPlainText() != text) text_->setPlainText(text);
    const QString family = QString::fromStdString(t.family);
    if (family_->currentText() != family) family_->setCurrentText(family);
    size_->setValue(t.size);
    bold_->setChecked(t.bold);
    ShowChoice(align_, kAligns, t.align);
    ShowChoice(colour_, kInks, t.ink);
    ShowChoice(plate_, kPlates, t.plate);
    ShowChoice(place_, kAnchors, t.anchor);
    showing_ = false;
    setEnabled(view.canEditText);
    status_->setText(view.textProblem != nullptr ? CoreText(view.textProblem)
                     : view.textFamilyMissing    ? CoreText(kFamilyMissingText)
                                                 : QString());
    status_->setVisible(!status_->text().isEmpty());
}

QList<QWidget*> TextPanel::TabOrder() const { return {text_, family_, size_, bold_, align_, colour_, plate_, place_}; }

void TextPanel::Report() {
    if (showing_) return;
    TextSettings t = shown_;
    t.text = text_->toPlainText().toStdString();
    t.family = family_->currentText().toStdString();
    t.size = size_->value();
    t.bold = bold_->isChecked();
    t.align = ChosenOf(align_, kAligns);
    t.ink = ChosenOf(colour_, kInks);
    t.plate = ChosenOf(plate_, kPlates);
    t.anchor = ChosenOf(place_, kAnchors);
    emit settingsChanged(t);
}

}  // namespace tavolet
