#pragma once

#include <QString>

#include <cstddef>

namespace tavolet {

enum class MessageIcon { Information, Warning, Critical };

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::Information;
    QString caption;
    QString text;
    bool question = false;  // Yes and No buttons, No the default, instead of OK
};

// Shows a box and returns when the user closed it. The window's is a
// QMessageBox; tests pass a recorder.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void present(const MessageBoxRequest& request) = 0;
    // Asks a yes/no question and returns true for Yes. A presenter that only
    // shows boxes answers No, so nothing risky happens by default.
    virtual bool ask(const MessageBoxRequest& request) {
        present(request);
        return false;
    }
};

// The QMessageBox presenter, the one a real run uses.
MessagePresenter& StandardMessagePresenter();

// Longer texts are cut there, never inside a character: a box taller than
// the screen hides its own OK button.
constexpr std::size_t kMaxMessageCharacters = 4095;
QString CutToCharacters(const QString& text, std::size_t maxCharacters);

// The boxes the program shows, each with its caption.
void ShowInfo(MessagePresenter& presenter, const QString& text);
void ShowWarning(MessagePresenter& presenter, const QString& text);
// A yes/no question in a warning box (default button No); true for Yes.
bool AskYesNo(MessagePresenter& presenter, const QString& text);
// A fault that keeps the program from starting.
void ShowFatal(MessagePresenter& presenter, const QString& text);
// An exception that reached the event loop or start-up.
void ShowException(MessagePresenter& presenter, const QString& message);

}  // namespace tavolet
