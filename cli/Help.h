#pragma once

// The texts made from the option and command tables (cli/Arguments.h), so
// that --help and the manual page always name what the parser takes.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolet::cli {

// Terminal columns of UTF-8 text: its code points (translations are not all
// ASCII; no text here holds wide characters).
std::size_t Columns(std::string_view text);

// `text` followed by spaces up to `width` columns.
std::string Padded(std::string text, std::size_t width);

// What `tavolet-cli --help` prints.
const std::string& HelpText();

// The manual page tavolet-cli(1), in roff.
std::string ManPage(const std::string& version);

}  // namespace tavolet::cli
