/*
 * Writes files of known bytes and checks the verdict of comparing them with expected data: same,
 * different or unreadable. One helper runs the size and difference cases on a given folder, so an
 * ordinary folder and a mounted tmpfs are held to the same results. The other tests cover paths
 * that cannot be read as the expected file.
 */
#include "output/ReadBack.h"

#include "OutputTestSupport.h"
#include "output/OutputFile.h"

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::FaultPlan;
using testsupport::RandomBytes;
using testsupport::SmallCard;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// Sizes around the 4096-byte alignment and the 1 MiB chunk.
constexpr std::size_t kSizes[] = {
    0, 1, 31, 32, 4095, 4096, 4097, 65536, (1u << 20) - 1, 1u << 20, (1u << 20) + 1, 2 * (1u << 20) + 4096 + 123};

void ExpectReadBackOnFolder(const fs::path& folder) {
    for (const std::size_t size : kSizes) {
        const Bytes data = RandomBytes(size, static_cast<std::uint32_t>(size));
        const fs::path path = folder / ("file-" + std::to_string(size));
        WriteFileBytes(path, data);
        EXPECT_EQ(ReadBackAndCompare(path, data), ReadBackResult::Same) << size;
        // An empty file has no byte to flip or drop, and size - 1 would wrap around.
        if (size == 0) continue;
        for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
            Bytes other = data;
            other[at] ^= 0x01;
            EXPECT_EQ(ReadBackAndCompare(path, other), ReadBackResult::Different) << size << " at " << at;
        }
        const Bytes shorter(data.begin(), data.end() - 1);
        EXPECT_EQ(ReadBackAndCompare(path, shorter), ReadBackResult::Different) << size;
        Bytes longer = data;
        longer.push_back(data.back());
        EXPECT_EQ(ReadBackAndCompare(path, longer), ReadBackResult::Different) << size;
        // Needed on the 4 MiB card: the files together take more than 5 MiB.
        fs::remove(path);
    }
}

TEST(ReadBack, ComparesEveryByteAndTheLength) {
    TempFolder folder;
    ExpectReadBackOnFolder(folder.path());
}

// The size is given because the largest test file, just over 2 MiB, would not fit the default
// card.
TEST(ReadBack, OnATmpfsCard) {
    // tmpfs may refuse uncached reads; the cached way must give the same.
    SmallCard card(false, "4m");
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    ExpectReadBackOnFolder(card.path());
}

// Empty expected data must not make a missing file count as an equal empty one.
TEST(ReadBack, AMissingFileIsUnreadable) {
    TempFolder folder;
    EXPECT_EQ(ReadBackAndCompare(folder.path() / "absent", Bytes(3, 1)), ReadBackResult::Unreadable);
    EXPECT_EQ(ReadBackAndCompare(folder.path() / "absent", {}), ReadBackResult::Unreadable);
}

TEST(ReadBack, AFolderIsNotTheFile) {
    TempFolder folder;
    EXPECT_NE(ReadBackAndCompare(folder.path(), Bytes(3, 1)), ReadBackResult::Same);
}

TEST(ReadBack, AnInjectedReadBackIsUnreadable) {
    TempFolder folder;
    const Bytes data = RandomBytes(100, 3);
    WriteFileBytes(folder.path() / "file", data);
    {
        FaultPlan fault(FileStep::ReadBack, 1);
        EXPECT_EQ(ReadBackAndCompare(folder.path() / "file", data), ReadBackResult::Unreadable);
        EXPECT_TRUE(fault.fired());
    }
    // The same file now compares equal, so the failure above came from the fault alone.
    EXPECT_EQ(ReadBackAndCompare(folder.path() / "file", data), ReadBackResult::Same);
}

}  // namespace
}  // namespace tavolet
