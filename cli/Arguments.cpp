#include "cli/Arguments.h"

#include "catalogue/Catalogue.h"
#include "output/CardFileCheck.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

namespace tavolet::cli {

namespace {

constexpr int kSettingMin = 0;
constexpr int kSettingMax = 30;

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

enum CommandBit : unsigned { kModels = 1, kMake = 2, kInspect = 4 };

unsigned BitOf(Command command) {
    switch (command) {
    case Command::Models: return kModels;
    case Command::Make: return kMake;
    case Command::Inspect: return kInspect;
    default: return 0;
    }
}

const char* NameOf(Command command) {
    switch (command) {
    case Command::Models: return "models";
    case Command::Make: return "make";
    case Command::Inspect: return "inspect";
    default: return "";
    }
}

struct Option {
    const char* name;
    unsigned commands;
    bool takesValue;
    // Stores the value; returns an error text or nothing.
    std::function<std::string(Arguments&, const std::string&)> store;
};

std::string Echo(const std::string& value) { return "\"" + PrintableText(value) + "\""; }

template <typename T>
std::string StoreOnce(std::optional<T>& slot, T value, const char* name) {
    if (slot) return std::string(name) + " is given twice";
    slot = std::move(value);
    return {};
}

std::string StoreSetting(std::optional<int>& slot, const std::string& value, const char* name) {
    const auto number = ParseInteger(value, false, kSettingMin, kSettingMax);
    if (!number) return std::string(name) + " must be a whole number from 0 to 30, not " + Echo(value);
    return StoreOnce(slot, *number, name);
}

std::string StorePosition(std::optional<Placement>& slot, const std::string& value, const char* name) {
    const auto place = ParsePosition(value);
    if (!place) return std::string(name) + " must be LEFT,TOP in whole pixels, not " + Echo(value);
    return StoreOnce(slot, *place, name);
}

std::vector<Option> SlotOptionTable(const char* prefix, SlotOptions Arguments::*slot) {
    const std::string p = prefix;
    // The names must outlive the table; a deque keeps them in place.
    static std::deque<std::string> names;
    auto keep = [&](const std::string& text) {
        names.push_back(text);
        return names.back().c_str();
    };
    const char* picture = keep("--" + p);
    const char* brightness = keep("--" + p + "-brightness");
    const char* contrast = keep("--" + p + "-contrast");
    const char* dither = keep("--" + p + "-dither");
    const char* pos = keep("--" + p + "-pos");
    return {
        {picture, kMake, true,
         [slot, picture](Arguments& a, const std::string& v) { return StoreOnce((a.*slot).picture, v, picture); }},
        {brightness, kMake, true,
         [slot, brightness](Arguments& a, const std::string& v) {
             return StoreSetting((a.*slot).brightness, v, brightness);
         }},
        {contrast, kMake, true,
         [slot, contrast](Arguments& a, const std::string& v) {
             return StoreSetting((a.*slot).contrast, v, contrast);
         }},
        {dither, kMake, false,
         [slot, dither](Arguments& a, const std::string&) {
             if ((a.*slot).dither) return std::string(dither) + " is given twice";
             (a.*slot).dither = true;
             return std::string();
         }},
        {pos, kMake, true,
         [slot, pos](Arguments& a, const std::string& v) { return StorePosition((a.*slot).position, v, pos); }},
    };
}

const std::vector<Option>& OptionTable() {
    static const std::vector<Option> table = [] {
        std::vector<Option> options = {
            {"--catalogue", kModels | kMake | kInspect, true,
             [](Arguments& a, const std::string& v) {
                 if (a.catalogueGiven) return std::string("--catalogue is given twice");
                 a.catalogue = v;
                 a.catalogueGiven = true;
                 return std::string();
             }},
            {"--model", kMake | kInspect, true,
             [](Arguments& a, const std::string& v) { return StoreOnce(a.modelName, v, "--model"); }},
            {"--model-index", kMake | kInspect, true,
             [](Arguments& a, const std::string& v) {
                 const auto index = ParseInteger(v, false, 1, std::numeric_limits<int>::max());
                 if (!index) return "--model-index must be a model number from 1 on, not " + Echo(v);
                 return StoreOnce(a.modelIndex, *index, "--model-index");
             }},
            {"--card", kMake, true, [](Arguments& a, const std::string& v) { return StoreOnce(a.card, v, "--card"); }},
            {"--preview", kMake, true,
             [](Arguments& a, const std::string& v) { return StoreOnce(a.preview, v, "--preview"); }},
            {"--png", kInspect, true, [](Arguments& a, const std::string& v) { return StoreOnce(a.png, v, "--png"); }},
        };
        for (const auto& [prefix, slot] :
             {std::pair{"startup", &Arguments::startup}, std::pair{"shutdown", &Arguments::shutdown}}) {
            auto slotOptions = SlotOptionTable(prefix, slot);
            options.insert(options.end(), slotOptions.begin(), slotOptions.end());
        }
        return options;
    }();
    return table;
}

const Option* FindOption(std::string_view name) {
    for (const Option& option : OptionTable()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// Checks that depend on several options together.
std::string CheckCombination(const Arguments& a) {
    switch (a.command) {
    case Command::Make:
        if (a.modelName && a.modelIndex) return "give either --model or --model-index, not both";
        if (!a.modelName && !a.modelIndex) return "make needs --model NAME or --model-index N";
        if (!a.card) return "make needs --card DIR, the card's root folder";
        if (!a.startup.picture && !a.shutdown.picture) return "make needs a picture: --startup or --shutdown";
        if (!a.startup.picture && a.startup.anyAdjustment()) return "the --startup-* settings need --startup PICTURE";
        if (!a.shutdown.picture && a.shutdown.anyAdjustment()) {
            return "the --shutdown-* settings need --shutdown PICTURE";
        }
        return {};
    case Command::Inspect:
        if (!a.inspectPath) return "inspect needs a PATH: a card folder, a logo.bin or a ZOVIDERE.PAK";
        if (a.modelName && a.modelIndex) return "give either --model or --model-index, not both";
        if (a.catalogueGiven && !a.modelName && !a.modelIndex) {
            return "--catalogue is only read for --model or --model-index";
        }
        return {};
    default: return {};
    }
}

}  // namespace

RenderSettings SlotOptions::settings() const {
    RenderSettings settings;
    if (brightness) settings.brightness = *brightness;
    if (contrast) settings.contrast = *contrast;
    settings.dither = dither;
    return settings;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    Arguments& a = parsed.arguments;
    a.catalogue = kCatalogueFileName;
    if (args.empty()) {
        parsed.error = "no command given";
        return parsed;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        a.command = Command::Help;
        return parsed;
    }
    if (first == "--version") {
        a.command = Command::Version;
        return parsed;
    }
    if (first == "models") {
        a.command = Command::Models;
    } else if (first == "make") {
        a.command = Command::Make;
    } else if (first == "inspect") {
        a.command = Command::Inspect;
    } else if (!first.empty() && first.front() == '-') {
        parsed.error = "unknown option " + Echo(first) + "; a command comes first";
        return parsed;
    } else {
        parsed.error = "unknown command " + Echo(first) + " (models, make or inspect)";
        return parsed;
    }

    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!looksLikeOption) {
            if (a.command != Command::Inspect) {
                parsed.error = std::string(NameOf(a.command)) + " takes no argument " + Echo(arg);
                return parsed;
            }
            if (a.inspectPath) {
                parsed.error = "inspect takes one PATH, " + Echo(arg) + " is a second one";
                return parsed;
            }
            a.inspectPath = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            a.command = Command::Help;
            return parsed;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = FindOption(name);
        if (!option) {
            parsed.error = "unknown option " + Echo(name);
            return parsed;
        }
        if ((option->commands & BitOf(a.command)) == 0) {
            parsed.error = name + " is not an option of " + NameOf(a.command);
            return parsed;
        }
        std::string value;
        if (option->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                parsed.error = name + " needs a value";
                return parsed;
            }
        } else if (equals != std::string::npos) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        parsed.error = option->store(a, value);
        if (!parsed.ok()) return parsed;
    }
    parsed.error = CheckCombination(a);
    return parsed;
}

const char* HelpText() {
    return R"(tavolet-cli: makes the boot logo of an e-book reader from a BMP or JPEG picture
and writes it to the reader's SD card, as the Tavolet window does.

Usage:
  tavolet-cli models  [--catalogue FILE]
  tavolet-cli make    (--model NAME | --model-index N) [--catalogue FILE] --card DIR
                      [--startup PICTURE] [--shutdown PICTURE]
                      [--startup-brightness N] [--startup-contrast N] [--startup-dither] [--startup-pos LEFT,TOP]
                      [--shutdown-brightness N] [--shutdown-contrast N] [--shutdown-dither] [--shutdown-pos LEFT,TOP]
                      [--preview DIR]
  tavolet-cli inspect PATH [--catalogue FILE --model NAME | --model-index N] [--png DIR]
  tavolet-cli --help | --version

Commands:
  models    List the models of the catalogue: number, name, screen size, bits per
            pixel and what is written for them.
  make      Write the logo for one model into the card folder DIR: DIR/jinke/logo/logo.bin
            and logo.md5 (card logo files: a startup and a shutdown logo), or
            DIR/ZOVIDERE.PAK (firmware package: the startup logo only).
  inspect   Check card files and tell what they hold. PATH is a card folder, a logo.bin
            or a ZOVIDERE.PAK. With a model, also check the sizes and frames against it.

Options:
  --catalogue FILE      model catalogue (default: devices.ini in the current folder)
  --model NAME          the model with exactly this name (the first, if several share it)
  --model-index N       the N-th model of the list, as `models` numbers them (1 = first)
  --card DIR            the card's root folder; it must exist
  --startup PICTURE     picture of the startup logo: BMP if the name ends in .bmp, else JPEG
  --shutdown PICTURE    picture of the shutdown logo (card logo file models only)
  --startup-brightness N, --shutdown-brightness N
                        brightness 0 to 30 (default 15)
  --startup-contrast N, --shutdown-contrast N
                        contrast 0 to 30 (default 15)
  --startup-dither, --shutdown-dither
                        spread each pixel's rounding error to its neighbours (default off)
  --startup-pos LEFT,TOP, --shutdown-pos LEFT,TOP
                        move the picture's top left corner there, as dragging it would:
                        it stays on the screen (default: centred)
  --preview DIR         also write DIR/startup.png (and shutdown.png): the whole screen as
                        the reader will show it, read back from the files written
  --png DIR             write the frames found as DIR/startup.png (and shutdown.png)
  --help, --version     this text; the version

A picture is fitted to the screen (scaled down to its width, cut at the bottom)
and centred, as when it is opened in the window. A slot without a picture is
written white.

Exit status: 0 done; 1 the job failed, or inspect found a problem (the reason is
on standard error); 2 the command line is wrong.
)";
}

}  // namespace tavolet::cli
