#pragma once

#include <optional>
#include <string>

namespace tavolet::platform {

// The languages the program speaks. Russian is its own; English comes from
// translations.
enum class Language { Russian, English };

// What the language is chosen from: the variables as set (absent: unset).
struct LanguageEnvironment {
    std::optional<std::string> tavoletLang;  // TAVOLET_LANG: "ru" or "en" wins over the rest
    std::optional<std::string> lcAll;        // LC_ALL, then LC_MESSAGES, then LANG, as POSIX orders them
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
};

// English for an English system language ("en", "en_GB.UTF-8", ...), else
// Russian, which is also what an unset or "C" locale gets.
Language ChooseLanguage(const LanguageEnvironment& environment);

// The same from this process's environment.
Language LanguageFromEnvironment();

}  // namespace tavolet::platform
