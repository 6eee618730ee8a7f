#include "imaging/text/OwnGuiApplication.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace tavolet {

namespace {

// A fatal message is still said, as Qt's own handler would before it stops.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
}

}  // namespace

std::string OwnGuiPlatforms(const char* chosen) {
    constexpr std::string_view kOffscreen = "offscreen";
    const std::string_view named = chosen ? chosen : "";
    // Qt tries the platforms in the list's order and takes the first that starts.
    return named.empty() ? std::string(kOffscreen) : std::string(named) + ';' + std::string(kOffscreen);
}

struct OwnGuiApplication::Parts {
    Parts() : previous(qInstallMessageHandler(QuietMessages)) {}
    ~Parts() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
    std::string name = "tavolet-cli";
    std::string option = "-platform";
    std::string platforms = OwnGuiPlatforms(std::getenv("QT_QPA_PLATFORM"));
    std::vector<char*> argv = {name.data(), option.data(), platforms.data(), nullptr};
    // Qt keeps argc and argv for the application's lifetime.
    int argc = 3;
    QGuiApplication application{argc, argv.data()};
};

OwnGuiApplication::OwnGuiApplication() : parts_(std::make_unique<Parts>()) {}

OwnGuiApplication::~OwnGuiApplication() = default;

std::unique_ptr<OwnGuiApplication> OwnGuiApplication::UnlessRunning() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    return std::make_unique<OwnGuiApplication>();
}

}  // namespace tavolet
