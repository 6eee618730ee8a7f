// Golden outputs: `tavolet-cli make` on the example pictures for every
// example model, each written file compared by SHA-256 with digests.txt.
// A change of any default output fails here, naming the case and the file.
//
// Only for a deliberate change of the output: tools/update-golden-digests.sh
// rewrites digests.txt; commit it with the change and say why.

#include "support/CliRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace tavolet::golden {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TAVOLET_SOURCE_DIR) / "examples";
const fs::path kDigestsFile = fs::path(TAVOLET_SOURCE_DIR) / "tests" / "golden" / "digests.txt";

// The models of examples/devices.ini, in its order.
struct ExampleModel {
    int index;  // as `tavolet-cli models` numbers them
    const char* tag;
    bool shutdownSlot;  // card logo files; a firmware package holds the startup logo only
};

constexpr ExampleModel kModels[] = {
    {1, "6in_16gray_card", true},  {2, "6in_4gray_package", false}, {3, "8in_8gray_card", true},
    {4, "9in_256gray_card", true}, {5, "3in_1bit_package", false},  {6, "10in_16gray_card", true},
};

struct Variant {
    const char* tag;
    std::vector<std::string> startupOptions;
    std::vector<std::string> shutdownOptions;
};

const Variant kVariants[] = {
    {"plain", {}, {}},
    {"dither", {"--startup-dither"}, {"--shutdown-dither"}},
    {"moved_adjusted",
     {"--startup-pos", "40,60", "--startup-brightness", "20"},
     {"--shutdown-pos", "10,500", "--shutdown-contrast", "9"}},
};

struct GoldenCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

std::vector<GoldenCase> AllCases() {
    std::vector<GoldenCase> cases;
    for (const ExampleModel& model : kModels) {
        for (const Variant& variant : kVariants) {
            GoldenCase c{std::string("model") + std::to_string(model.index) + "_" + model.tag + "_" + variant.tag,
                         {"make", "--catalogue", (kExamples / "devices.ini").string(), "--model-index",
                          std::to_string(model.index), "--startup", (kExamples / "example-startup.jpg").string()}};
            c.args.insert(c.args.end(), variant.startupOptions.begin(), variant.startupOptions.end());
            if (model.shutdownSlot) {
                c.args.insert(c.args.end(), {"--shutdown", (kExamples / "example-shutdown.bmp").string()});
                c.args.insert(c.args.end(), variant.shutdownOptions.begin(), variant.shutdownOptions.end());
            }
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

std::string Sha256Hex(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("cannot hash " + file.string());
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// A fresh empty folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavolet-golden-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using FileDigests = std::map<std::string, std::string>;  // card-relative path → SHA-256

// Runs one case into a fresh card folder; every file written, by path.
FileDigests RunCase(const GoldenCase& c) {
    ScratchFolder work;
    const fs::path card = work.path() / "card";
    fs::create_directory(card);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--card", card.string()});
    const testsupport::CliRun run = testsupport::RunCli(args, work.path());
    if (run.exitCode != 0) {
        ADD_FAILURE() << c.name << ": tavolet-cli exited with " << run.exitCode << ": " << run.err;
        return {};
    }
    FileDigests digests;
    for (const auto& entry : fs::recursive_directory_iterator(card)) {
        if (entry.is_regular_file()) digests[fs::relative(entry.path(), card).generic_string()] = Sha256Hex(entry);
    }
    return digests;
}

// digests.txt: "CASE FILE SHA256" per line; '#' starts a comment.
std::map<std::string, FileDigests> ReadPinned() {
    std::ifstream in(kDigestsFile);
    if (!in) throw std::runtime_error("cannot read " + kDigestsFile.string());
    std::map<std::string, FileDigests> pinned;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string name, file, digest;
        if (!(fields >> name >> file >> digest)) throw std::runtime_error("bad line in digests.txt: " + line);
        pinned[name][file] = digest;
    }
    return pinned;
}

class GoldenDigests : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenDigests, EveryWrittenFileMatchesThePinnedDigest) {
    const GoldenCase& c = GetParam();
    const auto pinned = ReadPinned();
    const auto expected = pinned.find(c.name);
    ASSERT_NE(expected, pinned.end()) << c.name << ": no digests pinned in " << kDigestsFile;
    const FileDigests written = RunCase(c);
    for (const auto& [file, digest] : expected->second) {
        const auto got = written.find(file);
        if (got == written.end()) {
            ADD_FAILURE() << c.name << ": " << file << " was not written";
        } else {
            EXPECT_EQ(got->second, digest) << c.name << ": " << file << " differs from its pinned digest";
        }
    }
    for (const auto& [file, digest] : written) {
        EXPECT_TRUE(expected->second.count(file)) << c.name << ": " << file << " was written but has no pinned digest";
    }
}

INSTANTIATE_TEST_SUITE_P(ExamplePictures, GoldenDigests, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) { return param.param.name; });

// Every case in digests.txt is still run (a renamed case leaves no stale lines).
TEST(GoldenDigestsFile, ListsExactlyTheCases) {
    const auto pinned = ReadPinned();
    std::vector<std::string> names;
    for (const GoldenCase& c : AllCases()) names.push_back(c.name);
    for (const auto& [name, files] : pinned) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " in digests.txt is no case";
    }
}

// Every model of examples/devices.ini has its cases.
TEST(GoldenDigestsFile, CoversEveryExampleModel) {
    const testsupport::CliRun run =
        testsupport::RunCli({"models", "--catalogue", (kExamples / "devices.ini").string()}, kExamples);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')), std::size(kModels))
        << run.out;
}

// Not a check: with TAVOLET_UPDATE_GOLDEN=1 it rewrites digests.txt from the
// current outputs (tools/update-golden-digests.sh).
TEST(GoldenDigestsFile, Regenerate) {
    if (std::getenv("TAVOLET_UPDATE_GOLDEN") == nullptr) GTEST_SKIP() << "set TAVOLET_UPDATE_GOLDEN=1 to rewrite";
    std::ostringstream text;
    text << "# SHA-256 of every file `tavolet-cli make` writes for the example pictures: case, file, digest.\n"
            "# Written by tools/update-golden-digests.sh; change only with a deliberate output change.\n";
    for (const GoldenCase& c : AllCases()) {
        const FileDigests written = RunCase(c);
        ASSERT_FALSE(written.empty()) << c.name << ": nothing written";
        for (const auto& [file, digest] : written) text << c.name << ' ' << file << ' ' << digest << '\n';
    }
    std::ofstream out(kDigestsFile, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    ASSERT_TRUE(out) << "cannot write " << kDigestsFile;
}

}  // namespace
}  // namespace tavolet::golden
