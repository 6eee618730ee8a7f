#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavolet {

bool IsValidUtf8(std::string_view bytes);

// Model names are stored as bytes. Files saved on Windows are in code page
// 1251, newer ones in UTF-8: valid UTF-8 is kept, anything else is read as
// Windows-1251. Returns UTF-8.
std::string DisplayNameUtf8(std::string_view bytes);

// The UTF-8 text in Windows-1251; empty when it is no valid UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> Windows1251Of(std::string_view utf8);

// Text safe to print on a terminal: control bytes and invalid UTF-8 become
// \xNN escapes. For paths and names taken from the outside; the card check's
// report lines and the command line's messages both quote them.
std::string PrintableText(std::string_view bytes);
std::string PrintablePath(const std::filesystem::path& path);

}  // namespace tavolet
