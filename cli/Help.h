#pragma once

// The texts made from the option and command tables (cli/Arguments.h), so
// that --help and the manual page always name what the parser takes.

#include <string>

namespace tavolet::cli {

// What `tavolet-cli --help` prints.
const std::string& HelpText();

// The manual page tavolet-cli(1), in roff.
std::string ManPage(const std::string& version);

}  // namespace tavolet::cli
