#pragma once

#include <QString>

#include <cstdarg>
#include <cstddef>
#include <string>

#if defined(__GNUC__)
#define TAVOLET_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define TAVOLET_PRINTF_FORMAT(f, a)
#endif

namespace tavolet {

enum class MessageIcon { Information, Warning, Critical };

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::Information;
    QString caption;
    QString text;
    bool question = false;  // Yes and No buttons, No the default, instead of OK
};

// Shows a box and returns when the user closed it. The default one is a
// QMessageBox; tests put a recorder in its place.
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

// Replaces the presenter (nullptr restores the default); returns the old one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

constexpr std::size_t kMaxMessageCharacters = 4095;

// The first `maxCharacters` characters of UTF-8 `text`, never cutting inside
// a character.
std::string CutToCharacters(const std::string& text, std::size_t maxCharacters);

// printf-style formatting, cut to kMaxMessageCharacters characters.
std::string FormatMessageTextV(const char* format, std::va_list args);
std::string FormatMessageText(const char* format, ...) TAVOLET_PRINTF_FORMAT(1, 2);

void ShowInfo(const char* format, ...) TAVOLET_PRINTF_FORMAT(1, 2);
void ShowWarning(const char* format, ...) TAVOLET_PRINTF_FORMAT(1, 2);
// A yes/no question in a warning box (caption "Warning", default button No);
// true when the user answered Yes.
bool AskYesNo(const char* format, ...) TAVOLET_PRINTF_FORMAT(1, 2);
// Shows the box, then asks the application to end. The caller goes on; the
// event loop ends at its next turn, or never starts.
void ShowFatal(const char* format, ...) TAVOLET_PRINTF_FORMAT(1, 2);

// The same boxes shown through `presenter`, the text as it is.
void ShowInfo(MessagePresenter& presenter, const QString& text);
void ShowWarning(MessagePresenter& presenter, const QString& text);
bool AskYesNo(MessagePresenter& presenter, const QString& text);

// The application's standard error box for an exception that reached the
// event loop or start-up.
void ShowException(const QString& message);

bool TerminationRequested();
void ClearTerminationRequest();

}  // namespace tavolet
