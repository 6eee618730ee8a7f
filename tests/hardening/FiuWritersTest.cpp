// I/O errors injected into the real system and C library calls with libfiu:
// for each failure point, every call the writers make through it is made to
// fail in turn (EIO), and the user must be told the truth each time. Runs
// under `fiu-run -x`, whose preload wraps the POSIX functions; the points are
// switched on only around the writer calls, so GoogleTest's own output and
// the checks are never hit.

#include "hardening/HardeningSupport.h"
#include "imaging/Framebuffer.h"
#include "output/OutputFile.h"
#include "output/ReadBack.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fiu-control.h>
#include <fiu.h>
#include <gtest/gtest.h>

namespace tavolet::hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

// The point's failure must not be taken for the uncached read being refused.
void* ErrnoInfo(int error) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(error)); }

// Where the file layer is when a wrapped call happens: the last step it
// announced and for which file.
struct Position {
    FileStep step = FileStep::Open;
    std::string file;
};

struct PointState {
    int calls = 0;
    int failAt = 0;  // 1-based; 0 never fails
    std::vector<Position> positions;
    Position now;
};
PointState* gState = nullptr;

int CountAndMaybeFail(const char*, int*, void**, unsigned int*) {
    if (gState == nullptr) return 0;
    ++gState->calls;
    gState->positions.push_back(gState->now);
    return gState->calls == gState->failAt ? 1 : 0;
}

// Runs `writer` with `point` failing at its `failAt`-th call (0: counting
// only) and returns where each call happened.
UserMessages RunWithPoint(const char* point, int failAt, int error, const std::function<UserMessages()>& writer,
                          PointState& state) {
    state = PointState{};
    state.failAt = failAt;
    const FileFaultHook previous = SetFileFaultHook([&state](FileStep step, const fs::path& path) {
        state.now = Position{step, testsupport::CardNameOf(path)};
        return false;
    });
    gState = &state;
    if (fiu_enable_external(point, 1, ErrnoInfo(error), 0, CountAndMaybeFail) != 0) {
        ADD_FAILURE() << "fiu_enable_external failed for " << point;
    }
    const UserMessages messages = writer();
    fiu_disable(point);
    gState = nullptr;
    SetFileFaultHook(previous);
    return messages;
}

bool PreloadActive(std::string& reason) {
    fiu_init(0);
    fiu_enable("posix/stdio/oc/fopen", 1, ErrnoInfo(EIO), 0);
    std::FILE* probe = std::fopen("/dev/null", "rb");
    fiu_disable("posix/stdio/oc/fopen");
    if (probe == nullptr) return true;
    std::fclose(probe);
    reason = "libfiu POSIX preload is not active (run through 'fiu-run -x'; packages fiu-utils and libfiu-dev)";
    return false;
}

#define REQUIRE_PRELOAD()                                     \
    do {                                                      \
        std::string reason;                                   \
        if (!PreloadActive(reason)) {                         \
            std::printf("[   NOTE   ] %s\n", reason.c_str()); \
            GTEST_SKIP() << reason;                           \
        }                                                     \
    } while (false)

const char* const kPoints[] = {
    "posix/stdio/oc/fopen",  "posix/stdio/rw/fwrite", "posix/stdio/fflush",  "posix/io/sync/fsync",
    "posix/stdio/oc/fclose", "posix/io/oc/open",      "posix/io/rw/read",    "posix/io/oc/close",
    "posix/io/rw/write",     "posix/io/rw/writev",    "posix/io/dir/unlink",
};

bool IsStdioWriteStep(const std::string& point) {
    return point == "posix/stdio/rw/fwrite" || point == "posix/stdio/fflush" || point == "posix/io/sync/fsync" ||
           point == "posix/stdio/oc/fclose";
}

// What the user must be told when the call at `at` fails.
// `writeFailure` is the writer's text for a file that was not completely written.
UserMessages ExpectedFor(const std::string& point, const Position& at, const char* writeFailure) {
    const bool readingBack = at.step == FileStep::ReadBack;
    if (point == "posix/stdio/oc/fopen") return Warnings({kTextCreateFailed});
    // The sync of the folder after a rename is not looked at.
    if (IsStdioWriteStep(point) && !readingBack && at.step != FileStep::Rename) return Warnings({writeFailure});
    // Reading back: a failed read leaves the file unchecked; a refused open
    // is retried through the cache, and closing a read-only handle changes
    // nothing on the card.
    if (point == "posix/io/rw/read" && readingBack) return Warnings({kTextVerifyUnreadable});
    return Success();
}

struct WriterCase {
    const char* name;
    std::function<UserMessages(const fs::path& card)> write;
    std::function<void(const fs::path& card)> expectWritten;  // the files of a success
    const char* writeFailure;
};

void ExpectLogoFiles(const fs::path& card, const Bytes& logo) {
    EXPECT_TRUE(ReadFileBytes(LogoBinOf(card)) == logo);
    EXPECT_EQ(ReadFileBytes(LogoMd5Of(card)),
              testsupport::BytesOf(testsupport::OpenSslMd5Hex(logo.data(), logo.size())));
}

std::vector<WriterCase> WriterCases() {
    std::vector<WriterCase> cases;
    cases.push_back({"logo files, 8 x 2",
                     [](const fs::path& card) {
                         Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
                         Slot shutdown;
                         return WriteCardLogoFiles(card, SmallCardModel(), 2, startup.job(), shutdown.job());
                     },
                     [](const fs::path& card) {
                         ExpectLogoFiles(card, {0xD3, 0xCB, 0xFF, 0xFF});
                     },
                     kTextNoRoom});
    // logo.bin of 2.6 MB: read back in three chunks.
    static const DeviceInfo big = Device(OutputKind::CardFiles, 1404, 1872, 4);
    cases.push_back({"logo files, 1404 x 1872",
                     [](const fs::path& card) {
                         Slot startup(NoisePicture(700, 900, 11), {300, 400});
                         Slot shutdown;
                         return WriteCardLogoFiles(card, big, FramebufferSize(big).value(), startup.job(),
                                                   shutdown.job());
                     },
                     [](const fs::path& card) {
                         Slot startup(NoisePicture(700, 900, 11), {300, 400});
                         Bytes logo = RenderedFrame(startup, big);
                         logo.resize(2 * logo.size(), 0xFF);
                         ExpectLogoFiles(card, logo);
                     },
                     kTextNoRoom});
    cases.push_back({"package, 8 x 2",
                     [](const fs::path& card) {
                         Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
                         return WriteFirmwarePackageToCard(card, SmallPackageModel(), 2, startup.job());
                     },
                     [](const fs::path& card) {
                         EXPECT_EQ(ReadFileBytes(PackageOf(card)), testsupport::ExpectedD3CbPackage());
                         EXPECT_FALSE(fs::exists(ListOf(card)));
                     },
                     kTextWriteFailed});
    return cases;
}

TEST(FiuWriters, EveryCallOfEveryPointFailsInTurn) {
    REQUIRE_PRELOAD();
    int failuresInjected = 0;
    for (const WriterCase& writer : WriterCases()) {
        for (const char* point : kPoints) {
            // First count the calls of a healthy run.
            PointState counted;
            {
                Sandbox box;
                const UserMessages healthy = RunWithPoint(
                    point, 0, EIO, [&] { return writer.write(box.card()); }, counted);
                ExpectTold(healthy, Success(), std::string(writer.name) + ", counting " + point);
            }
            std::printf("[   NOTE   ] %s: %s called %d times%s\n", writer.name, point, counted.calls,
                        counted.calls == 0 ? " (nothing to fail)" : "");
            for (int n = 1; n <= counted.calls; ++n) {
                const Position& at = counted.positions[static_cast<std::size_t>(n - 1)];
                const std::string context = std::string(writer.name) + ", " + point + " call " + std::to_string(n) +
                                            " of " + std::to_string(counted.calls) + " (after " +
                                            testsupport::StepName(at.step) + " " + at.file + ")";
                Sandbox box;
                // Old files to be replaced, as on a card used before.
                testsupport::WriteFileBytes(ListOf(box.card()), testsupport::BytesOf("old list"));
                PointState state;
                const UserMessages told = RunWithPoint(
                    point, n, EIO, [&] { return writer.write(box.card()); }, state);
                EXPECT_GE(state.calls, n) << context;
                ++failuresInjected;
                const UserMessages expected = ExpectedFor(point, at, writer.writeFailure);
                ExpectTold(told, expected, context);
                if (expected == Success()) {
                    if (point == std::string("posix/io/dir/unlink") && writer.writeFailure == kTextWriteFailed) {
                        // A failed deletion is not looked at: ZOVIDERE.LST may stay.
                        EXPECT_EQ(ReadFileBytes(PackageOf(box.card())), testsupport::ExpectedD3CbPackage()) << context;
                    } else {
                        writer.expectWritten(box.card());
                    }
                }
                box.expectUntouched(context);
            }
        }
    }
    std::printf("[   NOTE   ] %d injected failures checked\n", failuresInjected);
    ExpectHealthyCardStillWorks("libfiu failures");
}

TEST(FiuWriters, AnUncachedReadTurnedDownFallsBackToTheCache) {
    REQUIRE_PRELOAD();
    for (const WriterCase& writer : WriterCases()) {
        for (int n = 1; n <= 3; ++n) {
            const std::string context = std::string(writer.name) + ", read " + std::to_string(n) + " refused";
            Sandbox box;
            PointState state;
            const UserMessages told = RunWithPoint(
                "posix/io/rw/read", n, EINVAL, [&] { return writer.write(box.card()); }, state);
            ExpectTold(told, Success(), context);
            writer.expectWritten(box.card());
        }
    }
}

TEST(FiuWriters, ReadBackOnItsOwn) {
    REQUIRE_PRELOAD();
    testsupport::TempFolder folder;
    const Bytes data = testsupport::RandomBytes(3 * (1 << 20) + 5, 7);
    const fs::path file = folder.path() / "file.bin";
    testsupport::WriteFileBytes(file, data);
    struct Case {
        const char* point;
        int failAt;
        int error;
        ReadBackResult expected;
    };
    const Case cases[] = {
        {"posix/io/oc/open", 1, EINVAL, ReadBackResult::Same},  // uncached open refused
        {"posix/io/oc/open", 1, EIO, ReadBackResult::Same},     // any refusal: try the cache
        {"posix/io/rw/read", 1, EIO, ReadBackResult::Unreadable},
        {"posix/io/rw/read", 4, EIO, ReadBackResult::Unreadable},  // the last, short chunk
        {"posix/io/rw/read", 3, EINVAL, ReadBackResult::Same},
    };
    for (const Case& c : cases) {
        PointState state;
        ReadBackResult result = ReadBackResult::Same;
        RunWithPoint(
            c.point, c.failAt, c.error,
            [&] {
                result = ReadBackAndCompare(file, data);
                return UserMessages{};
            },
            state);
        EXPECT_EQ(result, c.expected) << c.point << " #" << c.failAt;
        EXPECT_GE(state.calls, c.failAt) << c.point;
    }
    // Both opens refused: nothing could be read.
    fiu_enable("posix/io/oc/open", 1, ErrnoInfo(EIO), 0);
    const ReadBackResult result = ReadBackAndCompare(file, data);
    fiu_disable("posix/io/oc/open");
    EXPECT_EQ(result, ReadBackResult::Unreadable);
}

}  // namespace
}  // namespace tavolet::hardening
