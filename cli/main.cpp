/*
 * Hands the arguments after the program name to RunCli and returns its result as the exit status.
 * Translations are installed first, so later messages can use them. An escaping standard exception
 * is printed to stderr and ends in kExitFailed.
 */
#include "text/UserText.h"
#include "cli/Commands.h"
#include "platform/Language.h"
#include "translations/Translations.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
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
