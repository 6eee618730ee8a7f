// The option table: the parser, --help and the manual page all come from it,
// so every option the one names the others name too.

#include "cli/Arguments.h"
#include "cli/Help.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

TEST(ManPage, IsTheGeneratedOne) {
    const std::filesystem::path page = std::filesystem::path(TAVOLET_BINARY_DIR) / "cli" / "tavolet-cli.1";
    std::ifstream in(page, std::ios::binary);
    const std::string roff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(roff, ManPage(TAVOLET_VERSION));
}

}  // namespace
}  // namespace tavolet::cli
