#pragma once

#include "imaging/Render.h"
#include "imaging/TextLayer.h"
#include "session/TextSettings.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavolet::cli {

// What the options of one logo slot ask for.
struct SlotOptions {
    std::optional<std::string> picture;
    // The slot settings given, by the id of their row in the slot settings
    // table; the others keep their defaults.
    std::map<std::string, double, std::less<>> settings;
    std::optional<Placement> position;
    std::optional<int> quarterTurns;  // clockwise, 0 to 3
    // The text layer: the text itself or a UTF-8 file holding it, then how it looks.
    std::optional<std::string> text;
    std::optional<std::string> textFile;
    std::optional<std::string> textFont;
    std::optional<int> textSize;
    bool textBold = false;
    std::optional<TextAlign> textAlign;
    std::optional<TextAnchor> textPlace;
    std::optional<Placement> textPosition;
    std::optional<TextInk> textColor;
    std::optional<TextPlate> textPlate;
    bool pattern = false;  // the model's test pattern instead of a picture

    // Any adjustment of the picture given, picture aside.
    bool anyAdjustment() const { return !settings.empty() || position || quarterTurns; }
    // Any text option given; a text alone makes a logo too.
    bool anyText() const {
        return text || textFile || textFont || textSize || textBold || textAlign || textPlace || textPosition ||
               textColor || textPlate;
    }
    bool any() const { return picture || pattern || anyAdjustment() || anyText(); }
    // The text settings asked for, the text itself aside (read by the command).
    TextSettings textSettings() const;
};

enum class Command { Help, Version, Models, Make, Inspect, Backups, Restore, Identify, Calibrate };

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
    bool dryRun = false;
    bool removePackage = false;
    std::optional<std::string> inspectPath;
    std::optional<std::string> restoreFrom;  // a backup's number in `backups`, or its folder
    bool noBackup = false;
    std::optional<std::string> png;
    std::optional<std::string> photo;  // calibrate's photo of the reader
    bool write = false;                // calibrate: into the user's catalogue
};

struct ParsedArguments {
    Arguments arguments;
    std::string error;  // one line; empty when the command line is sound
    bool ok() const { return error.empty(); }
};

// argv[1..argc) as given; nothing is looked up on disk.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// ---- the option table ------------------------------------------------------
// The parser reads it, and --help and the manual page are written from it: an
// option is declared once, as one entry of OptionRows() (Arguments.cpp) with
// its field in Arguments or SlotOptions, or as a row of the slot settings
// table (session/SlotSettings.h). BothSlots(suffix, ...) declares a
// --startup<suffix>/--shutdown<suffix> pair at once.

// The commands that take an option, as bits.
using CommandSet = unsigned;
constexpr CommandSet CommandBit(Command command) { return 1u << static_cast<unsigned>(command); }
template <typename... Commands>
constexpr CommandSet For(Commands... commands) {
    return (CommandBit(commands) | ...);
}

// Stores an option's value (empty for a switch) into the arguments; returns
// the one-line error, or nothing when the value is sound. `name` is the
// option's name, for the messages.
using StoreOption = std::function<std::string(Arguments&, const std::string& value, const std::string& name)>;

struct OptionSpec {
    std::string name;               // "--catalogue"
    std::string valueName;          // the value's placeholder in the help ("FILE"); empty for a switch
    CommandSet commands = 0;        // the commands that take it
    StoreOption store;              // unset for the options that stand for a command
    std::string shortName;          // "-h"; mostly empty
    std::optional<Command> stands;  // --help and --version: the option is the command
    // For the usage lines: the slot an option belongs to ("startup"), and
    // whether it names that slot's picture.
    std::string slot;
    bool slotPicture = false;

    bool takesValue() const { return !valueName.empty(); }
};

// One entry of the option list in --help: the options shown together and
// what they do, wrapped by --help.
struct OptionRow {
    std::vector<OptionSpec> options;
    std::string help;
};

struct CommandSpec {
    Command command;
    std::string name;  // as typed: "make"
    // The command's operands and the options with a fixed place in its usage
    // line, e.g. "(--model | --model-index) --card"; the other options of the
    // command follow it in brackets.
    std::string usage;
    std::string help;
};

const std::vector<OptionRow>& OptionRows();
const std::vector<CommandSpec>& CommandSpecs();

}  // namespace tavolet::cli
