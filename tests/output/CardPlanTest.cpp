#include "output/CardPlan.h"

#include "OutputTestSupport.h"
#include "output/CardPaths.h"
#include "output/CardWriters.h"
#include "output/Package.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::CardNameOf;
using testsupport::Device;
using testsupport::ExpectedD3CbPackage;
using testsupport::OpenSslMd5Hex;
using testsupport::ReadFileBytes;
using testsupport::Slot;
using testsupport::StepName;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// 4 x 2 pixels at 1 bit: the startup frame D3 CB on the 8 x 2 screen.
Slot BlackAndWhiteSlot() {
    Bitmap picture(4, 2);
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{2, 1}}) {
        std::uint8_t* pixel = picture.row(y) + 3 * x;
        pixel[0] = pixel[1] = pixel[2] = 255;
    }
    return Slot(std::move(picture), {2, 0});
}

const DeviceInfo kCardModel = Device(OutputKind::CardFiles, 8, 2, 1);
const DeviceInfo kPackageModel = Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000);

// "stage jinke/logo/logo.bin.tavolet.tmp", "refuse <text>".
std::string Describe(const CardStep& step) {
    std::string text = CardActionName(step.action);
    switch (step.action) {
    case CardAction::Stage:
    case CardAction::Verify: text += " " + step.temporary; break;
    case CardAction::Replace: text += " " + step.temporary + " -> " + step.path; break;
    case CardAction::Refuse: text += " " + step.refusal; break;
    default: text += " " + step.path; break;
    }
    if (step.replaceAnyway) text += ", replaced anyway";
    return text;
}

std::vector<std::string> Described(const CardPlan& plan) {
    std::vector<std::string> steps;
    for (const CardStep& step : plan.steps) steps.push_back(Describe(step));
    return steps;
}

const std::vector<std::string> kLogoFileSteps = {
    "make-folder jinke",
    "make-folder jinke/logo",
    "remove jinke/logo/logo.bin.tavolet.tmp",
    "remove jinke/logo/logo.md5.tavolet.tmp",
    "stage jinke/logo/logo.bin.tavolet.tmp",
    "verify jinke/logo/logo.bin.tavolet.tmp",
    "stage jinke/logo/logo.md5.tavolet.tmp",
    "verify jinke/logo/logo.md5.tavolet.tmp",
    "replace jinke/logo/logo.bin.tavolet.tmp -> jinke/logo/logo.bin",
    "replace jinke/logo/logo.md5.tavolet.tmp -> jinke/logo/logo.md5",
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PlanCase {
    const char* name;
    std::function<CardPlan()> make;
    std::vector<std::string> steps;
    std::vector<std::string> removableOnRequest;
};

std::vector<PlanCase> PlanCases() {
    const Slot startup = BlackAndWhiteSlot();
    const auto restoredPackage = [] { return PlanPackageBytes(ExpectedD3CbPackage()); };
    return {
        {"new logo files",
         [startup] { return PlanCardLogoFiles(kCardModel, 2, startup.job(), LogoJob{}); },
         kLogoFileSteps,
         {"ZOVIDERE.LST", "ZOVIDERE.PAK"}},
        {"a new package: the list goes once the package has its name, and a package that fails its check still "
         "takes its name",
         [startup] { return PlanPackage(kPackageModel, 2, startup.job()); },
         {"remove ZOVIDERE.PAK.tavolet.tmp", "stage ZOVIDERE.PAK.tavolet.tmp",
          "verify ZOVIDERE.PAK.tavolet.tmp, replaced anyway", "replace ZOVIDERE.PAK.tavolet.tmp -> ZOVIDERE.PAK",
          "remove ZOVIDERE.LST"},
         {}},
        {"a package too large: a leftover is gone before the refusal, the list stays",
         [startup] { return PlanPackage(Device(OutputKind::FirmwarePackage, 8, 2, 1, 4131), 2, startup.job()); },
         {"remove ZOVIDERE.PAK.tavolet.tmp", std::string("refuse ") + kTextTooLarge},
         {}},
        {"a screen without a framebuffer touches nothing",
         [startup] { return PlanCardLogoFiles(Device(OutputKind::CardFiles, 8, 2, 5), 8, startup.job(), LogoJob{}); },
         {std::string("refuse ") + kTextNoScreenLayout},
         {}},
        {"a backup of both written back: the logo files, then the package as it was kept",
         [restoredPackage] {
             CardPlan plan = PlanLogoFileBytes(Bytes{1, 2}, BytesOf("0123456789abcdef0123456789abcdef"));
             AppendPlan(plan, restoredPackage());
             return plan;
         },
         Joined(kLogoFileSteps,
                {"remove ZOVIDERE.PAK.tavolet.tmp", "stage ZOVIDERE.PAK.tavolet.tmp", "verify ZOVIDERE.PAK.tavolet.tmp",
                 "replace ZOVIDERE.PAK.tavolet.tmp -> ZOVIDERE.PAK", "remove ZOVIDERE.LST"}),
         {}},
    };
}

TEST(CardPlan, TheStepsOfEachKindOfWrite) {
    for (const PlanCase& c : PlanCases()) {
        const CardPlan plan = c.make();
        EXPECT_EQ(Described(plan), c.steps) << c.name;
        EXPECT_EQ(plan.removableOnRequest, c.removableOnRequest) << c.name;
        const bool touches = c.steps.front().rfind("refuse", 0) != 0;
        EXPECT_EQ(plan.TouchesCard(), touches) << c.name;
        // Before anything is written over, the old logo of either kind is kept.
        if (touches) {
            EXPECT_EQ(plan.keep, (std::vector<std::vector<std::string>>{{"jinke/logo/logo.bin", "jinke/logo/logo.md5"},
                                                                        {"ZOVIDERE.PAK"}}))
                << c.name;
        }
    }
}

TEST(CardPlan, TheFilesByteForByte) {
    const Slot startup = BlackAndWhiteSlot();
    CardPlan files = PlanCardLogoFiles(kCardModel, 2, startup.job(), LogoJob{});
    ASSERT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files[0].path, "jinke/logo/logo.bin");
    EXPECT_EQ(files.files[0].bytes, Bytes({0xD3, 0xCB, 0xFF, 0xFF}));
    EXPECT_EQ(files.files[0].writeFailure, std::string(kTextNoRoom));
    // The digest is left to be taken while logo.bin is written.
    EXPECT_EQ(files.files[1].digestOf, std::optional<std::size_t>(0));
    EXPECT_TRUE(files.files[1].bytes.empty());
    TakeDigests(files);
    const Bytes frames = {0xD3, 0xCB, 0xFF, 0xFF};
    EXPECT_EQ(files.files[1].bytes, BytesOf(OpenSslMd5Hex(frames.data(), frames.size())));

    const CardPlan package = PlanPackage(kPackageModel, 2, startup.job());
    ASSERT_EQ(package.files.size(), 1u);
    EXPECT_EQ(package.files[0].path, "ZOVIDERE.PAK");
    EXPECT_EQ(package.files[0].bytes, ExpectedD3CbPackage());
    EXPECT_EQ(package.files[0].headerBytes, kPackageHeaderSize) << "written as its header, then its payload";
    EXPECT_EQ(package.files[0].writeFailure, std::string(kTextWriteFailed));

    // Given files stay as they are, the digest too.
    const CardPlan restored = PlanLogoFileBytes(Bytes{1, 2, 3}, BytesOf("given"));
    EXPECT_EQ(restored.files[1].bytes, BytesOf("given"));
    EXPECT_FALSE(restored.files[1].digestOf);
}

// The file layer's steps, as the fault hook sees them, that carrying out
// `plan` must take: each stage opens, writes in its writes, flushes and
// closes; each verify reads back; each replace renames.
std::vector<std::string> FileStepsOf(const CardPlan& plan) {
    std::vector<std::string> steps;
    for (const CardStep& step : plan.steps) {
        const std::string name = CardNameOf(fs::u8path(step.path));
        switch (step.action) {
        case CardAction::Stage: {
            const CardPlanFile& file = plan.files[step.file];
            steps.push_back("open " + name);
            steps.insert(steps.end(), file.headerBytes > 0 ? 2 : 1, "write " + name);
            steps.push_back("flush " + name);
            steps.push_back("close " + name);
            break;
        }
        case CardAction::Verify: steps.push_back("read-back " + name); break;
        case CardAction::Replace: steps.push_back("rename " + name); break;
        default: break;
        }
    }
    return steps;
}

TEST(CardPlan, TheDesktopCarriesOutEveryStepInThePlansOrder) {
    for (const PlanCase& c : PlanCases()) {
        TempFolder card;
        // An old logo of each kind, the list, and the leftovers of an interrupted run.
        fs::create_directories(card.path() / "jinke" / "logo");
        for (const char* name : {kLogoBinShownPath, kLogoMd5ShownPath, kPackageFileName, kPackageListFileName})
            WriteFileBytes(card.path() / name, BytesOf("old"));
        for (const char* name : {kLogoBinShownPath, kLogoMd5ShownPath, kPackageFileName})
            WriteFileBytes(CardTemporaryPath(card.path() / name), BytesOf("left over"));

        CardPlan plan = c.make();
        TakeDigests(plan);
        std::vector<std::string> seen;
        const FileFaultHook previous = SetFileFaultHook([&](FileStep step, const fs::path& path) {
            seen.push_back(StepName(step) + " " + CardNameOf(path));
            return false;
        });
        const UserMessages told = CarryOutCardPlan(card.path(), plan);
        SetFileFaultHook(previous);

        EXPECT_EQ(seen, FileStepsOf(plan)) << c.name;
        for (const CardStep& step : plan.steps) {
            const fs::path path = card.path() / fs::u8path(step.path);
            if (step.action == CardAction::MakeFolder) {
                EXPECT_TRUE(fs::is_directory(path)) << c.name;
            } else if (step.action == CardAction::Remove) {
                EXPECT_FALSE(fs::exists(path)) << c.name << ", " << step.path;
            } else if (step.action == CardAction::Replace) {
                EXPECT_EQ(ReadFileBytes(path), plan.files[step.file].bytes) << c.name << ", " << step.path;
            }
        }
        if (const std::optional<std::string> refusal = plan.Refusal()) {
            EXPECT_EQ(told, (UserMessages{{UserMessage::Kind::Warning, *refusal}})) << c.name;
        } else if (!plan.removableOnRequest.empty()) {
            EXPECT_EQ(told, (UserMessages{{UserMessage::Kind::Info, kTextWritten},
                                          {UserMessage::Kind::Info, kTextOldPackageLeft}}))
                << c.name << ": the old package is named";
        } else {
            EXPECT_EQ(told, (UserMessages{{UserMessage::Kind::Info, kTextWritten}})) << c.name;
        }
    }
}

TEST(CardPlan, APlanWithoutStepsWritesAndSaysNothing) {
    TempFolder card;
    EXPECT_EQ(CarryOutCardPlan(card.path(), CardPlan{}), UserMessages{});
    EXPECT_TRUE(fs::is_empty(card.path()));
}

}  // namespace
}  // namespace tavolet
