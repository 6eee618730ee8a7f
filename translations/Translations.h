#pragma once

// The language of one run, for both front ends: our own translation, Qt's own
// (its dialogs and buttons), the default locale and the core's texts all
// follow the one language chosen at start.

#include "platform/Language.h"

#include <QString>

#include <string>

namespace tavolet {

// Loads and installs the translations for `language`: tavolet_<language>.qm
// from the built-in resources and, for Russian, Qt's own qtbase_ru.qm from
// QLibraryInfo's translations path (package qt6-translations-l10n; without it
// Qt's dialogs stay English). Installs them into the running
// QCoreApplication, if there is one, sets QLocale's default and hands the core
// a translator. Call once at start; a later call replaces the earlier one.
void InstallTranslations(platform::Language language);

platform::Language CurrentLanguage();

// `source` from `context` in the current language (the source itself when
// there is no translation), as UTF-8. Works without a QCoreApplication.
std::string TranslatedText(const char* context, const char* source);

// A finished core text in the current language: the translation of a fixed
// core text, otherwise the text unchanged (texts put together in the core
// are translated piece by piece as they are made).
QString CoreText(const std::string& text);

}  // namespace tavolet
