#include "cli/Commands.h"
#include "imaging/loading/QtReading.h"
#include "imaging/text/OwnGuiApplication.h"
#include "platform/Language.h"
#include "text/UserText.h"
#include "translations/Translations.h"

#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

int Run(int argc, char** argv) {
    try {
        tavolet::InstallTranslations(tavolet::platform::LanguageFromEnvironment());
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        return tavolet::cli::RunCli(args);
    } catch (const std::bad_alloc&) {
        std::cerr << "tavolet-cli: " << tavolet::Translated(TAVOLET_EN_NOOP("core", "not enough memory")) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "tavolet-cli: " << error.what() << '\n';
    }
    return tavolet::cli::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's GUI costs its start: it starts only when a picture's reader may
    // draw with it (an SVG's text), and lives until the end.
    std::unique_ptr<tavolet::OwnGuiApplication> gui;
    tavolet::loading::SetGuiStarter([&gui] {
        if (!gui) gui = tavolet::OwnGuiApplication::UnlessRunning();
    });
    const int status = Run(argc, argv);
    tavolet::loading::SetGuiStarter({});
    return status;
}
