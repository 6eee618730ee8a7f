#pragma once

// The core's user texts are Russian, the program's own language. They stay
// plain strings here; the front ends translate them. A text is marked where it
// is defined, so that lupdate finds it (the build tells lupdate that this
// macro is QT_TRANSLATE_NOOP), and a text put together from pieces passes each
// piece through Translated() before filling it in.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#define TAVOLET_TR_NOOP(context, text) text
// The command line's own texts are English in the source (its manual page
// is written from them) and marked with this one instead: lupdate takes them
// into the Russian file, the Russian texts above into the English one.
#define TAVOLET_EN_NOOP(context, text) text

namespace tavolet {

// The context of every core text in the translation files.
inline constexpr const char* kCoreTextContext = "core";

// Returns the translation of a marked core text. Set once at start by a
// front end, before any text is made; none set: the text itself.
using TextTranslator = std::string (*)(const char* source);
void SetTextTranslator(TextTranslator translator);
std::string Translated(const char* source);

// `pattern` with %1 .. %9 replaced by the arguments in order.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// "21 800": the digits in groups of three, for a number to be read at a glance.
std::string GroupedDigits(std::uint64_t value);

}  // namespace tavolet
