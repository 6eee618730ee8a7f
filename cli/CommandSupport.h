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

// The usage error's one line on standard error; returns kExitUsage.
int UsageError(std::string_view reason);

// The catalogue file the options name or the search finds, as it is opened;
// empty when none is found.
std::optional<std::string> CatalogueInUse(const Arguments& arguments);

// --catalogue names the file; otherwise it is looked for where the window
// looks. Its problems go to standard error; empty when it could not be read.
// `file` receives the name read, for the texts that name it.
std::optional<std::vector<DeviceInfo>> LoadCatalogue(const Arguments& arguments, std::string* file = nullptr);

// The model the options name; the stored bytes first, then the name as shown
// (a Windows-1251 name typed on a UTF-8 terminal). `source` names the
// catalogue in the error.
struct ModelChoice {
    const DeviceInfo* device = nullptr;
    std::string error;
};
ModelChoice ChooseModel(const std::vector<DeviceInfo>& table, const Arguments& arguments, const std::string& source);

// A model's name as a terminal shows it.
std::string ShownName(const DeviceInfo& device);

// The models of `table` at `indices` (0-based), one line each, exactly as
// `models` lists them: number, name, screen size, bits per pixel, what is
// written.
void PrintModelLines(const std::vector<DeviceInfo>& table, const std::vector<std::size_t>& indices);

// Whether a card folder given on the command line is there; the message
// when not.
std::optional<std::string> CardFolderProblem(const std::filesystem::path& cardRoot);

// tavolet-cli identify (Identify.cpp).
int RunIdentify(const Arguments& arguments);

// tavolet-cli calibrate (Calibrate.cpp).
int RunCalibrate(const Arguments& arguments);

}  // namespace tavolet::cli
