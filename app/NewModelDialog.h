#pragma once

#include "session/ModelEditor.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavolet {

class MessageAreaOutline;
class MessagePresenter;

// A catalogue line made field by field (a new model, or one of the
// catalogue's edited), its rules the ModelEditor's: every change is checked
// at once, what is wrong is listed under the fields, and Save waits until
// nothing is. The test pattern button writes the model as it stands onto a
// card; Save puts the line into the user's catalogue and Remove takes the
// edited model's out, each accepting the dialog once done.
class NewModelDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { none, saved, removed };

    // `writePattern` asks for a card and writes the editor's test pattern onto it.
    NewModelDialog(ModelEditor editor, MessagePresenter& messages, std::function<void(const ModelEditor&)> writePattern,
                   QWidget* parent = nullptr);
    ~NewModelDialog() override;

    const ModelEditor& Editor() const { return editor_; }
    // What the accepted dialog did to the user's catalogue.
    Outcome Done() const { return done_; }

private:
    QLineEdit* AddField(ModelField field, const char* name);
    void ShowView();
    void Save();
    void Remove();
    // What the user's catalogue said to the change: told, and the dialog done.
    void Finish(const CatalogueChange& change, Outcome outcome);

    ModelEditor editor_;
    MessagePresenter& messages_;
    std::function<void(const ModelEditor&)> writePattern_;
    Outcome done_ = Outcome::none;

    std::array<QLineEdit*, 8> fields_{};
    QComboBox* depthList_ = nullptr;
    QComboBox* kindList_ = nullptr;
    MessageAreaOutline* outline_ = nullptr;
    QLabel* lineLabel_ = nullptr;
    QLabel* destinationLabel_ = nullptr;
    QLabel* reasonsLabel_ = nullptr;
    QLabel* notesLabel_ = nullptr;
    QPushButton* patternButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

}  // namespace tavolet
