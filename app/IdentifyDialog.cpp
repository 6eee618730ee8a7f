#include "app/IdentifyDialog.h"

#include "app/Controls.h"
#include "app/Texts.h"
#include "catalogue/OutputKind.h"
#include "text/NameText.h"
#include "translations/Translations.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavolet {

namespace {

QString Text(const std::string& text) { return CoreText(text); }

// The core's clauses as sentences of their own.
QString Sentence(const std::string& text) {
    QString sentence = CoreText(text);
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
    return sentence;
}

QString ModelText(const DeviceInfo& model) {
    return CoreText(kFittingModelText)
        .arg(QString::fromStdString(DisplayNameUtf8(model.name)))
        .arg(model.width)
        .arg(model.height)
        .arg(model.bitsPerPixel)
        .arg(CoreText(KindInfo(model.kind).summary));
}

// What the card's files hold and the checks they failed.
QString FilesText(const CardIdentity& identity) {
    QStringList lines;
    for (const LogoFileIdentity& file : identity.files) {
        lines << QString::fromStdString(file.file) +
                     (file.holds.empty() ? QString() : QStringLiteral(": ") + Text(file.holds));
        for (const std::string& problem : file.problems) lines << QStringLiteral("    ") + Text(problem);
    }
    return lines.join(QLatin1Char('\n'));
}

QString NotesText(const CardIdentity& identity) {
    QStringList lines;
    for (const LogoFileIdentity& file : identity.files) {
        for (const std::string& note : file.notes) lines << Sentence(note);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString IdentityText(const CardIdentity& identity) {
    if (identity.files.empty()) return Sentence(identity.noLogo);
    QStringList parts{CoreText(kIdentifyNothingText), FilesText(identity), NotesText(identity)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

// Shown only with something to say.
QLabel* TextLabelIfAny(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = TextLabel(parent, name, text);
    label->setVisible(!text.isEmpty());
    return label;
}

void AddHeading(QListWidget* list, const char* text) {
    auto* item = new QListWidgetItem(CoreText(text), list);
    QFont bold = list->font();
    bold.setBold(true);
    item->setFont(bold);
    // Shown as text, never chosen.
    item->setFlags(Qt::ItemIsEnabled);
}

}  // namespace

IdentifyDialog::IdentifyDialog(const CardIdentity& identity, const std::vector<DeviceInfo>& catalogue, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("identifyDialog"));
    setWindowTitle(CoreText(kIdentifyTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextLabelIfAny(this, "cardFiles", FilesText(identity)));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("identifyList"));
    list_->setAccessibleName(CoreText(kIdentifyTitle));
    list_->setWordWrap(true);
    const std::vector<std::size_t> models = identity.models();
    if (!models.empty()) AddHeading(list_, kIdentifyModelsText);
    for (const std::size_t model : models) {
        if (model >= catalogue.size()) continue;
        auto* item = new QListWidgetItem(ModelText(catalogue[model]), list_);
        item->setData(Qt::UserRole, static_cast<int>(choices_.size()));
        choices_.push_back({model, std::nullopt});
    }
    bool proposalsHeaded = false;
    for (const LogoFileIdentity& file : identity.files) {
        for (const ModelProposal& proposal : file.proposals) {
            if (!proposalsHeaded) AddHeading(list_, kIdentifyProposalsText);
            proposalsHeaded = true;
            auto* item = new QListWidgetItem(QString::fromStdString(PrintableText(proposal.line)) +
                                                 QStringLiteral("\n    ") + Text(proposal.confirms),
                                             list_);
            item->setData(Qt::UserRole, static_cast<int>(choices_.size()));
            choices_.push_back({std::nullopt, proposal});
        }
    }
    layout->addWidget(list_, 1);
    layout->addWidget(TextLabelIfAny(this, "identifyNotes", NotesText(identity)));

    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox_->setObjectName(QStringLiteral("buttonBox"));
    buttonBox_->button(QDialogButtonBox::Ok)->setText(CoreText(kChooseModelText));
    newModelButton_ = buttonBox_->addButton(CoreText(kNewModelText), QDialogButtonBox::ActionRole);
    newModelButton_->setObjectName(QStringLiteral("newModelButton"));
    newModelButton_->setVisible(proposalsHeaded);
    layout->addWidget(buttonBox_);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, [this] { Take(false); });
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(newModelButton_, &QPushButton::clicked, this, [this] { Take(true); });
    connect(list_, &QListWidget::currentRowChanged, this, &IdentifyDialog::ShowChoice);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (const Choice* choice = Current()) Take(choice->proposal.has_value());
    });
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->flags() & Qt::ItemIsSelectable) {
            list_->setCurrentRow(row);
            break;
        }
    }
    ShowChoice();
    resize(680, 340);
}

IdentifyDialog::~IdentifyDialog() = default;

const IdentifyDialog::Choice* IdentifyDialog::Current() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) return nullptr;
    return &choices_[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
}

void IdentifyDialog::ShowChoice() {
    const Choice* choice = Current();
    buttonBox_->button(QDialogButtonBox::Ok)->setEnabled(choice && choice->model);
    newModelButton_->setEnabled(choice && choice->proposal);
}

void IdentifyDialog::Take(bool proposal) {
    const Choice* choice = Current();
    if (!choice || (proposal ? !choice->proposal : !choice->model)) return;
    taken_ = *choice;
    accept();
}

std::optional<std::size_t> IdentifyDialog::ChosenModel() const { return taken_ ? taken_->model : std::nullopt; }

const ModelProposal* IdentifyDialog::ChosenProposal() const {
    return taken_ && taken_->proposal ? &*taken_->proposal : nullptr;
}

}  // namespace tavolet
