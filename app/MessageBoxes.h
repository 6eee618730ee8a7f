#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class QMessageBox;

namespace tavolet {

enum class MessageIcon { Information, Warning, Critical };

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::Information;
    QString caption;
    QString text;
    bool question = false;     // Yes and No buttons, No the default, instead of OK
    QStringList choices = {};  // buttons to go on with, before OK (see choose)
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
    // Shows a box with the request's choices beside OK and returns the
    // choice pressed, -1 for OK or the close box. A presenter that only
    // shows boxes chooses nothing.
    virtual int choose(const MessageBoxRequest& request) {
        present(request);
        return -1;
    }
};

// The QMessageBox presenter, the one a real run uses.
MessagePresenter& StandardMessagePresenter();
// The box it shows for `request`, not yet shown.
std::unique_ptr<QMessageBox> MessageBoxFor(const MessageBoxRequest& request);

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
// The same with ways out of it: the choice taken, -1 for none (OK).
int ChooseAfterFatal(MessagePresenter& presenter, const QString& text, const QStringList& choices);
// An exception that reached the event loop or start-up.
void ShowException(MessagePresenter& presenter, const QString& message);

}  // namespace tavolet
