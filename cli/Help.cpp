#include "cli/Help.h"

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "text/UserText.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tavolet::cli {

namespace {

constexpr std::size_t kProseWidth = 80;
constexpr std::size_t kListWidth = 92;
// One group of options (a slot's settings, say) stays on one usage line up to
// this width.
constexpr std::size_t kUsageWidth = 120;
constexpr std::size_t kCommandColumn = 12;
constexpr std::size_t kOptionColumn = 24;

const char* const kSummary = TAVOLET_EN_NOOP("core",
                                             "makes the boot logo of an e-book reader from a picture (BMP, JPEG, PNG, "
                                             "GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...) and writes it "
                                             "to the reader's SD card, as the Tavolet window does.");
const char* const kFitting = TAVOLET_EN_NOOP(
    "core",
    "A picture is fitted to the screen (scaled down to its width, cut at the bottom) and centred, as when it is "
    "opened in the window. A slot without a picture is written white.");

struct ExitStatusText {
    ExitCode code;
    const char* meaning;
};
const ExitStatusText kExitStatuses[] = {
    {kExitOk, TAVOLET_EN_NOOP("core", "done")},
    {kExitFailed,
     TAVOLET_EN_NOOP("core",
                     "the job failed, inspect found a problem or identify found nothing (the reason is on standard "
                     "error)")},
    {kExitUsage, TAVOLET_EN_NOOP("core", "the command line is wrong")},
};

std::string RightTrimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A short parenthesis (a list of values, a default) is never split: its words
// up to this many make one unit of the wrapping.
constexpr std::size_t kShortParenthesisWords = 3;

// The units a line may break between: the words, except that a parenthesis of
// at most kShortParenthesisWords words stays whole ("(classic, default)").
std::vector<std::string_view> WrapUnits(std::string_view paragraph) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < paragraph.size();) {
        const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        if (end > start) words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string_view> units;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::size_t last = i;
        if (words[i].front() == '(') {
            for (std::size_t j = i; j < words.size() && j < i + kShortParenthesisWords; ++j) {
                if (words[j].find(')') != std::string_view::npos) {
                    last = j;
                    break;
                }
            }
        }
        const char* begin = words[i].data();
        const char* end = words[last].data() + words[last].size();
        units.emplace_back(begin, static_cast<std::size_t>(end - begin));
        i = last;
    }
    return units;
}

// `text` in lines of at most `width` columns where the units allow (see
// WrapUnits); a '\n' in it starts a new line. The first line begins with
// `first`, the others with `rest`. Every line ends in '\n'.
std::string Wrapped(std::string_view text, std::size_t width, const std::string& first, const std::string& rest) {
    std::string out;
    std::string line = first;
    bool bare = true;  // the line holds its prefix only
    auto endLine = [&] {
        out += RightTrimmed(line) + '\n';
        line = rest;
        bare = true;
    };
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        for (const std::string_view unit : WrapUnits(text.substr(start, end - start))) {
            if (!bare && Columns(line) + 1 + Columns(unit) > width) endLine();
            if (!bare) line += ' ';
            line += unit;
            bare = false;
        }
        endLine();
        if (end >= text.size()) break;
        start = end + 1;
    }
    return out;
}

// ---- usage lines ---------------------------------------------------------------

struct Piece {
    enum class Kind { Text, Option, Operand } kind;
    std::string text;
    std::string valueName;  // for an option
};
using Unit = std::vector<Piece>;  // never split across lines

struct Usage {
    Unit fixed;                             // operands and options in the command's own order
    std::vector<std::vector<Unit>> groups;  // "[--option VALUE]" by group, each group on its own line
};

const OptionSpec* FindValueOption(std::string_view name) {
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            if (!option.stands && option.name == name) return &option;
        }
    }
    return nullptr;
}

Unit OptionUnit(const OptionSpec& option) { return {{Piece::Kind::Option, option.name, option.valueName}}; }

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }
bool IsOperandCharacter(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

Usage UsageOf(const CommandSpec& command) {
    Usage usage;
    std::vector<std::string> placed;
    const std::string& pattern = command.usage;
    for (std::size_t i = 0; i < pattern.size();) {
        std::size_t end = i + 1;
        if (pattern.compare(i, 2, "--") == 0) {
            while (end < pattern.size() && IsNameCharacter(pattern[end])) ++end;
            const std::string name = pattern.substr(i, end - i);
            const OptionSpec* option = FindValueOption(name);
            if (!option || (option->commands & CommandBit(command.command)) == 0) {
                throw std::logic_error("the usage of " + command.name + " names " + name + ", not one of its options");
            }
            usage.fixed.push_back({Piece::Kind::Option, name, option->valueName});
            placed.push_back(name);
        } else if (IsOperandCharacter(pattern[i])) {
            while (end < pattern.size() && IsOperandCharacter(pattern[end])) ++end;
            usage.fixed.push_back({Piece::Kind::Operand, pattern.substr(i, end - i), {}});
        } else if (!usage.fixed.empty() && usage.fixed.back().kind == Piece::Kind::Text) {
            usage.fixed.back().text += pattern[i];
        } else {
            usage.fixed.push_back({Piece::Kind::Text, std::string(1, pattern[i]), {}});
        }
        i = end;
    }
    // The slots' pictures on one line, each slot's settings on one, the rest on one.
    std::vector<std::string> groupKeys;
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            if (option.stands || (option.commands & CommandBit(command.command)) == 0) continue;
            if (std::find(placed.begin(), placed.end(), option.name) != placed.end()) continue;
            const std::string key = option.slotPicture ? "pictures" : option.slot.empty() ? "" : "slot " + option.slot;
            auto group = std::find(groupKeys.begin(), groupKeys.end(), key);
            if (group == groupKeys.end()) {
                groupKeys.push_back(key);
                usage.groups.emplace_back();
                group = groupKeys.end() - 1;
            }
            Unit unit = OptionUnit(option);
            unit.insert(unit.begin(), {Piece::Kind::Text, "[", {}});
            unit.push_back({Piece::Kind::Text, "]", {}});
            usage.groups[static_cast<std::size_t>(group - groupKeys.begin())].push_back(std::move(unit));
        }
    }
    return usage;
}

std::vector<const OptionSpec*> StandingOptions() {
    std::vector<const OptionSpec*> options;
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            if (option.stands) options.push_back(&option);
        }
    }
    return options;
}

std::string PlainText(const Unit& unit) {
    std::string text;
    for (const Piece& piece : unit) {
        text += piece.text;
        if (piece.kind == Piece::Kind::Option && !piece.valueName.empty()) text += " " + piece.valueName;
    }
    return text;
}

std::string PlainUsage() {
    std::size_t nameWidth = 0;
    for (const CommandSpec& command : CommandSpecs()) nameWidth = std::max(nameWidth, Columns(command.name) + 1);
    const std::string lead = std::string("  ") + kProgram + " ";
    const std::string indent(Columns(lead) + nameWidth, ' ');
    std::string out;
    for (const CommandSpec& command : CommandSpecs()) {
        const Usage usage = UsageOf(command);
        std::string line = lead + Padded(command.name, nameWidth) + PlainText(usage.fixed);
        bool bare = usage.fixed.empty();
        auto endLine = [&] {
            out += RightTrimmed(line) + '\n';
            line = indent;
            bare = true;
        };
        for (std::size_t g = 0; g < usage.groups.size(); ++g) {
            std::vector<std::string> units;
            std::size_t columns = 0;
            for (const Unit& unit : usage.groups[g]) {
                units.push_back(PlainText(unit));
                columns += Columns(units.back()) + 1;
            }
            // The first group may follow the command's own part when it fits.
            if (!(g == 0 && (bare || Columns(line) + columns <= kListWidth))) endLine();
            for (const std::string& unit : units) {
                if (!bare && Columns(line) + 1 + Columns(unit) > kUsageWidth) endLine();
                if (!bare) line += ' ';
                line += unit;
                bare = false;
            }
        }
        endLine();
    }
    std::string standing;
    for (const OptionSpec* option : StandingOptions()) standing += (standing.empty() ? "" : " | ") + option->name;
    if (!standing.empty()) out += lead + standing + '\n';
    return out;
}

std::string PlainNames(const OptionRow& row) {
    std::string names;
    for (const OptionSpec& option : row.options) {
        if (!names.empty()) names += ", ";
        names += PlainText(OptionUnit(option));
    }
    return names;
}

std::string ExitStatusSentence() {
    std::string statuses;
    for (std::size_t i = 0; i < std::size(kExitStatuses); ++i) {
        if (i > 0) statuses += "; ";
        statuses +=
            std::to_string(static_cast<int>(kExitStatuses[i].code)) + " " + Translated(kExitStatuses[i].meaning);
    }
    return FillText(Translated(TAVOLET_EN_NOOP("core", "Exit status: %1.")), {statuses});
}

// An entry of a list: the name in a column of `column`, or on a line of its
// own when it does not fit, then the text.
std::string ListEntry(const std::string& name, const std::string& text, std::size_t column) {
    const std::string indent(column, ' ');
    if (Columns(name) + 4 <= column) return Wrapped(text, kListWidth, Padded("  " + name, column), indent);
    return "  " + name + "\n" + Wrapped(text, kListWidth, indent, indent);
}

// In the run's language; the manual page stays English.
std::string MakeHelpText() {
    std::string text = Wrapped(std::string(kProgram) + ": " + Translated(kSummary), kProseWidth, "", "");
    text += "\n" + Translated(TAVOLET_EN_NOOP("core", "Usage:")) + "\n" + PlainUsage();
    text += "\n" + Translated(TAVOLET_EN_NOOP("core", "Commands:")) + "\n";
    for (const CommandSpec& command : CommandSpecs()) {
        text += ListEntry(command.name, Translated(command.help.c_str()), kCommandColumn);
    }
    text += "\n" + Translated(TAVOLET_EN_NOOP("core", "Options:")) + "\n";
    for (const OptionRow& row : OptionRows()) {
        text += ListEntry(PlainNames(row), Translated(row.help.c_str()), kOptionColumn);
    }
    text += "\n" + Wrapped(Translated(kFitting), kProseWidth, "", "");
    text += "\n" + Wrapped(ExitStatusSentence(), kProseWidth, "", "");
    return text;
}

// ---- the manual page -------------------------------------------------------------

// Keeps "[--preview DIR]" on one line of the synopsis.
const char* const kUnbreakable = "\\ ";

// Text for roff: one line, backslashes escaped, the dashes of option names as
// \- (so that they can be searched for and copied), no request at the start.
std::string Roff(std::string_view text) {
    std::string out;
    bool optionWord = false;
    char previous = ' ';
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c == '-' && (previous == ' ' || previous == '(' || previous == '[' || previous == '`')) optionWord = true;
        if (c == ' ') optionWord = false;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && optionWord) {
            out += "\\-";
        } else {
            out += c;
        }
        previous = c;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// `space` goes between an option and its value.
std::string RoffText(const Unit& unit, const char* space = " ") {
    std::string text;
    for (const Piece& piece : unit) {
        switch (piece.kind) {
        case Piece::Kind::Text: text += Roff(piece.text); break;
        case Piece::Kind::Operand: text += "\\fI" + Roff(piece.text) + "\\fR"; break;
        case Piece::Kind::Option:
            text += "\\fB" + Roff(piece.text) + "\\fR";
            if (!piece.valueName.empty()) text += space + ("\\fI" + Roff(piece.valueName) + "\\fR");
            break;
        }
    }
    return text;
}

}  // namespace

std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(std::string text, std::size_t width) {
    const std::size_t columns = Columns(text);
    if (columns < width) text.append(width - columns, ' ');
    return text;
}

const std::string& HelpText() {
    static const std::string text = MakeHelpText();
    return text;
}

std::string ManPage(const std::string& version) {
    std::string page = ".TH " + Roff("TAVOLET-CLI") + " 1 \"\" \"Tavolet " + Roff(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\n" + Roff(kProgram) + " \\- " + Roff(kSummary) + "\n";
    page += ".SH SYNOPSIS\n.nh\n.ad l\n";
    for (const CommandSpec& command : CommandSpecs()) {
        const Usage usage = UsageOf(command);
        page += ".SY " + Roff(kProgram) + "\n.B " + Roff(command.name) + "\n";
        if (!usage.fixed.empty()) page += RoffText(usage.fixed, kUnbreakable) + "\n";
        for (const auto& group : usage.groups) {
            for (const Unit& unit : group) page += RoffText(unit, kUnbreakable) + "\n";
        }
        page += ".YS\n";
    }
    page += ".SY " + Roff(kProgram) + "\n";
    std::string standing;
    for (const OptionSpec* option : StandingOptions()) {
        standing += (standing.empty() ? "" : " | ") + RoffText(OptionUnit(*option));
    }
    page += standing + "\n.YS\n.ad\n.hy\n";
    page += ".SH DESCRIPTION\n.B " + Roff(kProgram) + "\n" + Roff(kSummary) + "\n.PP\n" + Roff(kFitting) + "\n";
    page += ".SH COMMANDS\n";
    for (const CommandSpec& command : CommandSpecs()) {
        page += ".TP\n.B " + Roff(command.name) + "\n" + Roff(command.help) + "\n";
    }
    page += ".SH OPTIONS\n";
    for (const OptionRow& row : OptionRows()) {
        std::string names;
        for (const OptionSpec& option : row.options) {
            if (!names.empty()) names += ", ";
            names += RoffText(OptionUnit(option));
            if (!option.shortName.empty()) names += ", \\fB" + Roff(option.shortName) + "\\fR";
        }
        page += ".TP\n" + names + "\n" + Roff(row.help) + "\n";
    }
    page += ".SH \"EXIT STATUS\"\n";
    for (const ExitStatusText& status : kExitStatuses) {
        page += ".TP\n.B " + std::to_string(static_cast<int>(status.code)) + "\n" + Roff(status.meaning) + "\n";
    }
    page += ".SH \"SEE ALSO\"\n.BR tavolet (1)\n";
    return page;
}

}  // namespace tavolet::cli
