#include "app/MessageBoxes.h"

#include "app/Texts.h"
#include "translations/Translations.h"

#include <QMessageBox>

namespace tavolet {

namespace {

class QtMessagePresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override {
        QMessageBox::Icon icon = QMessageBox::Information;
        if (request.icon == MessageIcon::Warning) icon = QMessageBox::Warning;
        if (request.icon == MessageIcon::Critical) icon = QMessageBox::Critical;
        QMessageBox box(icon, request.caption, request.text, QMessageBox::Ok);
        box.exec();
    }
    bool ask(const MessageBoxRequest& request) override {
        QMessageBox box(QMessageBox::Warning, request.caption, request.text, QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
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

void ShowException(MessagePresenter& presenter, const QString& message) {
    Present(presenter, MessageIcon::Critical, QStringLiteral("Tavolet"), message);
}

}  // namespace tavolet
