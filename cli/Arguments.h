#pragma once

#include "imaging/Render.h"

#include <optional>
#include <string>
#include <vector>

namespace tavolet::cli {

// What the options of one logo slot ask for.
struct SlotOptions {
    std::optional<std::string> picture;
    std::optional<int> brightness;
    std::optional<int> contrast;
    bool dither = false;
    std::optional<Placement> position;

    // Any adjustment given, picture aside.
    bool anyAdjustment() const { return brightness || contrast || dither || position; }
    bool any() const { return picture || anyAdjustment(); }
    RenderSettings settings() const;
};

enum class Command { Help, Version, Models, Make, Inspect };

struct Arguments {
    Command command = Command::Help;
    std::string catalogue;  // bytes as given; the default is devices.ini
    bool catalogueGiven = false;
    std::optional<std::string> modelName;
    std::optional<int> modelIndex;  // 1-based
    std::optional<std::string> card;
    SlotOptions startup;
    SlotOptions shutdown;
    std::optional<std::string> preview;
    std::optional<std::string> inspectPath;
    std::optional<std::string> png;
};

struct ParsedArguments {
    Arguments arguments;
    std::string error;  // one line; empty when the command line is sound
    bool ok() const { return error.empty(); }
};

// argv[1..argc) as given; nothing is looked up on disk.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

const char* HelpText();

}  // namespace tavolet::cli
