/*
 * Picks the interface language by comparing environment strings: the variables are first copied
 * into a plain struct, and the choice is made from that struct alone.
 */
#include "platform/Language.h"

#include <cstdlib>

namespace tavolet::platform {

namespace {

bool IsEnglish(const std::string& locale) {
    // What follows "en" must end the language code: "en_GB.UTF-8" passes, a longer code such as
    // "enm" does not.
    return locale == "en" || locale.starts_with("en_") || locale.starts_with("en.") || locale.starts_with("en@");
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace

Language ChooseLanguage(const LanguageEnvironment& environment) {
    if (environment.tavoletLang == "en") return Language::English;
    if (environment.tavoletLang == "ru") return Language::Russian;
    // The first of the locale variables that is set and not empty decides.
    for (const auto* variable : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        // LC_ALL=C beside LANG=en_US gives Russian, since the loop stops at LC_ALL.
        if (*variable && !(*variable)->empty()) return IsEnglish(**variable) ? Language::English : Language::Russian;
    }
    return Language::Russian;
}

Language LanguageFromEnvironment() {
    return ChooseLanguage({Variable("TAVOLET_LANG"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
}

}  // namespace tavolet::platform
