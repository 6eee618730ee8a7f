#include "catalogue/OutputKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolet {
namespace {

// kind, steps after the one that asks for the card.
struct ReaderStepsCase {
    OutputKind kind;
    std::size_t count;
};

class ReaderStepsTest : public ::testing::TestWithParam<ReaderStepsCase> {};

TEST_P(ReaderStepsTest, CloseTheInstructionsNumberedOnFromTheCardStep) {
    const auto [kind, count] = GetParam();
    const std::vector<std::string> steps = ReaderSteps(kind);
    ASSERT_EQ(steps.size(), count);
    const std::size_t first = KindInfo(kind).steps.size() - count + 1;
    std::string tail;
    for (std::size_t i = 0; i < steps.size(); ++i) tail += "\n\n" + std::to_string(first + i) + ". " + steps[i];
    tail += "\n";
    const std::string text = InstructionText(kind);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    for (const std::string& step : steps) {
        // Done at the reader: no button of any front end is named.
        EXPECT_EQ(step.find("Создать заставку"), std::string::npos) << step;
        EXPECT_EQ(step.find("Открыть файл"), std::string::npos) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReaderStepsTest,
                         ::testing::Values(ReaderStepsCase{OutputKind::CardFiles, 3},
                                           ReaderStepsCase{OutputKind::FirmwarePackage, 4}));

}  // namespace
}  // namespace tavolet
