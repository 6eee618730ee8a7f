#include "platform/Language.h"

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

TEST(Language, ChosenFromTheOverrideThenThePosixLocaleVariables) {
    struct Case {
        const char* name;
        LanguageEnvironment environment;
        Language expected;
    };
    const std::nullopt_t unset = std::nullopt;
    const Case cases[] = {
        {"nothing set", {unset, unset, unset, unset}, Language::Russian},
        {"C locale", {unset, unset, unset, "C.UTF-8"}, Language::Russian},
        {"Russian system", {unset, unset, unset, "ru_RU.UTF-8"}, Language::Russian},
        {"English system", {unset, unset, unset, "en_GB.UTF-8"}, Language::English},
        {"bare en", {unset, unset, unset, "en"}, Language::English},
        {"German system", {unset, unset, unset, "de_DE.UTF-8"}, Language::Russian},
        {"messages English", {unset, unset, "en_US.UTF-8", "ru_RU.UTF-8"}, Language::English},
        {"messages Russian", {unset, unset, "ru_RU.UTF-8", "en_US.UTF-8"}, Language::Russian},
        {"LC_ALL first", {unset, "ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, Language::Russian},
        {"empty LC_ALL passed over", {unset, "", unset, "en_US.UTF-8"}, Language::English},
        {"override en", {"en", unset, unset, "ru_RU.UTF-8"}, Language::English},
        {"override ru", {"ru", "en_US.UTF-8", unset, "en_US.UTF-8"}, Language::Russian},
        {"unknown override ignored", {"de", unset, unset, "en_US.UTF-8"}, Language::English},
        {"english-like name", {unset, unset, unset, "eng"}, Language::Russian},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseLanguage(c.environment), c.expected) << c.name;
}

}  // namespace
}  // namespace tavolet::platform
