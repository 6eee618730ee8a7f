#include "app/NewModelDialog.h"

#include "app/Controls.h"
#include "app/MessageAreaOutline.h"
#include "app/MessageBoxes.h"
#include "app/Texts.h"
#include "catalogue/OutputKind.h"
#include "text/NameText.h"
#include "translations/Translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavolet {

namespace {

QString Shown(const std::filesystem::path& path) { return QString::fromStdString(PrintablePath(path)); }

QString Listed(const char* heading, const std::vector<std::string>& lines) {
    QStringList text;
    if (heading) text << CoreText(heading);
    for (const std::string& line : lines) text << (heading ? QStringLiteral("• ") : QString()) + CoreText(line);
    return text.join(QLatin1Char('\n'));
}

}  // namespace

NewModelDialog::NewModelDialog(ModelEditor editor, MessagePresenter& messages,
                               std::function<void(const ModelEditor&)> writePattern, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), messages_(messages), writePattern_(std::move(writePattern)) {
    setObjectName(QStringLiteral("newModelDialog"));
    const std::optional<DeviceInfo>& edited = editor_.Edited();
    setWindowTitle(edited ? CoreText(kEditModelTitle).arg(QString::fromStdString(DisplayNameUtf8(edited->name)))
                          : CoreText(kNewModelTitle));

    auto* fields = new QFormLayout;
    fields->addRow(CoreText(kModelNameLabel), AddField(ModelField::name, "modelName"));
    fields->addRow(CoreText(kModelWidthLabel), AddField(ModelField::width, "modelWidth"));
    fields->addRow(CoreText(kModelHeightLabel), AddField(ModelField::height, "modelHeight"));
    depthList_ = new QComboBox(this);
    depthList_->setObjectName(QStringLiteral("modelDepth"));
    for (const std::int32_t bits : kWritableDepths) {
        depthList_->addItem(CoreText(kModelDepthItem).arg(bits).arg(1 << bits), bits);
    }
    fields->addRow(CoreText(kModelDepthLabel), depthList_);
    kindList_ = new QComboBox(this);
    kindList_->setObjectName(QStringLiteral("modelKind"));
    for (const OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage}) {
        kindList_->addItem(CoreText(KindInfo(kind).summary), static_cast<int>(kind));
    }
    fields->addRow(CoreText(kModelKindLabel), kindList_);
    QLineEdit* limit = AddField(ModelField::packageLimit, "packageLimit");
    limit->setToolTip(CoreText(kPackageLimitTip));
    fields->addRow(CoreText(kPackageLimitLabel), limit);
    auto* area = new QGridLayout;
    struct AreaField {
        ModelField field;
        const char* label;
        const char* name;
    };
    const AreaField areaFields[] = {
        {ModelField::messageLeft, kMessageLeftLabel, "messageLeft"},
        {ModelField::messageTop, kMessageTopLabel, "messageTop"},
        {ModelField::messageWidth, kMessageWidthLabel, "messageWidth"},
        {ModelField::messageHeight, kMessageHeightLabel, "messageHeight"},
    };
    // Two by two: the corner, then the size.
    for (int i = 0; i < 4; ++i) {
        area->addWidget(new QLabel(CoreText(areaFields[i].label), this), i / 2, (i % 2) * 2);
        area->addWidget(AddField(areaFields[i].field, areaFields[i].name), i / 2, (i % 2) * 2 + 1);
    }
    fields->addRow(CoreText(kMessageAreaLabel), area);

    outline_ = new MessageAreaOutline(this);
    outline_->setObjectName(QStringLiteral("messageAreaOutline"));
    auto* columns = new QHBoxLayout;
    columns->addLayout(fields, 1);
    columns->addWidget(outline_);

    lineLabel_ = TextLabel(this, "catalogueLine");
    destinationLabel_ = TextLabel(this, "modelDestination");
    reasonsLabel_ = TextLabel(this, "modelReasons");
    QPalette warning = reasonsLabel_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    reasonsLabel_->setPalette(warning);
    notesLabel_ = TextLabel(this, "modelNotes");

    // The model tried or taken out on the left, kept or left on the right.
    patternButton_ = new QPushButton(CoreText(kTestPatternText), this);
    patternButton_->setObjectName(QStringLiteral("testPatternButton"));
    patternButton_->setToolTip(CoreText(kModelPatternTip));
    patternButton_->setAutoDefault(false);
    removeButton_ = new QPushButton(CoreText(kRemoveModelText), this);
    removeButton_->setObjectName(QStringLiteral("removeModelButton"));
    removeButton_->setAutoDefault(false);
    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox_->setObjectName(QStringLiteral("buttonBox"));
    buttonBox_->button(QDialogButtonBox::Ok)->setText(CoreText(kSaveModelText));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(patternButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch(1);
    buttons->addWidget(buttonBox_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(lineLabel_);
    layout->addWidget(reasonsLabel_);
    layout->addWidget(notesLabel_);
    layout->addWidget(destinationLabel_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(depthList_, &QComboBox::currentIndexChanged, this, [this] {
        editor_.SetDepth(depthList_->currentData().toInt());
        ShowView();
    });
    connect(kindList_, &QComboBox::currentIndexChanged, this, [this] {
        editor_.SetKind(static_cast<OutputKind>(kindList_->currentData().toInt()));
        ShowView();
    });
    connect(outline_, &MessageAreaOutline::areaDrawn, this, [this](int left, int top, int width, int height) {
        editor_.SetMessageArea({left, top, width, height});
        ShowView();
    });
    connect(patternButton_, &QPushButton::clicked, this, [this] { writePattern_(editor_); });
    connect(removeButton_, &QPushButton::clicked, this, &NewModelDialog::Remove);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &NewModelDialog::Save);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowView();
    fields_[static_cast<std::size_t>(ModelField::name)]->setFocus();
}

NewModelDialog::~NewModelDialog() = default;

QLineEdit* NewModelDialog::AddField(ModelField field, const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    fields_[static_cast<std::size_t>(field)] = edit;
    // Typed only: the fields the outline fills are not typed back.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        editor_.SetText(field, text.toStdString());
        ShowView();
    });
    return edit;
}

void NewModelDialog::ShowView() {
    const ModelEditorView view = editor_.View();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QString text = QString::fromStdString(editor_.Text(static_cast<ModelField>(i)));
        // Set only when it differs, so that the cursor stays where it is typed.
        if (fields_[i]->text() != text) fields_[i]->setText(text);
    }
    const QSignalBlocker depthQuiet(depthList_);
    const QSignalBlocker kindQuiet(kindList_);
    depthList_->setCurrentIndex(depthList_->findData(editor_.Depth()));
    kindList_->setCurrentIndex(kindList_->findData(static_cast<int>(editor_.Kind())));
    fields_[static_cast<std::size_t>(ModelField::packageLimit)]->setEnabled(view.limitApplies);
    outline_->Show(view.screen, view.messageArea);
    lineLabel_->setText(CoreText(kCatalogueLineText).arg(QString::fromStdString(view.line)));
    reasonsLabel_->setText(Listed(kModelCannotBeSavedText, view.reasons));
    reasonsLabel_->setVisible(!view.reasons.empty());
    notesLabel_->setText(Listed(nullptr, view.notes));
    notesLabel_->setVisible(!view.notes.empty());
    const std::optional<std::filesystem::path>& user = editor_.Files().user;
    destinationLabel_->setText(user ? CoreText(kModelGoesIntoText).arg(Shown(*user)) : QString());
    destinationLabel_->setVisible(user.has_value());
    patternButton_->setEnabled(view.canWritePattern);
    removeButton_->setVisible(view.canRemove);
    buttonBox_->button(QDialogButtonBox::Ok)->setEnabled(view.canSave);
}

void NewModelDialog::Save() { Finish(editor_.Save(), Outcome::saved); }

void NewModelDialog::Remove() {
    const std::optional<DeviceInfo>& edited = editor_.Edited();
    const std::optional<std::filesystem::path>& user = editor_.Files().user;
    if (!edited) return;
    const QString question =
        CoreText(kRemoveModelQuestion)
            .arg(QString::fromStdString(DisplayNameUtf8(edited->name)), user ? Shown(*user) : QString());
    if (AskYesNo(messages_, question)) Finish(editor_.Remove(), Outcome::removed);
}

void NewModelDialog::Finish(const CatalogueChange& change, Outcome outcome) {
    // Refused: the dialog stays, for the user to see why and go on.
    if (!change.ok()) {
        ShowWarning(messages_, CoreText(change.error));
        return;
    }
    if (!change.notes.empty()) ShowInfo(messages_, Listed(nullptr, change.notes));
    done_ = outcome;
    accept();
}

}  // namespace tavolet
