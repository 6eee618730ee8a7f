// The real tavolet-cli killed (SIGKILL) at every call it makes on the card
// (make, and restore of a backup), one run per call, over a card that
// already holds a complete older logo:
// after each kill every final name holds the whole old file or the whole new
// one, and the next run ends as an uninterrupted one would and leaves no
// temporary file. The calls are counted by a preloaded shim (KillShim.cpp).

#include "hardening/HardeningSupport.h"
#include "support/CliRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tavolet::hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

const fs::path kExamples = fs::path(TAVOLET_SOURCE_DIR) / "examples";

using CardFiles = std::map<std::string, Bytes>;  // card-relative path → bytes

CardFiles FilesUnder(const fs::path& card) {
    CardFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(card))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), card).generic_string()] = ReadFileBytes(entry.path());
    return files;
}

void PutFiles(const fs::path& card, const CardFiles& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((card / name).parent_path());
        WriteFileBytes(card / name, bytes);
    }
}

struct Outcome {
    int exitCode = -1;
    std::string err;
    std::vector<std::string> steps;  // the shim's log: "N call path"
};

// One run of tavolet-cli with `args` writing onto `card`, killed before its
// `killAt`-th call on the card (0: not killed).
Outcome RunOnCard(const std::vector<std::string>& args, const fs::path& card, const fs::path& work, long killAt) {
    const fs::path log = work / "calls.log";
    fs::remove(log);
    setenv("LD_PRELOAD", TAVOLET_KILL_SHIM, 1);
    setenv("TAVOLET_KILL_CARD", card.c_str(), 1);
    setenv("TAVOLET_KILL_AT", std::to_string(killAt).c_str(), 1);
    setenv("TAVOLET_KILL_LOG", log.c_str(), 1);
    // A sanitizer runtime would insist on coming first in the preload list.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string keptOptions = sanitizerOptions != nullptr ? sanitizerOptions : "";
    setenv("ASAN_OPTIONS", (keptOptions + ":verify_asan_link_order=0").c_str(), 1);
    const testsupport::CliRun run = testsupport::RunCli(args, work);
    for (const char* name : {"LD_PRELOAD", "TAVOLET_KILL_CARD", "TAVOLET_KILL_AT", "TAVOLET_KILL_LOG"}) unsetenv(name);
    if (sanitizerOptions != nullptr)
        setenv("ASAN_OPTIONS", keptOptions.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    Outcome outcome{run.exitCode, run.err, {}};
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) outcome.steps.push_back(line);
    return outcome;
}

// `tavolet-cli make` with `settings` onto `card`.
Outcome Make(const std::vector<std::string>& settings, const fs::path& card, const fs::path& work, long killAt) {
    std::vector<std::string> args = {"make", "--catalogue", (kExamples / "devices.ini").string()};
    args.insert(args.end(), settings.begin(), settings.end());
    args.insert(args.end(), {"--card", card.string()});
    return RunOnCard(args, card, work, killAt);
}

// The write that is killed: a make with the case's newer settings, unless
// the test gives another (a restore).
using Writing = std::function<Outcome(const fs::path& card, const fs::path& work, long killAt)>;

bool IsTemporary(const std::string& name) { return name.ends_with(".tavolet.tmp"); }

struct KillCase {
    const char* name;
    std::vector<std::string> older;  // the settings the card's logo was made with
    std::vector<std::string> newer;
    std::vector<std::string> finals;  // the final names of the kind
    std::string modelIndex;
};

std::vector<KillCase> KillCases() {
    const std::string startup = (kExamples / "example-startup.jpg").string();
    const std::string shutdown = (kExamples / "example-shutdown.bmp").string();
    return {
        {"card logo files",
         {"--model-index", "1", "--startup", startup},
         {"--model-index", "1", "--startup", startup, "--startup-dither", "--shutdown", shutdown},
         {"jinke/logo/logo.bin", "jinke/logo/logo.md5"},
         "1"},
        {"firmware package",
         {"--model-index", "2", "--startup", startup},
         {"--model-index", "2", "--startup", startup, "--startup-dither"},
         {"ZOVIDERE.PAK"},
         "2"},
    };
}

// How a card is set up for a run: a plain folder, a full or a read-only
// tmpfs. Mounting needs root or a user namespace.
enum class CardKind { Folder, Full, ReadOnly };

class Card {
public:
    Card(const fs::path& folder, CardKind kind, const CardFiles& content, const std::string& size)
        : folder_(folder), kind_(kind) {
        fs::create_directories(folder);
        if (kind != CardKind::Folder) {
            if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
                reason_ = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
                return;
            }
            mounted_ = true;
        }
        PutFiles(folder, content);
        if (kind == CardKind::ReadOnly &&
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            reason_ = std::string("cannot remount read-only (") + std::strerror(errno) + ")";
    }
    ~Card() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;
    const std::string& reason() const { return reason_; }

private:
    fs::path folder_;
    CardKind kind_;
    bool mounted_ = false;
    std::string reason_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// Whether `tavolet-cli inspect` finds the card's logo whole.
bool InspectPasses(const KillCase& c, const fs::path& card, const fs::path& work) {
    return testsupport::RunCli({"inspect", card.string(), "--catalogue", (kExamples / "devices.ini").string(),
                                "--model-index", c.modelIndex},
                               work)
               .exitCode == 0;
}

std::uintmax_t PageSize() { return static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE)); }

std::uintmax_t Pages(std::uintmax_t bytes) { return (bytes + PageSize() - 1) / PageSize(); }

// A tmpfs size (in bytes) that holds `files` and `extra` more bytes, and not
// one page more.
std::string RoomFor(const CardFiles& files, std::uintmax_t extra) {
    std::uintmax_t pages = Pages(extra);
    for (const auto& [name, bytes] : files) pages += Pages(bytes.size());
    return std::to_string(pages * PageSize());
}

// The kill test of one case on one kind of card. `size` is the tmpfs size,
// or a function of the card's old files.
// `mustReach` and `mustNotReach`, if given, are calls the uninterrupted
// run makes and does not make.
void KillAtEveryCall(const KillCase& c, CardKind kind, const std::function<std::string(const CardFiles&)>& sizeFor,
                     const std::string& mustReach = "", const std::string& mustNotReach = "", Writing write = {}) {
    if (!write) {
        write = [&c](const fs::path& card, const fs::path& work, long killAt) {
            return Make(c.newer, card, work, killAt);
        };
    }
    testsupport::TempFolder work;
    // The old logo, as an earlier run left it.
    const fs::path oldCard = work.path() / "old";
    fs::create_directory(oldCard);
    ASSERT_EQ(Make(c.older, oldCard, work.path(), 0).exitCode, 0);
    ASSERT_TRUE(InspectPasses(c, oldCard, work.path()));
    CardFiles older = FilesUnder(oldCard);
    older["ZOVIDERE.LST"] = testsupport::BytesOf("old list");
    const std::string size = sizeFor(older);

    // The run that is not interrupted: its calls, its result, its files.
    const fs::path cardPath = work.path() / "card";
    Outcome whole;
    CardFiles expectedAfter;
    {
        Card card(cardPath, kind, older, size);
        if (!card.reason().empty()) GTEST_SKIP() << card.reason() << "; run as root or under 'unshare -rm'";
        whole = write(cardPath, work.path(), 0);
        expectedAfter = FilesUnder(cardPath);
    }
    ASSERT_FALSE(whole.steps.empty());
    if (!mustReach.empty()) {
        ASSERT_TRUE(std::any_of(whole.steps.begin(), whole.steps.end(),
                                [&](const std::string& step) { return step.ends_with(mustReach); }))
            << mustReach << " not in\n"
            << Joined(whole.steps);
    }
    if (!mustNotReach.empty()) {
        ASSERT_TRUE(std::none_of(whole.steps.begin(), whole.steps.end(),
                                 [&](const std::string& step) { return step.ends_with(mustNotReach); }))
            << mustNotReach << " in\n"
            << Joined(whole.steps);
    }
    std::printf("[   NOTE   ] %s: %zu calls on the card\n%s", c.name, whole.steps.size(), Joined(whole.steps).c_str());
    CardFiles newer;
    for (const std::string& name : c.finals)
        if (expectedAfter.count(name) != 0) newer[name] = expectedAfter.at(name);
    if (kind == CardKind::Folder) {
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        ASSERT_EQ(newer.size(), c.finals.size());
        // Every file was killed around its rename too.
        for (const std::string& name : c.finals)
            EXPECT_EQ(std::count_if(whole.steps.begin(), whole.steps.end(),
                                    [&](const std::string& step) { return step.ends_with(" rename /" + name); }),
                      1)
                << name;
    } else {
        ASSERT_NE(whole.exitCode, 0) << "the card was meant to refuse the new files";
        // A refused write leaves the card's logo as it was, byte for byte.
        for (const std::string& name : c.finals) EXPECT_TRUE(expectedAfter.at(name) == older.at(name)) << name;
    }
    // A kill after the first final name took its new file and before the
    // last one did leaves a mixed set: the one moment the card's logo is not
    // whole.
    long firstMove = 0;
    long lastMove = 0;
    for (long at = 1; at <= static_cast<long>(whole.steps.size()); ++at) {
        const std::string& step = whole.steps[static_cast<std::size_t>(at - 1)];
        for (const std::string& name : c.finals) {
            if (!step.ends_with(" rename /" + name)) continue;
            if (firstMove == 0) firstMove = at;
            lastMove = at;
        }
    }

    for (long at = 1; at <= static_cast<long>(whole.steps.size()); ++at) {
        const std::string context =
            std::string(c.name) + ", killed at " + whole.steps[static_cast<std::size_t>(at - 1)];
        Card card(cardPath, kind, older, size);
        ASSERT_TRUE(card.reason().empty()) << card.reason();
        const Outcome killed = write(cardPath, work.path(), at);
        EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << context;
        const CardFiles left = FilesUnder(cardPath);
        int oldOnes = 0;
        for (const std::string& name : c.finals) {
            ASSERT_EQ(left.count(name), 1u) << context << ": " << name << " is missing";
            const Bytes& bytes = left.at(name);
            EXPECT_TRUE(bytes == older.at(name) || (newer.count(name) != 0 && bytes == newer.at(name)))
                << context << ": " << name << " is neither the old nor the new file";
            if (bytes == older.at(name)) ++oldOnes;
        }
        const bool betweenTheMoves = at > firstMove && at <= lastMove;
        if (!betweenTheMoves) {
            EXPECT_TRUE(oldOnes == 0 || oldOnes == static_cast<int>(c.finals.size()))
                << context << ": old and new files mixed";
            EXPECT_TRUE(InspectPasses(c, cardPath, work.path())) << context;
        }
        // The next run ends as the uninterrupted one did.
        const Outcome next = write(cardPath, work.path(), 0);
        EXPECT_EQ(next.exitCode, whole.exitCode) << context << "\n" << next.err;
        const CardFiles after = FilesUnder(cardPath);
        EXPECT_TRUE(after == expectedAfter) << context;
        for (const auto& [name, bytes] : after) EXPECT_FALSE(IsTemporary(name)) << context << ": " << name;
    }
}

class KillTest : public ::testing::TestWithParam<int> {};

std::function<std::string(const CardFiles&)> Fixed(const char* size) {
    return [size](const CardFiles&) { return std::string(size); };
}

TEST_P(KillTest, OnAHealthyCard) {
    KillAtEveryCall(KillCases()[static_cast<std::size_t>(GetParam())], CardKind::Folder, Fixed(""));
}

TEST(KillTest, FirmwarePackageOnACardWithoutRoomForIt) {
    KillAtEveryCall(KillCases()[1], CardKind::Full, [](const CardFiles& older) { return RoomFor(older, PageSize()); });
}

TEST(KillTest, CardLogoFilesOnFullCards) {
    // Room beside the old files for the new logo.bin and not logo.md5, for
    // logo.md5 and not logo.bin, and for neither.
    // A logo.md5 is begun only after a whole logo.bin.
    const std::string md5Begun = "fopen /jinke/logo/logo.md5.tavolet.tmp";
    struct FullCase {
        bool binFits;
        bool md5Fits;
    };
    for (const FullCase& full : {FullCase{true, false}, FullCase{false, true}, FullCase{false, false}}) {
        SCOPED_TRACE(std::string("logo.bin fits: ") + (full.binFits ? "yes" : "no") +
                     ", logo.md5 fits: " + (full.md5Fits ? "yes" : "no"));
        KillAtEveryCall(
            KillCases()[0], CardKind::Full,
            [&](const CardFiles& older) {
                const std::uintmax_t bin = older.at("jinke/logo/logo.bin").size();
                return RoomFor(older, (full.binFits ? bin : 0) + (full.md5Fits ? PageSize() : 0));
            },
            full.binFits ? md5Begun : "", full.binFits ? "" : md5Begun);
    }
}

TEST_P(KillTest, OnAReadOnlyCard) {
    KillAtEveryCall(KillCases()[static_cast<std::size_t>(GetParam())], CardKind::ReadOnly, Fixed("1m"));
}

// A restore writes through the same steps: killed at any of them, the card
// holds the old files or the restored ones, whole.
TEST_P(KillTest, RestoreOnAHealthyCard) {
    const KillCase c = KillCases()[static_cast<std::size_t>(GetParam())];
    testsupport::TempFolder data("data");
    const char* kept = std::getenv("XDG_DATA_HOME");
    const std::string keptValue = kept != nullptr ? kept : "";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    // A backup of the newer logo, made by a write over it.
    testsupport::TempFolder scratch("scratch");
    ASSERT_EQ(Make(c.newer, scratch.path(), data.path(), 0).exitCode, 0);
    ASSERT_EQ(Make(c.older, scratch.path(), data.path(), 0).exitCode, 0);
    const fs::path backup = fs::directory_iterator(data.path() / "tavolet" / "backups")->path();
    KillAtEveryCall(c, CardKind::Folder, Fixed(""), "", "", [&](const fs::path& card, const fs::path& work, long at) {
        return RunOnCard({"restore", backup.string(), "--card", card.string()}, card, work, at);
    });
    if (kept != nullptr)
        setenv("XDG_DATA_HOME", keptValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillTest, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int>& param) {
    return std::string(param.param == 0 ? "CardLogoFiles" : "FirmwarePackage");
});

}  // namespace
}  // namespace tavolet::hardening
