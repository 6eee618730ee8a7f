/*
 * Tests the file writer: open, write, finish and what is left on disk afterwards. Failures come
 * from two sources, hooks that make a chosen step fail or alter the data, and a tiny mounted file
 * system that really runs full or is read-only. Tests of the second kind skip themselves where
 * mounting is not possible. The hooks are global, so each test has to put the earlier one back
 * before it ends.
 */
#include "output/OutputFile.h"

#include "OutputTestSupport.h"

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::FaultPlan;
using testsupport::ReadFileBytes;
using testsupport::SmallCard;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

TEST(OutputFile, WritesFlushesAndCloses) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.write("abc", 3));
    // Writing nothing counts as success and leaves the contents alone.
    EXPECT_TRUE(file.write("", 0));
    EXPECT_TRUE(file.write("de", 2));
    // finish() closes the file as well, so the contents are read back only after it.
    EXPECT_TRUE(file.finish());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(ReadFileBytes(path), BytesOf("abcde"));
}

// The old file is much longer than the new text, so leftover bytes would show up in the
// comparison.
TEST(OutputFile, OpeningEmptiesAnExistingFile) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    WriteFileBytes(path, Bytes(1000, 0x55));
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.write("x", 1));
    ASSERT_TRUE(file.finish());
    EXPECT_EQ(ReadFileBytes(path), BytesOf("x"));
}

// The writer does not create folders. After a failed open, write and finish report failure too, so
// a caller that only checks the final result still notices.
TEST(OutputFile, OpeningInAMissingFolderFails) {
    TempFolder folder;
    OutputFile file;
    EXPECT_FALSE(file.open(folder.path() / "missing" / "file.bin"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.finish());
}

TEST(OutputFile, NonAsciiNamesWork) {
    TempFolder folder;
    // The u8 literal makes the path convert from UTF-8 whatever the system's narrow encoding is.
    const fs::path path = folder.path() / fs::path(u8"заставка.bin");
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.finish());
    EXPECT_TRUE(fs::exists(path));
}

TEST(OutputFile, DestructionClosesAnOpenFile) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    {
        // The inner block ends the writer's life before the file is read. Without finish() it is
        // the destructor that has to bring buffered bytes to disk; a failure there has no return
        // value to show up in.
        OutputFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("abc", 3));
    }
    EXPECT_EQ(ReadFileBytes(path), BytesOf("abc"));
}

// The fault has to strike before the file system is touched, otherwise an empty file would be left
// behind.
TEST(OutputFileFaults, AnInjectedOpenCreatesNothing) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    FaultPlan fault(FileStep::Open, 1);
    OutputFile file;
    EXPECT_FALSE(file.open(path));
    EXPECT_TRUE(fault.fired());
    EXPECT_FALSE(fs::exists(path));
}

// Only the second write fails. The error does not stick: the third write and finish() succeed, and
// the file holds "abef" with a gap where "cd" was refused. A caller therefore has to check each
// write.
TEST(OutputFileFaults, AnInjectedWriteWritesNothing) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    FaultPlan fault(FileStep::Write, 2);
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write("ab", 2));
    EXPECT_FALSE(file.write("cd", 2));
    EXPECT_TRUE(file.write("ef", 2));
    EXPECT_TRUE(file.finish());
    EXPECT_EQ(ReadFileBytes(path), BytesOf("abef"));
}

// The step is reported as failed, yet the handle is released and the data has arrived. A finish()
// that returned early on a failed flush would leave the file open.
TEST(OutputFileFaults, AnInjectedFlushOrCloseFailsFinishButStillCloses) {
    for (FileStep step : {FileStep::Flush, FileStep::Close}) {
        TempFolder folder;
        const fs::path path = folder.path() / "file.bin";
        // Declared inside the loop, so its hook is gone before the next step installs its own.
        FaultPlan fault(step, 1);
        OutputFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("abc", 3));
        EXPECT_FALSE(file.finish());
        EXPECT_TRUE(fault.fired());
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(ReadFileBytes(path), BytesOf("abc"));
    }
}

TEST(OutputFileFaults, TheHookIsRestoredAfterwards) {
    { FaultPlan fault(FileStep::Open, 1); }
    // The plan above was destroyed without firing. Had it stayed installed, this first open would
    // be the one it makes fail.
    TempFolder folder;
    OutputFile file;
    EXPECT_TRUE(file.open(folder.path() / "file.bin"));
}

// 200 KiB cannot fit on the 64 KiB card. Whether the write or the finish notices depends on
// buffering, so the test only demands that they do not both succeed.
TEST(OutputFileOnSmallCard, AFullCardFailsAWriteOrTheFinish) {
    SmallCard card;
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    OutputFile file;
    ASSERT_TRUE(file.open(card.path() / "big.bin"));
    const Bytes big(200 * 1024, 0x42);
    const bool written = file.write(big.data(), big.size());
    const bool finished = file.finish();
    EXPECT_FALSE(written && finished);
}

TEST(OutputFileOnSmallCard, AFullCardFailsEvenASmallBufferedWrite) {
    SmallCard card;
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    testsupport::FillUp(card.path() / "filler.bin");
    OutputFile file;
    // Creating an empty file takes no data space, so this succeeds on the full card.
    ASSERT_TRUE(file.open(card.path() / "small.txt"));
    // 32 bytes stay in the library's buffer: only the flush finds the card full.
    EXPECT_TRUE(file.write("0123456789abcdef0123456789abcdef", 32));
    EXPECT_FALSE(file.finish());
}

TEST(OutputFileOnSmallCard, AReadOnlyCardCannotBeOpened) {
    SmallCard card(true);
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    OutputFile file;
    EXPECT_FALSE(file.open(card.path() / "file.bin"));
}

// ---- the data seam and the kept copy ----

TEST(OutputFileData, TheHookAltersOnlyWhatReachesTheFile) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.bin";
    // Collects the offset passed with each write, to be compared at the end.
    std::vector<std::uint64_t> offsets;
    const FileDataHook previous =
        SetFileDataHook([&](const fs::path& file, std::uint64_t offset, std::span<std::uint8_t> data) {
            EXPECT_EQ(file, path);
            offsets.push_back(offset);
            for (auto& b : data) b = static_cast<std::uint8_t>(b + 1);
        });
    const Bytes first = BytesOf("abc");
    const Bytes second = BytesOf("de");
    OutputFile file;
    // Has to be asked for before the writes whose bytes it should keep.
    file.keepCopy();
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write(first.data(), first.size()));
    EXPECT_TRUE(file.write(second.data(), second.size()));
    EXPECT_TRUE(file.finish());
    // The hook refers to local variables of this test, so it is replaced before they go out of
    // scope.
    SetFileDataHook(previous);
    EXPECT_EQ(ReadFileBytes(path), BytesOf("bcdef"));
    // The caller's buffer is unchanged, so the hook was given a copy to work on. The kept copy
    // likewise holds the bytes as they were before the hook, which makes it usable for comparing
    // with the file.
    EXPECT_EQ(first, BytesOf("abc"));
    EXPECT_EQ(Bytes(file.copy().begin(), file.copy().end()), BytesOf("abcde"));
    // Each write reaches the hook once, with its position in the file: 0 for "abc", 3 for "de".
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 3}));
}

// The byte lies in the second write, at 7000 - 4096 = 2904 from its start, so the offset must be
// taken from the start of the file. "a.bin" gets the same data and must stay intact.
TEST(OutputFileData, CorruptedByteFlipsOneByteOfTheNamedFile) {
    TempFolder folder;
    const Bytes data = testsupport::RandomBytes(10000, 1);
    testsupport::CorruptedByte corrupt("b.bin", 7000);
    for (const char* name : {"a.bin", "b.bin"}) {
        OutputFile file;
        ASSERT_TRUE(file.open(folder.path() / name));
        ASSERT_TRUE(file.write(data.data(), 4096));
        ASSERT_TRUE(file.write(data.data() + 4096, data.size() - 4096));
        ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(corrupt.flipped(), 1);
    EXPECT_EQ(ReadFileBytes(folder.path() / "a.bin"), data);
    Bytes expected = data;
    expected[7000] ^= 0xFF;
    EXPECT_EQ(ReadFileBytes(folder.path() / "b.bin"), expected);
}

// The copy outlives finish() until the next open empties it. The request itself stays in force, so
// the second file is kept without asking again.
TEST(OutputFileData, TheCopyStartsAfreshAtEachOpenAndIsOffByDefault) {
    TempFolder folder;
    OutputFile plain;
    ASSERT_TRUE(plain.open(folder.path() / "plain.bin"));
    ASSERT_TRUE(plain.write("xyz", 3));
    ASSERT_TRUE(plain.finish());
    EXPECT_TRUE(plain.copy().empty());

    OutputFile kept;
    kept.keepCopy();
    ASSERT_TRUE(kept.open(folder.path() / "one.bin"));
    ASSERT_TRUE(kept.write("123", 3));
    ASSERT_TRUE(kept.finish());
    ASSERT_TRUE(kept.open(folder.path() / "two.bin"));
    ASSERT_TRUE(kept.write("45", 2));
    ASSERT_TRUE(kept.finish());
    EXPECT_EQ(Bytes(kept.copy().begin(), kept.copy().end()), BytesOf("45"));
}

}  // namespace
}  // namespace tavolet
