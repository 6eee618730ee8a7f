// Which model a card's logo was made for, from cards written by the writers
// (or by hand where they would not write it).

#include "output/Identify.h"

#include "catalogue/Catalogue.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "output/CardWriters.h"
#include "output/Md5.h"
#include "output/OutputTestSupport.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::TempFolder;

DeviceInfo Model(std::string name, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t flag = 0,
                 std::int32_t limit = 0) {
    return ModelOfNumbers(std::move(name), {width, height, bits, flag, limit, 0, 0, 0, 0});
}

enum CatalogueIndex : std::size_t { kSix, kSixPackage, kTen, kTenTurned, kSmallPackage, kSmallPackageCopy };

const std::vector<DeviceInfo>& TestCatalogue() {
    static const std::vector<DeviceInfo> catalogue = {
        Model("Six", 600, 800, 4),
        Model("Six package", 600, 800, 2, 1, 262144),
        Model("Ten", 1404, 1872, 4),
        Model("Ten turned", 1872, 1404, 4),
        Model("Small package", 240, 320, 1, 8, 65536),
        Model("Small package, other limit", 240, 320, 1, 1, 4096),
    };
    return catalogue;
}

// What goes on a test card.
struct CardContent {
    std::optional<DeviceInfo> logoFilesOf;  // the writer's logo.bin and logo.md5 for this model
    std::optional<DeviceInfo> packageOf;    // the writer's ZOVIDERE.PAK for this model
    std::optional<Bytes> logoBin;           // a logo.bin of these bytes, without logo.md5
    std::optional<Bytes> package;           // a ZOVIDERE.PAK of these bytes
};

CardContent LogoFilesOf(const DeviceInfo& model) {
    CardContent content;
    content.logoFilesOf = model;
    return content;
}
CardContent PackageOf(const DeviceInfo& model) {
    CardContent content;
    content.packageOf = model;
    return content;
}
CardContent Both(const DeviceInfo& logoFiles, const DeviceInfo& package) {
    CardContent content = LogoFilesOf(logoFiles);
    content.packageOf = package;
    return content;
}
CardContent LogoBinOf(Bytes bytes) {
    CardContent content;
    content.logoBin = std::move(bytes);
    return content;
}
CardContent PackageBytes(Bytes bytes) {
    CardContent content;
    content.package = std::move(bytes);
    return content;
}

void MakeCard(const fs::path& root, const CardContent& content) {
    const LogoJob white;
    const LogoJob jobs[] = {white, white};
    for (const std::optional<DeviceInfo>& model : {content.logoFilesOf, content.packageOf}) {
        if (model) {
            ASSERT_EQ(WriteLogo(root, *model, jobs).front().text, kTextWritten);
        }
    }
    if (content.logoBin) {
        fs::create_directories(CardLogoFolder(root));
        testsupport::WriteFileBytes(CardLogoBinPath(root), *content.logoBin);
    }
    if (content.package) testsupport::WriteFileBytes(CardPackagePath(root), *content.package);
}

std::vector<std::string> Lines(const std::vector<ModelProposal>& proposals) {
    std::vector<std::string> lines;
    for (const ModelProposal& proposal : proposals) lines.push_back(proposal.line);
    return lines;
}

// Frames of `frame` bytes, twice.
Bytes TwoFrames(std::size_t frame) { return Bytes(2 * frame, 0xFF); }

// The writer's package for `model`, cut to `length` bytes.
Bytes CutPackage(const DeviceInfo& model, std::size_t length) {
    TempFolder card("identify-cut");
    MakeCard(card.path(), PackageOf(model));
    Bytes bytes = testsupport::ReadFileBytes(CardPackagePath(card.path()));
    bytes.resize(length);
    return bytes;
}

struct FileExpectation {
    OutputKind kind;
    std::vector<std::size_t> models;
    std::vector<std::string> proposals;
    std::size_t problems = 0;  // the checks' failures, which come word for word from the checker
};

struct IdentifyCase {
    const char* what;
    CardContent card;
    std::vector<FileExpectation> files;
};

TEST(IdentifyCard, FindsTheModelsOrProposesLines) {
    const std::vector<IdentifyCase> cases = {
        {"card logo files of a model in the catalogue",
         LogoFilesOf(Model("any name", 600, 800, 4)),
         {{OutputKind::CardFiles, {kSix}, {}}}},
        {"two screens of one frame size",
         LogoFilesOf(Model("any name", 1404, 1872, 4)),
         {{OutputKind::CardFiles, {kTen, kTenTurned}, {}}}},
        {"card logo files of a model not in the catalogue",
         LogoFilesOf(Model("any name", 758, 1024, 4)),
         {{OutputKind::CardFiles,
           {},
           {"My reader 758x1024 3-bit:758:1024:3:0:0:0:0:0:0", "My reader 758x1024 4-bit:758:1024:4:0:0:0:0:0:0",
            "My reader 1024x758 3-bit:1024:758:3:0:0:0:0:0:0", "My reader 1024x758 4-bit:1024:758:4:0:0:0:0:0:0"}}}},
        // 600 × 800 at 8 bits and 1200 × 1600 at 2 bits are 480000 bytes each.
        {"different screens of one frame size",
         LogoFilesOf(Model("any name", 1200, 1600, 2)),
         {{OutputKind::CardFiles,
           {},
           {"My reader 600x800 8-bit:600:800:8:0:0:0:0:0:0", "My reader 800x600 8-bit:800:600:8:0:0:0:0:0:0",
            "My reader 1200x1600 2-bit:1200:1600:2:0:0:0:0:0:0",
            "My reader 1600x1200 2-bit:1600:1200:2:0:0:0:0:0:0"}}}},
        {"an odd length", LogoBinOf(Bytes(1001)), {{OutputKind::CardFiles, {}, {}, 1}}},
        {"a length no common screen gives", LogoBinOf(TwoFrames(500)), {{OutputKind::CardFiles, {}, {}, 1}}},
        {"a package of models in the catalogue, whatever their limit",
         PackageOf(Model("any name", 240, 320, 1, 1, 65536)),
         {{OutputKind::FirmwarePackage, {kSmallPackage, kSmallPackageCopy}, {}}}},
        // A white 600 × 800 at 1 bit packs into a payload of 8 to 16 KiB.
        {"a package of a model not in the catalogue",
         PackageOf(Model("any name", 600, 800, 1, 1, 262144)),
         {{OutputKind::FirmwarePackage, {}, {"My reader:600:800:1:1:16384:0:0:0:0"}}}},
        {"both kinds on one card",
         Both(Model("any name", 600, 800, 4), Model("any name", 600, 800, 2, 1, 262144)),
         {{OutputKind::CardFiles, {kSix}, {}}, {OutputKind::FirmwarePackage, {kSixPackage}, {}}}},
        {"a package cut inside its picture resource",
         PackageBytes(CutPackage(Model("any", 600, 800, 2, 1, 262144), 3000)),
         {{OutputKind::FirmwarePackage, {}, {}, 2}}},
        {"a package cut after its picture header still tells its screen",
         PackageBytes(CutPackage(Model("any", 600, 800, 2, 1, 262144), 6000)),
         {{OutputKind::FirmwarePackage, {kSixPackage}, {}, 2}}},
        {"a package header only", PackageBytes(Bytes(100)), {{OutputKind::FirmwarePackage, {}, {}, 1}}},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder card("identify");
        MakeCard(card.path(), c.card);
        const CardIdentity identity = IdentifyCard(card.path(), TestCatalogue());
        EXPECT_TRUE(identity.noLogo.empty());
        ASSERT_EQ(identity.files.size(), c.files.size());
        bool found = false;
        std::vector<std::size_t> models;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const LogoFileIdentity& file = identity.files[i];
            const FileExpectation& expected = c.files[i];
            EXPECT_EQ(file.kind, expected.kind);
            EXPECT_EQ(file.models, expected.models);
            EXPECT_EQ(Lines(file.proposals), expected.proposals);
            const fs::path path =
                file.kind == OutputKind::CardFiles ? CardLogoBinPath(card.path()) : CardPackagePath(card.path());
            EXPECT_EQ(file.problems, InspectCardPath(path, nullptr).failures());
            EXPECT_EQ(file.problems.size(), expected.problems);
            found = found || !expected.models.empty() || !expected.proposals.empty();
            models.insert(models.end(), expected.models.begin(), expected.models.end());
            // No line is invented: without one the notes say why.
            if (file.searched && file.models.empty() && file.proposals.empty()) {
                EXPECT_FALSE(file.notes.empty());
            }
        }
        EXPECT_EQ(identity.found(), found);
        EXPECT_EQ(identity.models(), models);
    }
}

TEST(IdentifyCard, AnEmptyCardSaysWhatWasLookedFor) {
    TempFolder card("identify-empty");
    fs::create_directories(CardLogoFolder(card.path()));
    const CardIdentity identity = IdentifyCard(card.path(), TestCatalogue());
    EXPECT_TRUE(identity.files.empty());
    EXPECT_FALSE(identity.found());
    EXPECT_NE(identity.noLogo.find("jinke/logo/logo.bin"), std::string::npos) << identity.noLogo;
    EXPECT_NE(identity.noLogo.find("ZOVIDERE.PAK"), std::string::npos) << identity.noLogo;
}

// Every proposed line, pasted into a catalogue, reads back as its model, and
// the card is then identified as that model.
TEST(IdentifyCard, ProposedLinesReadBackAsTheModelsTheyPropose) {
    const DeviceInfo screens[] = {
        Model("a", 1404, 1872, 4), Model("b", 1200, 1600, 2),         Model("c", 1072, 1448, 3),
        Model("d", 825, 1200, 8),  Model("e", 600, 800, 1, 1, 65536), Model("f", 1264, 1680, 4, 1, 262144),
    };
    for (const DeviceInfo& screen : screens) {
        SCOPED_TRACE(CatalogueLineOf(screen));
        TempFolder card("identify-back");
        MakeCard(card.path(), screen.kind == OutputKind::CardFiles ? LogoFilesOf(screen) : PackageOf(screen));
        const CardIdentity first = IdentifyCard(card.path(), {});
        ASSERT_EQ(first.files.size(), 1u);
        const std::vector<ModelProposal>& proposals = first.files[0].proposals;
        ASSERT_FALSE(proposals.empty());
        std::string text;
        for (const ModelProposal& proposal : proposals) {
            EXPECT_EQ(ModelOfCatalogueLine(proposal.line), proposal.model);
            EXPECT_FALSE(proposal.confirms.empty());
            text += proposal.line + "\n";
        }
        TempFolder folder("identify-catalogue");
        const fs::path file = folder / "devices.ini";
        std::ofstream(file, std::ios::binary) << text;
        std::vector<DeviceInfo> catalogue;
        struct Quiet : CatalogueSink {
            int warnings = 0;
            void fatal(const std::string&) override {}
            void warning(const std::string&) override { ++warnings; }
            void modelAdded(const DeviceInfo&) override {}
        } sink;
        ASSERT_TRUE(LoadDeviceCatalogue(file.string().c_str(), catalogue, sink));
        EXPECT_EQ(sink.warnings, 0);
        ASSERT_EQ(catalogue.size(), proposals.size());
        std::vector<std::size_t> all;
        for (std::size_t i = 0; i < proposals.size(); ++i) {
            EXPECT_EQ(catalogue[i], proposals[i].model);
            all.push_back(i);
        }
        const CardIdentity again = IdentifyCard(card.path(), catalogue);
        ASSERT_EQ(again.files.size(), 1u);
        EXPECT_EQ(again.files[0].models, all);
        EXPECT_TRUE(again.files[0].proposals.empty());
    }
}

TEST(ProposePackageModel, TheLimitIsTheSmallestPowerOfTwoThePayloadStaysBelow) {
    struct Case {
        std::uint64_t payload;
        std::int32_t width, height, bits;
        std::optional<std::int32_t> limit;
    };
    const Case cases[] = {
        {19440, 600, 800, 2, 32768},
        {32767, 600, 800, 2, 32768},
        {32768, 600, 800, 2, 65536},
        {4129, 240, 320, 1, 8192},
        {(1ull << 30) - 1, 600, 800, 2, 1 << 30},
        {(1ull << 30), 600, 800, 2, std::nullopt},  // 2^31 is no catalogue number
        {~0ull, 600, 800, 2, std::nullopt},
        {19440, 600, 800, 5, std::nullopt},  // no pixel layout
        {19440, 0, 800, 2, std::nullopt},    // no screen
    };
    for (const Case& c : cases) {
        const auto proposal = ProposePackageModel(c.width, c.height, c.bits, c.payload);
        ASSERT_EQ(proposal.has_value(), c.limit.has_value()) << c.payload;
        if (!proposal) continue;
        EXPECT_EQ(proposal->model, Model(kProposedModelName, c.width, c.height, c.bits, 1, *c.limit));
        EXPECT_EQ(proposal->line, std::string(kProposedModelName) + ":" + std::to_string(c.width) + ":" +
                                      std::to_string(c.height) + ":" + std::to_string(c.bits) +
                                      ":1:" + std::to_string(*c.limit) + ":0:0:0:0");
    }
}

TEST(CommonScreenSizes, AreTheTenPanelsUpright) {
    const std::vector<ScreenSize>& sizes = CommonScreenSizes();
    EXPECT_EQ(sizes.size(), 10u);
    for (const ScreenSize& size : sizes) EXPECT_LT(size.width, size.height);
}

}  // namespace
}  // namespace tavolet
