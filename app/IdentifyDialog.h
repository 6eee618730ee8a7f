#pragma once

#include "output/Identify.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace tavolet {

// What a card's logo tells (IdentifyCard): what each file holds and the
// checks it failed, then the catalogue's models that fit, to choose one, or
// the lines that would, to start a new model from one; the notes below.
// Accepted with a model or a proposal chosen.
class IdentifyDialog : public QDialog {
    Q_OBJECT
public:
    // `catalogue`: the models the identity's indices name.
    IdentifyDialog(const CardIdentity& identity, const std::vector<DeviceInfo>& catalogue, QWidget* parent = nullptr);
    ~IdentifyDialog() override;

    // The model chosen, by its place in the catalogue.
    std::optional<std::size_t> ChosenModel() const;
    // The proposal a new model is to start from.
    const ModelProposal* ChosenProposal() const;

private:
    // A line of the list: a fitting model or a proposal.
    struct Choice {
        std::optional<std::size_t> model;
        std::optional<ModelProposal> proposal;
    };
    const Choice* Current() const;
    void ShowChoice();
    void Take(bool proposal);

    std::vector<Choice> choices_;
    std::optional<Choice> taken_;
    QListWidget* list_ = nullptr;
    QPushButton* newModelButton_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

// What the dialog would show of an identity that found nothing: what was
// looked for, or the files' contents and checks, and the notes.
QString IdentityText(const CardIdentity& identity);

}  // namespace tavolet
