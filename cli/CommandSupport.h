#pragma once

// What the commands share: the catalogue as the options name it, the model
// list's lines, the card folder's check and the error line.

#include "catalogue/DeviceInfo.h"
#include "cli/Arguments.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet::cli {

inline constexpr const char* kProgram = "tavolet-cli";

// "tavolet-cli: text" on standard error.
void PrintError(std::string_view text);

// --catalogue names the file; otherwise it is looked for where the window
// looks. Its problems go to standard error; empty when it could not be read.
// `file` receives the name read, for the texts that name it.
std::optional<std::vector<DeviceInfo>> LoadCatalogue(const Arguments& arguments, std::string* file = nullptr);

// The models of `table` at `indices` (0-based), one line each, exactly as
// `models` lists them: number, name, screen size, bits per pixel, what is
// written.
void PrintModelLines(const std::vector<DeviceInfo>& table, const std::vector<std::size_t>& indices);

// Whether a card folder given on the command line is there; the message
// when not.
std::optional<std::string> CardFolderProblem(const std::filesystem::path& cardRoot);

// tavolet-cli identify (Identify.cpp).
int RunIdentify(const Arguments& arguments);

}  // namespace tavolet::cli
