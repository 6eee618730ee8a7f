#include "cli/Arguments.h"

#include "catalogue/Catalogue.h"
#include "session/SlotSettings.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolet::cli {

namespace {

// The messages are English in the source; a Russian run shows them in Russian.
std::string Say(const char* pattern, std::initializer_list<std::string_view> arguments) {
    return FillText(Translated(pattern), arguments);
}

// "a, b or c"
std::string OrList(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += i + 1 == items.size() ? Translated(TAVOLET_EN_NOOP("core", " or ")) : ", ";
        list += items[i];
    }
    return list;
}

// Plain decimal, an optional '-' only where negatives make sense; no blanks,
// no '+', nothing after the digits.
std::optional<int> ParseInteger(std::string_view text, bool allowNegative, std::int64_t min, std::int64_t max) {
    bool negative = false;
    if (allowNegative && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Placement> ParsePosition(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    const auto left = ParseInteger(text.substr(0, comma), true, kMin, kMax);
    const auto top = ParseInteger(text.substr(comma + 1), true, kMin, kMax);
    if (!left || !top) return std::nullopt;
    return Placement{*left, *top};
}

std::string Echo(const std::string& value) { return "\"" + PrintableText(value) + "\""; }

// ---- how values are stored --------------------------------------------------

template <typename T>
std::string StoreOnce(std::optional<T>& field, T value, const std::string& name) {
    if (field) return Say(TAVOLET_EN_NOOP("core", "%1 is given twice"), {name});
    field = std::move(value);
    return {};
}

// Text kept as given, once. Owner is Arguments or SlotOptions.
template <typename Owner>
auto Text(std::optional<std::string> Owner::*field) {
    return [field](Owner& owner, const std::string& value, const std::string& name) {
        return StoreOnce(owner.*field, value, name);
    };
}

template <typename Owner>
auto Switch(bool Owner::*field) {
    return [field](Owner& owner, const std::string&, const std::string& name) {
        if (owner.*field) return Say(TAVOLET_EN_NOOP("core", "%1 is given twice"), {name});
        owner.*field = true;
        return std::string();
    };
}

// One of a few named values: "--startup-fit whole".
template <typename Owner, typename Value>
auto Choice(std::optional<Value> Owner::*field, std::vector<std::pair<std::string, Value>> names) {
    return [field, names = std::move(names)](Owner& owner, const std::string& value, const std::string& name) {
        for (const auto& [text, choice] : names) {
            if (value == text) return StoreOnce(owner.*field, choice, name);
        }
        std::vector<std::string> list;
        for (const auto& entry : names) list.push_back(entry.first);
        return Say(TAVOLET_EN_NOOP("core", "%1 must be %2, not %3"), {name, OrList(list), Echo(value)});
    };
}

// Why `value` is none of the row's values, in the words of its kind; the
// range and the names come from the row.
std::string NotAValueOf(const SlotSettingInfo& row, const std::string& value, const std::string& name) {
    switch (row.kind) {
    case SettingKind::whole:
        return Say(TAVOLET_EN_NOOP("core", "%1 must be a whole number from %2 to %3, not %4"),
                   {name, ValueText(row, row.min), ValueText(row, row.max), Echo(value)});
    case SettingKind::number:
        return Say(TAVOLET_EN_NOOP("core", "%1 must be a number from %2 to %3 in steps of %4, not %5"),
                   {name, ValueText(row, row.min), ValueText(row, row.max), ValueText(row, row.step), Echo(value)});
    case SettingKind::choice: break;
    case SettingKind::onOff: return Say(TAVOLET_EN_NOOP("core", "%1 takes no value"), {name});
    }
    std::vector<std::string> names;
    for (const SettingChoice& choice : row.choices) names.emplace_back(choice.name);
    return Say(TAVOLET_EN_NOOP("core", "%1 must be %2, not %3"), {name, OrList(names), Echo(value)});
}

// A row of the slot settings table: a switch for on/off, else its value.
auto SlotSettingStore(const SlotSettingInfo& row) {
    return [&row](SlotOptions& options, const std::string& value, const std::string& name) {
        if (options.settings.contains(row.id)) return Say(TAVOLET_EN_NOOP("core", "%1 is given twice"), {name});
        const std::optional<double> parsed = row.kind == SettingKind::onOff ? 1.0 : ValueOfText(row, value);
        if (!parsed) return NotAValueOf(row, value, name);
        options.settings.emplace(row.id, *parsed);
        return std::string();
    };
}

template <typename Owner>
auto Position(std::optional<Placement> Owner::*field) {
    return [field](Owner& owner, const std::string& value, const std::string& name) {
        const auto place = ParsePosition(value);
        if (!place)
            return Say(TAVOLET_EN_NOOP("core", "%1 must be LEFT,TOP in whole pixels, not %2"), {name, Echo(value)});
        return StoreOnce(owner.*field, *place, name);
    };
}

// A clockwise turn in degrees: 0, 90, 180 or 270, kept as quarter turns.
template <typename Owner>
auto Rotation(std::optional<int> Owner::*field) {
    return [field](Owner& owner, const std::string& value, const std::string& name) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            if (value == std::to_string(quarter * 90)) return StoreOnce(owner.*field, quarter, name);
        }
        return Say(TAVOLET_EN_NOOP("core", "%1 must be 0, 90, 180 or 270, not %2"), {name, Echo(value)});
    };
}

// The text's pixel size.
template <typename Owner>
auto TextSize(std::optional<int> Owner::*field) {
    return [field](Owner& owner, const std::string& value, const std::string& name) {
        const auto number = ParseInteger(value, false, kMinTextSize, kMaxTextSize);
        if (!number) {
            return Say(TAVOLET_EN_NOOP("core", "%1 must be a whole number of pixels from %2 to %3, not %4"),
                       {name, std::to_string(kMinTextSize), std::to_string(kMaxTextSize), Echo(value)});
        }
        return StoreOnce(owner.*field, *number, name);
    };
}

// Text as given, which must be something.
template <typename Owner>
auto NonEmptyText(std::optional<std::string> Owner::*field) {
    return [field](Owner& owner, const std::string& value, const std::string& name) {
        if (value.empty()) return Say(TAVOLET_EN_NOOP("core", "%1 needs a text, not an empty one"), {name});
        if (!IsValidUtf8(value)) return Say(TAVOLET_EN_NOOP("core", "%1 is not UTF-8 text"), {name});
        return StoreOnce(owner.*field, value, name);
    };
}

std::string StoreCatalogue(Arguments& a, const std::string& value, const std::string& name) {
    if (a.catalogueGiven) return Say(TAVOLET_EN_NOOP("core", "%1 is given twice"), {name});
    a.catalogue = value;
    a.catalogueGiven = true;
    return {};
}

std::string StoreModelIndex(Arguments& a, const std::string& value, const std::string& name) {
    const auto index = ParseInteger(value, false, 1, std::numeric_limits<int>::max());
    if (!index) return Say(TAVOLET_EN_NOOP("core", "%1 must be a model number from 1 on, not %2"), {name, Echo(value)});
    return StoreOnce(a.modelIndex, *index, name);
}

// ---- building the table -------------------------------------------------------

OptionSpec Option(std::string name, std::string valueName, CommandSet commands, StoreOption store) {
    OptionSpec option;
    option.name = std::move(name);
    option.valueName = std::move(valueName);
    option.commands = commands;
    option.store = std::move(store);
    return option;
}

// --help and --version: given in place of a command (and, where `commands`
// says so, after one).
OptionSpec StandsFor(Command command, std::string name, std::string shortName, CommandSet commands) {
    OptionSpec option;
    option.name = std::move(name);
    option.shortName = std::move(shortName);
    option.commands = commands;
    option.stands = command;
    return option;
}

using StoreSlotOption = std::function<std::string(SlotOptions&, const std::string& value, const std::string& name)>;

struct Slot {
    const char* name;
    SlotOptions Arguments::*options;
};
constexpr Slot kStartup{"startup", &Arguments::startup};
constexpr Slot kShutdown{"shutdown", &Arguments::shutdown};

// --<slot><suffix>, an option of make; an empty suffix names the slot's picture.
OptionSpec SlotOption(const Slot& slot, const std::string& suffix, std::string valueName, StoreSlotOption store) {
    OptionSpec option = Option("--" + std::string(slot.name) + suffix, std::move(valueName), For(Command::Make),
                               [options = slot.options, store = std::move(store)](
                                   Arguments& a, const std::string& value, const std::string& name) {
                                   return store(a.*options, value, name);
                               });
    option.slot = slot.name;
    option.slotPicture = suffix.empty();
    return option;
}

// The same setting for both slots: --startup<suffix> and --shutdown<suffix>,
// listed together.
OptionRow BothSlots(const std::string& suffix, const std::string& valueName, const StoreSlotOption& store,
                    std::string help) {
    return {{SlotOption(kStartup, suffix, valueName, store), SlotOption(kShutdown, suffix, valueName, store)},
            std::move(help)};
}

constexpr CommandSet kAllCommands = For(Command::Models, Command::Make, Command::Inspect, Command::Backups,
                                        Command::Restore, Command::Identify, Command::Calibrate);

std::vector<OptionRow> MakeOptionRows();

}  // namespace

// Every option, in the order --help lists them. The help texts are the
// program's own words, wrapped to the terminal by --help.
const std::vector<OptionRow>& OptionRows() {
    static const std::vector<OptionRow> rows = MakeOptionRows();
    return rows;
}

namespace {

std::vector<OptionRow> MakeOptionRows() {
    using enum Command;
    std::vector<OptionRow> rows = {
        {{Option("--catalogue", "FILE", For(Models, Make, Inspect, Identify, Calibrate), StoreCatalogue)},
         TAVOLET_EN_NOOP("core",
                         "model catalogue (default: the first devices.ini of: the current folder, "
                         "$XDG_CONFIG_HOME/tavolet, the program's folder, <prefix>/share/tavolet)")},
        {{Option("--model", "NAME", For(Make, Inspect, Calibrate), Text(&Arguments::modelName))},
         TAVOLET_EN_NOOP("core", "the model with exactly this name (the first, if several share it)")},
        {{Option("--model-index", "N", For(Make, Inspect, Calibrate), StoreModelIndex)},
         TAVOLET_EN_NOOP("core", "the N-th model of the list, as `models` numbers them (1 = first)")},
        {{Option("--card", "DIR", For(Make, Restore, Identify), Text(&Arguments::card))},
         TAVOLET_EN_NOOP("core", "the card's root folder; it must exist")},
        {{SlotOption(kStartup, "", "PICTURE", Text(&SlotOptions::picture))},
         TAVOLET_EN_NOOP("core",
                         "picture of the startup logo, known by its content whatever its name (BMP, JPEG, "
                         "PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...); turned upright as its own "
                         "orientation says")},
        {{SlotOption(kShutdown, "", "PICTURE", Text(&SlotOptions::picture))},
         TAVOLET_EN_NOOP("core", "picture of the shutdown logo (card logo file models only)")},
        BothSlots("-pattern", "", Switch(&SlotOptions::pattern),
                  TAVOLET_EN_NOOP("core",
                                  "instead of a picture, the model's test pattern, drawn in its own levels and "
                                  "written pixel for pixel: frame, grid, every gray level, fine lines, the message "
                                  "area and the catalogue line, to check a new model")),
    };
    // The slot settings, every row of the table: the picture's adjustments,
    // its turn, the choices it is fitted by; then its place.
    const auto addSettings = [&rows](SettingScope scope) {
        for (const SlotSettingInfo& setting : SlotSettingsTable()) {
            if (setting.scope == scope)
                rows.push_back(BothSlots(setting.option, setting.valueName, SlotSettingStore(setting), setting.help));
        }
    };
    addSettings(SettingScope::picture);
    rows.push_back(
        BothSlots("-rotate", "0|90|180|270", Rotation(&SlotOptions::quarterTurns),
                  TAVOLET_EN_NOOP("core",
                                  "turn the picture clockwise by so many degrees, after its EXIF orientation "
                                  "(default 0)")));
    addSettings(SettingScope::slot);
    rows.insert(
        rows.end(),
        {
            BothSlots("-pos", "LEFT,TOP", Position(&SlotOptions::position),
                      TAVOLET_EN_NOOP("core",
                                      "move the picture's top left corner there, as dragging it would: "
                                      "it stays on the screen (default: centred)")),
            BothSlots("-text", "TEXT", NonEmptyText(&SlotOptions::text),
                      TAVOLET_EN_NOOP("core",
                                      "a text over the picture, such as the owner's name and phone, drawn "
                                      "crisp at the screen's resolution, never dithered; newlines in TEXT "
                                      "break lines")),
            BothSlots("-text-file", "FILE", Text(&SlotOptions::textFile),
                      TAVOLET_EN_NOOP("core", "the text from a UTF-8 file instead")),
            BothSlots("-text-font", "FAMILY", NonEmptyText(&SlotOptions::textFont),
                      TAVOLET_EN_NOOP("core",
                                      "the text's font family (default DejaVu Sans; a missing one is "
                                      "replaced by it, with a warning)")),
            BothSlots("-text-size", "PX", TextSize(&SlotOptions::textSize),
                      TAVOLET_EN_NOOP("core", "the font's size in screen pixels, 6 to 400 (default 32)")),
            BothSlots("-text-bold", "", Switch(&SlotOptions::textBold), TAVOLET_EN_NOOP("core", "bold text")),
            BothSlots(
                "-text-align", "left|center|right",
                Choice(&SlotOptions::textAlign,
                       std::vector<std::pair<std::string, TextAlign>>{
                           {"left", TextAlign::left}, {"center", TextAlign::center}, {"right", TextAlign::right}}),
                TAVOLET_EN_NOOP("core", "how the text's lines are aligned with each other (default center)")),
            BothSlots(
                "-text-place", "top|middle|bottom",
                Choice(&SlotOptions::textPlace,
                       std::vector<std::pair<std::string, TextAnchor>>{
                           {"top", TextAnchor::top}, {"middle", TextAnchor::middle}, {"bottom", TextAnchor::bottom}}),
                TAVOLET_EN_NOOP("core",
                                "the text centred across the screen at its top, middle or bottom "
                                "(default: just above the model's message area, else at the bottom)")),
            BothSlots("-text-pos", "LEFT,TOP", Position(&SlotOptions::textPosition),
                      TAVOLET_EN_NOOP("core",
                                      "the top left corner of the text's box (with its padding) there "
                                      "instead, kept on the screen")),
            BothSlots("-text-color", "black|white",
                      Choice(&SlotOptions::textColor,
                             std::vector<std::pair<std::string, TextInk>>{{"black", TextInk::black},
                                                                          {"white", TextInk::white}}),
                      TAVOLET_EN_NOOP("core", "the text's colour (default black)")),
            BothSlots("-text-plate", "none|white|black",
                      Choice(&SlotOptions::textPlate,
                             std::vector<std::pair<std::string, TextPlate>>{
                                 {"none", TextPlate::none}, {"white", TextPlate::white}, {"black", TextPlate::black}}),
                      TAVOLET_EN_NOOP("core",
                                      "a plate behind the text with a small padding, so that it stays "
                                      "readable over a photo (default none)")),
            {{Option("--preview", "DIR", For(Make), Text(&Arguments::preview))},
             TAVOLET_EN_NOOP("core",
                             "also write DIR/startup.png (and shutdown.png): the whole screen as "
                             "the reader will show it, read back from the files written")},
            {{Option("--dry-run", "", For(Make), Switch(&Arguments::dryRun))},
             TAVOLET_EN_NOOP("core",
                             "do everything but write: list each file with its size (a package as "
                             "N of LIMIT bytes); fails with the create command's text when it would")},
            {{Option("--remove-package", "", For(Make), Switch(&Arguments::removePackage))},
             TAVOLET_EN_NOOP("core",
                             "card logo file models: after the logo is written, delete an old ZOVIDERE.PAK and "
                             "ZOVIDERE.LST from the card (the reader may install that package instead)")},
            {{Option("--no-backup", "", For(Make, Restore), Switch(&Arguments::noBackup))},
             TAVOLET_EN_NOOP("core",
                             "write without first copying the card's old logo into the backups folder "
                             "($XDG_DATA_HOME/tavolet/backups, by default ~/.local/share/tavolet/backups)")},
            {{Option("--write", "", For(Calibrate), Switch(&Arguments::write))},
             TAVOLET_EN_NOOP(
                 "core",
                 "also put the measured line into the user's catalogue ($XDG_CONFIG_HOME/tavolet/devices.ini, "
                 "a copy of the catalogue in use when that is another file), in the place of the model's line")},
            {{Option("--png", "DIR", For(Inspect), Text(&Arguments::png))},
             TAVOLET_EN_NOOP("core", "write the frames found as DIR/startup.png (and shutdown.png)")},
            {{StandsFor(Help, "--help", "-h", kAllCommands), StandsFor(Version, "--version", "", 0)},
             TAVOLET_EN_NOOP("core", "this text; the version")},
        });
    return rows;
}

}  // namespace

const std::vector<CommandSpec>& CommandSpecs() {
    static const std::vector<CommandSpec> commands = {
        {Command::Models, "models", "",
         TAVOLET_EN_NOOP("core",
                         "List the models of the catalogue: number, name, screen size, bits per "
                         "pixel and what is written for them.")},
        {Command::Make, "make", "(--model | --model-index) [--catalogue] --card",
         TAVOLET_EN_NOOP("core",
                         "Write the logo for one model into the card folder DIR: DIR/jinke/logo/logo.bin "
                         "and logo.md5 (card logo files: a startup and a shutdown logo), or "
                         "DIR/ZOVIDERE.PAK (firmware package: the startup logo only).")},
        {Command::Inspect, "inspect", "PATH [--catalogue --model | --model-index]",
         TAVOLET_EN_NOOP("core",
                         "Check card files and tell what they hold. PATH is a card folder, a logo.bin "
                         "or a ZOVIDERE.PAK. With a model, also check the sizes and frames against it.")},
        {Command::Backups, "backups", "",
         TAVOLET_EN_NOOP("core",
                         "List the card logos kept before each write, newest first: number, date, model, "
                         "and each file with its size and whether its SHA-256 still matches.")},
        {Command::Restore, "restore", "(N | FOLDER) --card",
         TAVOLET_EN_NOOP("core",
                         "Write backup N of the list (or the backup in FOLDER) back onto the card folder DIR, "
                         "as make writes, with read-back; the card's present logo is backed up first. A "
                         "damaged backup is refused.")},
        {Command::Identify, "identify", "--card",
         TAVOLET_EN_NOOP("core",
                         "Tell which models of the catalogue the logo on the card folder DIR was made for: "
                         "those whose frames are half of jinke/logo/logo.bin, those of the screen in "
                         "ZOVIDERE.PAK's picture. When none fits, propose catalogue lines that would, with what "
                         "their test pattern will confirm.")},
        {Command::Calibrate, "calibrate", "PHOTO (--model | --model-index) [--catalogue] [--write]",
         TAVOLET_EN_NOOP("core",
                         "Measure the model's own grays from PHOTO, a photo of the reader showing the model's test "
                         "pattern (any angle, the whole screen in it), and print the model's catalogue line with "
                         "them (grays=) and a table of the levels. Refused, with nothing written, when the photo "
                         "shows no pattern, another model's, or is too dark, burnt out or blurred.")},
    };
    return commands;
}

namespace {

// An option that takes a value or is a switch; nullptr for the rest.
const OptionSpec* FindValueOption(std::string_view name) {
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            if (!option.stands && name == option.name) return &option;
        }
    }
    return nullptr;
}

// --help, -h or --version, matched as the whole argument.
const OptionSpec* FindStandingOption(std::string_view arg) {
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            if (option.stands && (arg == option.name || (!option.shortName.empty() && arg == option.shortName))) {
                return &option;
            }
        }
    }
    return nullptr;
}

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& command : CommandSpecs()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

std::string NameOf(Command command) {
    for (const CommandSpec& spec : CommandSpecs()) {
        if (spec.command == command) return spec.name;
    }
    return {};
}

// "models, make or inspect"
std::string CommandList() {
    std::vector<std::string> names;
    for (const CommandSpec& command : CommandSpecs()) names.push_back(command.name);
    return OrList(names);
}

// Checks that depend on several options together.
std::string CheckCombination(const Arguments& a) {
    switch (a.command) {
    case Command::Make:
        if (a.modelName && a.modelIndex)
            return Translated(TAVOLET_EN_NOOP("core", "give either --model or --model-index, not both"));
        if (!a.modelName && !a.modelIndex)
            return Translated(TAVOLET_EN_NOOP("core", "make needs --model NAME or --model-index N"));
        if (!a.card && !a.dryRun)
            return Translated(TAVOLET_EN_NOOP("core", "make needs --card DIR, the card's root folder"));
        if (a.preview && a.dryRun)
            return Translated(TAVOLET_EN_NOOP("core", "--preview shows the files written: not with --dry-run"));
        if (a.removePackage && a.dryRun)
            return Translated(TAVOLET_EN_NOOP("core", "--remove-package deletes files: not with --dry-run"));
        if (!a.startup.picture && !a.shutdown.picture && !a.startup.pattern && !a.shutdown.pattern &&
            !a.startup.anyText() && !a.shutdown.anyText())
            return Translated(TAVOLET_EN_NOOP("core", "make needs a picture: --startup or --shutdown"));
        if ((a.startup.picture && a.startup.pattern) || (a.shutdown.picture && a.shutdown.pattern))
            return Translated(TAVOLET_EN_NOOP("core", "a test pattern takes the place of a picture: give one of them"));
        for (const auto& [slot, options] : {std::pair{"--startup", &a.startup}, std::pair{"--shutdown", &a.shutdown}}) {
            if (options->text && options->textFile)
                return Say(TAVOLET_EN_NOOP("core", "give either %1-text or %1-text-file, not both"), {slot});
            if (options->anyText() && !options->text && !options->textFile)
                return Say(TAVOLET_EN_NOOP("core", "the %1-text-* settings need %1-text TEXT or %1-text-file FILE"),
                           {slot});
            if (options->textPlace && options->textPosition)
                return Say(TAVOLET_EN_NOOP("core", "give either %1-text-place or %1-text-pos, not both"), {slot});
        }
        if (!a.startup.picture && a.startup.anyAdjustment())
            return Translated(TAVOLET_EN_NOOP("core", "the --startup-* settings need --startup PICTURE"));
        if (!a.shutdown.picture && a.shutdown.anyAdjustment()) {
            return Translated(TAVOLET_EN_NOOP("core", "the --shutdown-* settings need --shutdown PICTURE"));
        }
        return {};
    case Command::Inspect:
        if (!a.inspectPath)
            return Translated(
                TAVOLET_EN_NOOP("core", "inspect needs a PATH: a card folder, a logo.bin or a ZOVIDERE.PAK"));
        if (a.modelName && a.modelIndex)
            return Translated(TAVOLET_EN_NOOP("core", "give either --model or --model-index, not both"));
        if (a.catalogueGiven && !a.modelName && !a.modelIndex) {
            return Translated(TAVOLET_EN_NOOP("core", "--catalogue is only read for --model or --model-index"));
        }
        return {};
    case Command::Restore:
        if (!a.restoreFrom)
            return Translated(
                TAVOLET_EN_NOOP("core", "restore needs a backup: its number in 'tavolet-cli backups', or its folder"));
        if (!a.card) return Translated(TAVOLET_EN_NOOP("core", "restore needs --card DIR, the card's root folder"));
        return {};
    case Command::Identify:
        if (!a.card) return Translated(TAVOLET_EN_NOOP("core", "identify needs --card DIR, the card's root folder"));
        return {};
    case Command::Calibrate:
        if (!a.photo)
            return Translated(
                TAVOLET_EN_NOOP("core", "calibrate needs a PHOTO of the reader showing the model's test pattern"));
        if (a.modelName && a.modelIndex)
            return Translated(TAVOLET_EN_NOOP("core", "give either --model or --model-index, not both"));
        if (!a.modelName && !a.modelIndex)
            return Translated(TAVOLET_EN_NOOP("core", "calibrate needs --model NAME or --model-index N"));
        return {};
    default: return {};
    }
}

}  // namespace

TextSettings SlotOptions::textSettings() const {
    TextSettings t;
    if (textFont) t.family = *textFont;
    if (textSize) t.size = *textSize;
    t.bold = textBold;
    if (textAlign) t.align = *textAlign;
    if (textPlace) t.anchor = *textPlace;
    if (textPosition) {
        t.anchor = TextAnchor::free;
        t.position = *textPosition;
    }
    if (textColor) t.ink = *textColor;
    if (textPlate) t.plate = *textPlate;
    return t;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    Arguments& a = parsed.arguments;
    a.catalogue = kCatalogueFileName;
    if (args.empty()) {
        parsed.error = Translated(TAVOLET_EN_NOOP("core", "no command given"));
        return parsed;
    }
    const std::string& first = args.front();
    if (const OptionSpec* standing = FindStandingOption(first)) {
        a.command = *standing->stands;
        return parsed;
    }
    if (const CommandSpec* command = FindCommand(first)) {
        a.command = command->command;
    } else if (!first.empty() && first.front() == '-') {
        parsed.error = Say(TAVOLET_EN_NOOP("core", "unknown option %1; a command comes first"), {Echo(first)});
        return parsed;
    } else {
        parsed.error = Say(TAVOLET_EN_NOOP("core", "unknown command %1 (%2)"), {Echo(first), CommandList()});
        return parsed;
    }

    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!looksLikeOption) {
            std::optional<std::string>* operand = a.command == Command::Inspect     ? &a.inspectPath
                                                  : a.command == Command::Restore   ? &a.restoreFrom
                                                  : a.command == Command::Calibrate ? &a.photo
                                                                                    : nullptr;
            if (operand == nullptr) {
                parsed.error = Say(TAVOLET_EN_NOOP("core", "%1 takes no argument %2"), {NameOf(a.command), Echo(arg)});
                return parsed;
            }
            if (*operand) {
                parsed.error =
                    a.command == Command::Inspect
                        ? Say(TAVOLET_EN_NOOP("core", "inspect takes one PATH, %1 is a second one"), {Echo(arg)})
                    : a.command == Command::Restore
                        ? Say(TAVOLET_EN_NOOP("core", "restore takes one backup, %1 is a second one"), {Echo(arg)})
                        : Say(TAVOLET_EN_NOOP("core", "calibrate takes one PHOTO, %1 is a second one"), {Echo(arg)});
                return parsed;
            }
            *operand = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (const OptionSpec* standing = FindStandingOption(arg);
            standing && (standing->commands & CommandBit(a.command)) != 0) {
            a.command = *standing->stands;
            return parsed;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionSpec* option = FindValueOption(name);
        if (!option) {
            parsed.error = Say(TAVOLET_EN_NOOP("core", "unknown option %1"), {Echo(name)});
            return parsed;
        }
        if ((option->commands & CommandBit(a.command)) == 0) {
            parsed.error = Say(TAVOLET_EN_NOOP("core", "%1 is not an option of %2"), {name, NameOf(a.command)});
            return parsed;
        }
        std::string value;
        if (option->takesValue()) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                parsed.error = Say(TAVOLET_EN_NOOP("core", "%1 needs a value"), {name});
                return parsed;
            }
        } else if (equals != std::string::npos) {
            parsed.error = Say(TAVOLET_EN_NOOP("core", "%1 takes no value"), {name});
            return parsed;
        }
        parsed.error = option->store(a, value, option->name);
        if (!parsed.ok()) return parsed;
    }
    parsed.error = CheckCombination(a);
    return parsed;
}

}  // namespace tavolet::cli
