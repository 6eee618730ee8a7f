#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <vector>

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

QtMessagePresenter defaultPresenter;
MessagePresenter* activePresenter = &defaultPresenter;
bool terminationRequested = false;

void Present(MessageIcon icon, const char* caption, const std::string& text) {
    activePresenter->present({icon, QString::fromUtf8(caption), QString::fromStdString(text)});
}

}  // namespace

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = activePresenter;
    activePresenter = presenter ? presenter : &defaultPresenter;
    return previous == &defaultPresenter ? nullptr : previous;
}

std::string CutToCharacters(const std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == maxCharacters) return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

std::string FormatMessageTextV(const char* format, std::va_list args) {
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return CutToCharacters(std::string(buffer.data(), static_cast<std::size_t>(length)), kMaxMessageCharacters);
}

std::string FormatMessageText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageTextV(format, args);
    va_end(args);
    return text;
}

void ShowInfo(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatMessageTextV(format, args);
    va_end(args);
    Present(MessageIcon::Information, "Tavolet", text);
}

void ShowWarning(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatMessageTextV(format, args);
    va_end(args);
    Present(MessageIcon::Warning, "Warning", text);
}

bool AskYesNo(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatMessageTextV(format, args);
    va_end(args);
    MessageBoxRequest request{MessageIcon::Warning, QStringLiteral("Warning"), QString::fromStdString(text)};
    request.question = true;
    return activePresenter->ask(request);
}

void ShowInfo(MessagePresenter& presenter, const QString& text) {
    presenter.present({MessageIcon::Information, QStringLiteral("Tavolet"), text});
}

void ShowWarning(MessagePresenter& presenter, const QString& text) {
    presenter.present({MessageIcon::Warning, QStringLiteral("Warning"), text});
}

bool AskYesNo(MessagePresenter& presenter, const QString& text) {
    return presenter.ask({MessageIcon::Warning, QStringLiteral("Warning"), text, true});
}

void ShowFatal(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatMessageTextV(format, args);
    va_end(args);
    Present(MessageIcon::Warning, "Error", text);
    // A quit request made before the event loop runs would be lost, so the
    // flag is what start-up looks at; a running loop is told directly.
    terminationRequested = true;
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void ShowException(const QString& message) {
    activePresenter->present({MessageIcon::Critical, QStringLiteral("Tavolet"), message});
}

bool TerminationRequested() { return terminationRequested; }
void ClearTerminationRequest() { terminationRequested = false; }

}  // namespace tavolet
