#include "platform/BoundedRead.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

using Outcome = BoundedRead::Outcome;

TEST(ReadBoundedFile, ReadsAWholeFileUpToTheLimit) {
    const testsupport::TempFolder temp("bounded");
    const std::vector<std::uint8_t> content = {0x00, 0xFF, 0x0A, 0x1A};
    const auto file = temp.write("four.bin", content);
    const BoundedRead read = ReadBoundedFile(file, 4);
    EXPECT_EQ(read.outcome, Outcome::Read);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.bytes, content);
    EXPECT_EQ(read.size, 4u);
}

TEST(ReadBoundedFile, RefusesWhatIsNotAPlainSmallFile) {
    const testsupport::TempFolder temp("bounded");
    const auto big = temp.path() / "big.bin";
    { std::ofstream(big, std::ios::binary) << "x"; }
    std::filesystem::resize_file(big, 5000);
    EXPECT_EQ(ReadBoundedFile(big, 5000).bytes.size(), 5000u);
    const BoundedRead refused = ReadBoundedFile(big, 4999);
    EXPECT_EQ(refused.outcome, Outcome::TooLarge);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.size, 5000u);
    EXPECT_TRUE(refused.bytes.empty());
#ifndef _WIN32
    EXPECT_EQ(ReadBoundedFile("/dev/zero", 4096).outcome, Outcome::NotRegularFile);
#endif
    EXPECT_EQ(ReadBoundedFile(temp.path(), 4096).outcome, Outcome::NotRegularFile);
    EXPECT_EQ(ReadBoundedFile(temp.path() / "absent", 4096).outcome, Outcome::Missing);
}

}  // namespace
}  // namespace tavolet::platform
