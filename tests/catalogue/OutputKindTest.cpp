#include "catalogue/OutputKind.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

// kind, who reads the pictures, steps after the one that asks for the card.
struct CommonStepsCase {
    OutputKind kind;
    PictureReader reader;
    std::size_t atReader;
};

class CommonStepsTest : public ::testing::TestWithParam<CommonStepsCase> {};

// The first step and the last ones of the window's instructions, in the
// same words, numbered as they are there.
TEST_P(CommonStepsTest, AreTheInstructionsFirstStepAndTheStepsAfterTheCard) {
    const auto [kind, reader, count] = GetParam();
    const CommonSteps common = CommonInstructionSteps(kind, reader);
    const std::string text = InstructionText(kind, kPlatformCardNaming, reader);
    EXPECT_EQ(text.substr(0, 3 + common.prepare.size() + 2), "1. " + common.prepare + "\n\n");
    ASSERT_EQ(common.atReader.size(), count);
    const std::size_t first = KindInfo(kind).steps.size() - count + 1;
    std::string tail;
    for (std::size_t i = 0; i < count; ++i) tail += "\n\n" + std::to_string(first + i) + ". " + common.atReader[i];
    tail += "\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // No button of the window is named.
    for (const std::string& step : common.atReader) {
        EXPECT_EQ(step.find("Создать заставку"), std::string::npos) << step;
        EXPECT_EQ(step.find("Открыть файл"), std::string::npos) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CommonStepsTest,
                         ::testing::Values(CommonStepsCase{OutputKind::CardFiles, PictureReader::program, 3},
                                           CommonStepsCase{OutputKind::CardFiles, PictureReader::browser, 3},
                                           CommonStepsCase{OutputKind::FirmwarePackage, PictureReader::program, 4},
                                           CommonStepsCase{OutputKind::FirmwarePackage, PictureReader::browser, 4}));

}  // namespace
}  // namespace tavolet
