#include "app/MessageBoxes.h"

#include "app/Texts.h"
#include "translations/Translations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

namespace tavolet {

namespace {

// A choice's number, on its button.
constexpr const char* kChoiceProperty = "tavoletChoice";

class QtMessagePresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override { MessageBoxFor(request)->exec(); }
    bool ask(const MessageBoxRequest& request) override { return MessageBoxFor(request)->exec() == QMessageBox::Yes; }
    int choose(const MessageBoxRequest& request) override {
        const std::unique_ptr<QMessageBox> box = MessageBoxFor(request);
        box->exec();
        const QAbstractButton* clicked = box->clickedButton();
        const QVariant choice = clicked ? clicked->property(kChoiceProperty) : QVariant();
        return choice.isValid() ? choice.toInt() : -1;
    }
};

void Present(MessagePresenter& presenter, MessageIcon icon, const QString& caption, const QString& text) {
    presenter.present({icon, caption, CutToCharacters(text, kMaxMessageCharacters)});
}

}  // namespace

MessagePresenter& StandardMessagePresenter() {
    static QtMessagePresenter presenter;
    return presenter;
}

std::unique_ptr<QMessageBox> MessageBoxFor(const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::Information;
    if (request.icon == MessageIcon::Warning || request.question) icon = QMessageBox::Warning;
    if (request.icon == MessageIcon::Critical) icon = QMessageBox::Critical;
    auto box = std::make_unique<QMessageBox>(icon, request.caption, request.text);
    if (request.question) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return box;
    }
    for (qsizetype i = 0; i < request.choices.size(); ++i) {
        box->addButton(request.choices[i], QMessageBox::AcceptRole)->setProperty(kChoiceProperty, int(i));
    }
    box->setDefaultButton(box->addButton(QMessageBox::Ok));
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

QString CutToCharacters(const QString& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character starts at every unit that is not the second half of a pair.
        if (!text.at(i).isLowSurrogate()) {
            if (characters == maxCharacters) return text.left(i);
            ++characters;
        }
    }
    return text;
}

void ShowInfo(MessagePresenter& presenter, const QString& text) {
    Present(presenter, MessageIcon::Information, QStringLiteral("Tavolet"), text);
}

void ShowWarning(MessagePresenter& presenter, const QString& text) {
    Present(presenter, MessageIcon::Warning, CoreText(kWarningCaption), text);
}

bool AskYesNo(MessagePresenter& presenter, const QString& text) {
    MessageBoxRequest request{MessageIcon::Warning, CoreText(kWarningCaption),
                              CutToCharacters(text, kMaxMessageCharacters)};
    request.question = true;
    return presenter.ask(request);
}

void ShowFatal(MessagePresenter& presenter, const QString& text) {
    Present(presenter, MessageIcon::Warning, CoreText(kErrorCaption), text);
}

int ChooseAfterFatal(MessagePresenter& presenter, const QString& text, const QStringList& choices) {
    MessageBoxRequest request{MessageIcon::Warning, CoreText(kErrorCaption),
                              CutToCharacters(text, kMaxMessageCharacters)};
    request.choices = choices;
    return presenter.choose(request);
}

void ShowException(MessagePresenter& presenter, const QString& message) {
    Present(presenter, MessageIcon::Critical, QStringLiteral("Tavolet"), message);
}

}  // namespace tavolet
