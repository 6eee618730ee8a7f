// The option table: the parser, --help and the manual page all come from it,
// so every option the one names the others name too.

#include "cli/Arguments.h"
#include "cli/Help.h"
#include "session/SlotSettings.h"
#include "support/CliRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::cli {
namespace {

// Every "--name" in a text; `dash` is how the text writes a '-'.
std::set<std::string> OptionNames(const std::string& text, const std::string& dash) {
    std::set<std::string> names;
    const std::string d = std::regex_replace(dash, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
    const std::regex option("(?:^|[^a-z0-9\\\\-])" + d + d + "([a-z][a-z0-9]*(?:" + d + "[a-z0-9]+)*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        names.insert("--" + std::regex_replace((*it)[1].str(), std::regex(d), "-"));
    }
    return names;
}

std::set<std::string> TableNames() {
    std::set<std::string> names;
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) names.insert(option.name);
    }
    return names;
}

TEST(OptionTable, HelpNamesExactlyTheOptionsOfTheTable) {
    EXPECT_EQ(OptionNames(HelpText(), "-"), TableNames()) << HelpText();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "(classic, default)", "(default 15)": the parentheses of at most three words.
std::vector<std::string> ShortParentheses(const std::string& text) {
    std::vector<std::string> found;
    const std::regex parenthesis(R"(\((?:[^ ()]+ ){0,2}[^ ()]*\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), parenthesis); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

// The option list is 92 columns wide; a short parenthesis (a list of values,
// a default) is never split, and every text is there word for word.
TEST(OptionTable, HelpWrapsBetweenWordsAndKeepsValueListsWhole) {
    const std::string help = HelpText();
    const std::vector<std::string> lines = Lines(help);
    const auto options = std::find(lines.begin(), lines.end(), "Options:");
    ASSERT_NE(options, lines.end()) << help;
    for (auto line = options; line != lines.end(); ++line) {
        EXPECT_LE(Columns(*line), 92u) << *line;
    }
    std::string joined;  // the help with its line breaks and indents as single spaces
    for (const std::string& line : lines) {
        const std::size_t text = line.find_first_not_of(' ');
        if (text != std::string::npos) joined += " " + line.substr(text);
    }
    std::vector<std::string> texts;
    for (const OptionRow& row : OptionRows()) texts.push_back(row.help);
    for (const CommandSpec& command : CommandSpecs()) texts.push_back(command.help);
    std::size_t parentheses = 0;
    for (const std::string& text : texts) {
        EXPECT_NE(joined.find(text), std::string::npos) << text;
        for (const std::string& parenthesis : ShortParentheses(text)) {
            ++parentheses;
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(parenthesis) != std::string::npos; }))
                << parenthesis << " is split:\n"
                << help;
        }
    }
    EXPECT_GT(parentheses, 5u);
    EXPECT_NE(help.find("(classic, default)"), std::string::npos) << help;
    EXPECT_NE(help.find("(nearest, default)"), std::string::npos) << help;
}

// Each option is read for its commands and refused by the others, with the
// parser's own words.
TEST(OptionTable, ParserTakesEachOptionForItsCommandsOnly) {
    for (const OptionRow& row : OptionRows()) {
        for (const OptionSpec& option : row.options) {
            for (const CommandSpec& command : CommandSpecs()) {
                std::vector<std::string> args = {command.name, option.name};
                if (option.takesValue()) args.push_back("1");
                const ParsedArguments parsed = ParseArguments(args);
                const bool taken = (option.commands & CommandBit(command.command)) != 0;
                if (option.stands) {
                    EXPECT_EQ(parsed.arguments.command, taken ? *option.stands : command.command) << option.name;
                    EXPECT_EQ(ParseArguments({option.name}).arguments.command, *option.stands) << option.name;
                } else if (taken) {
                    EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << option.name << parsed.error;
                    EXPECT_EQ(parsed.error.find("is not an option"), std::string::npos) << option.name << parsed.error;
                } else {
                    EXPECT_EQ(parsed.error, option.name + " is not an option of " + command.name);
                }
            }
        }
    }
}

TEST(OptionTable, NamesAreUnique) {
    std::size_t count = 0;
    for (const OptionRow& row : OptionRows()) count += row.options.size();
    EXPECT_EQ(TableNames().size(), count);
}

// The built manual page against the built program's --help.
TEST(ManPage, NamesTheSameOptionsAsHelp) {
    const std::filesystem::path page = std::filesystem::path(TAVOLET_BINARY_DIR) / "cli" / "tavolet-cli.1";
    std::ifstream in(page, std::ios::binary);
    ASSERT_TRUE(in) << page;
    const std::string roff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const testsupport::CliRun help = testsupport::RunCli({"--help"}, std::filesystem::temp_directory_path());
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::set<std::string> helpNames = OptionNames(help.out, "-");
    EXPECT_EQ(OptionNames(roff, "\\-"), helpNames) << roff;
    EXPECT_EQ(helpNames, TableNames());
    EXPECT_TRUE(roff.starts_with(".TH ")) << roff;
    for (const CommandSpec& command : CommandSpecs()) {
        EXPECT_NE(roff.find(".B " + command.name + "\n"), std::string::npos) << command.name;
    }
}

// --help and the manual page name every method the option takes.
TEST(OptionTable, HelpAndManPageListEveryDitherMethod) {
    const std::string help = HelpText();
    const std::string roff = ManPage(TAVOLET_VERSION);
    for (const DitherMethodInfo& info : DitherMethods()) {
        EXPECT_NE(help.find(info.name), std::string::npos) << info.name;
        EXPECT_NE(roff.find(info.name), std::string::npos) << info.name;
    }
    EXPECT_NE(help.find("--startup-dither-method NAME"), std::string::npos) << help;
}

// A picture is known by its content: neither text ties a kind to the name.
TEST(OptionTable, HelpAndManPageKnowPicturesByTheirContent) {
    for (std::string text : {HelpText(), ManPage(TAVOLET_VERSION)}) {
        text = std::regex_replace(text, std::regex("\\s+"), " ");
        EXPECT_NE(text.find("picture of the startup logo, known by its content whatever its name (BMP, JPEG,"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find(".bmp"), std::string::npos) << text;
    }
}

TEST(ManPage, IsTheGeneratedOne) {
    const std::filesystem::path page = std::filesystem::path(TAVOLET_BINARY_DIR) / "cli" / "tavolet-cli.1";
    std::ifstream in(page, std::ios::binary);
    const std::string roff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(roff, ManPage(TAVOLET_VERSION));
}

// ---- the slot settings rows ----

// make with a picture in both slots and `extra` after it.
ParsedArguments ParseMake(std::vector<std::string> extra) {
    std::vector<std::string> args = {"make",      "--model-index", "1",          "--card", "card",
                                     "--startup", "s.bmp",         "--shutdown", "d.bmp"};
    args.insert(args.end(), extra.begin(), extra.end());
    return ParseArguments(args);
}

// Every row's option, for both slots: taken at its bounds (a number's ends,
// a choice's first and last name, a switch), refused one past them with the
// range or the names of the row, and refused when given twice.
TEST(SlotSettingOptions, EachRowParsesAtItsBoundsAndRefusesOnePast) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        for (const std::string slot : {"startup", "shutdown"}) {
            const std::string name = "--" + slot + row.option;
            SCOPED_TRACE(name);
            const auto taken = [&](const std::vector<std::string>& given, double expected) {
                const ParsedArguments parsed = ParseMake(given);
                ASSERT_TRUE(parsed.ok()) << parsed.error;
                const SlotOptions& options = slot == "startup" ? parsed.arguments.startup : parsed.arguments.shutdown;
                ASSERT_EQ(options.settings.count(row.id), 1u);
                EXPECT_EQ(options.settings.at(row.id), expected);
            };
            const auto refused = [&](const std::vector<std::string>& given, const std::string& error) {
                EXPECT_EQ(ParseMake(given).error, error);
            };
            switch (row.kind) {
            case SettingKind::whole:
            case SettingKind::number: {
                const std::string range = ValueText(row, row.min) + " to " + ValueText(row, row.max);
                const std::string words = row.kind == SettingKind::whole
                                              ? name + " must be a whole number from " + range + ", not \""
                                              : name + " must be a number from " + range + " in steps of " +
                                                    ValueText(row, row.step) + ", not \"";
                taken({name, ValueText(row, row.min)}, row.min);
                taken({name + "=" + ValueText(row, row.max)}, row.max);
                for (const double past : {row.min - row.step, row.max + row.step}) {
                    refused({name, ValueText(row, past)}, words + ValueText(row, past) + "\"");
                }
                refused({name, "x"}, words + "x\"");
                refused({name, ValueText(row, row.min), name, ValueText(row, row.min)}, name + " is given twice");
                break;
            }
            case SettingKind::choice: {
                ASSERT_FALSE(row.choices.empty());
                std::string names;
                for (std::size_t i = 0; i < row.choices.size(); ++i) {
                    if (i > 0) names += i + 1 == row.choices.size() ? " or " : ", ";
                    names += row.choices[i].name;
                }
                taken({name, row.choices.front().name}, 0);
                taken({name, row.choices.back().name}, row.max);
                refused({name, std::string(row.choices.back().name) + "-"},
                        name + " must be " + names + ", not \"" + row.choices.back().name + "-\"");
                refused({name, row.choices.front().name, name, row.choices.front().name}, name + " is given twice");
                break;
            }
            case SettingKind::onOff:
                taken({name}, 1);
                refused({name + "=1"}, name + " takes no value");
                refused({name, name}, name + " is given twice");
                break;
            }
        }
    }
}

// The rows' options need the slot's picture, as every adjustment does.
TEST(SlotSettingOptions, NeedTheSlotsPicture) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        std::vector<std::string> args = {
            "make", "--model-index", "1", "--card", "card", "--startup-pattern", std::string("--startup") + row.option};
        if (row.kind != SettingKind::onOff) args.push_back(ValueText(row, row.byDefault));
        EXPECT_EQ(ParseArguments(args).error, "the --startup-* settings need --startup PICTURE") << row.id;
    }
}

// The help is made from the rows: each row's two options are listed
// together with the row's own help, so that no setting goes without one.
TEST(SlotSettingOptions, HelpIsMadeFromTheRows) {
    std::set<std::string> names;
    for (const OptionRow& row : OptionRows()) {
        EXPECT_FALSE(row.help.empty()) << row.options.front().name;
        for (const OptionSpec& option : row.options) names.insert(option.name);
    }
    for (const SlotSettingInfo& setting : SlotSettingsTable()) {
        SCOPED_TRACE(setting.id);
        ASSERT_NE(setting.help, nullptr);
        const auto row = std::find_if(OptionRows().begin(), OptionRows().end(), [&](const OptionRow& r) {
            return r.options.front().name == std::string("--startup") + setting.option;
        });
        ASSERT_NE(row, OptionRows().end());
        EXPECT_EQ(row->help, setting.help);
        ASSERT_EQ(row->options.size(), 2u);
        EXPECT_EQ(row->options[1].name, std::string("--shutdown") + setting.option);
        for (const OptionSpec& option : row->options) {
            EXPECT_EQ(option.valueName, setting.valueName);
            EXPECT_EQ(option.takesValue(), setting.kind != SettingKind::onOff);
        }
        EXPECT_NE(HelpText().find(std::string("--startup") + setting.option), std::string::npos);
    }
}

}  // namespace
}  // namespace tavolet::cli
