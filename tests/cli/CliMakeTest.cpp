// End-to-end: `tavolet-cli make` against the core's own expected bytes, and
// against the writers called directly the way the window calls them.

#include "catalogue/Catalogue.h"
#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/SmoothJpeg.h"
#include "output/CardWriters.h"
#include "output/Lzss.h"
#include "output/Md5.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

struct SlotSpec {
    const char* picture = nullptr;  // file name; nullptr: no picture for this slot
    int pictureWidth = 0;
    int pictureHeight = 0;
    int brightness = 15;
    int contrast = 15;
    bool dither = false;
    std::optional<Placement> pos;
    int quarterTurns = 0;  // --*-rotate, clockwise
    FitOptions fit{};
    Tone tone = Tone::classic;
    std::optional<DitherMethod> method = std::nullopt;  // --*-dither-method, which turns dithering on
    bool serpentine = false;

    RenderSettings settings() const {
        return RenderSettings{
            brightness, contrast, dither || method.has_value(), tone, method.value_or(DitherMethod::floydSteinberg),
            serpentine};
    }
};

struct MakeCase {
    const char* name;
    int modelIndex;  // in TestCatalogue()
    SlotSpec startup;
    SlotSpec shutdown;
};

std::ostream& operator<<(std::ostream& out, const MakeCase& c) { return out << c.name; }

const MakeCase kMakeCases[] = {
    // Card logo files at every depth.
    {"card1_wide_bmp_dither_and_clamped_jpeg",
     kCard1,
     {"wide.bmp", 100, 80, 15, 15, true, {}},
     {"small.jpg", 20, 10, 18, 12, false, Placement{50, 40}}},
    {"card2_tall_jpeg_startup_only", kCard2, {"tall.jpg", 30, 50, 20, 10, false, {}}, {}},
    {"card3_odd_screen_exact_fit_and_negative_pos",
     kCard3,
     {"exact.bmp", 61, 33, 15, 15, true, {}},
     {"tiny.bmp", 7, 3, 15, 15, false, Placement{-5, -5}}},
    {"card4_shutdown_only", kCard4, {}, {"square.bmp", 40, 40, 15, 30, true, {}}},
    {"card8_both_slots",
     kCard8,
     {"photo.jpg", 80, 60, 0, 15, false, {}},
     {"logo.bmp", 50, 40, 30, 15, true, Placement{3, 2}}},
    // Firmware packages at every depth.
    {"package1_dither_moved", kPackage1, {"one.bmp", 39, 29, 15, 15, true, Placement{1, 1}}, {}},
    {"package2_scaled_jpeg", kPackage2, {"big.jpg", 200, 150, 15, 15, false, {}}, {}},
    {"package3_dither", kPackage3, {"three.bmp", 33, 17, 12, 22, true, {}}, {}},
    {"package4_full_screen", kPackage4, {"full.bmp", 90, 120, 10, 20, true, {}}, {}},
    {"package8_clamped_far_right", kPackage8, {"corner.jpg", 25, 25, 15, 15, false, Placement{100, 100}}, {}},
    // Turned by the user: a quarter each way, and upside down.
    {"card8_turned_both",
     kCard8,
     {"landscape.jpg", 90, 40, 15, 15, false, {}, 1},
     {"upside.bmp", 30, 20, 15, 15, true, Placement{2, 1}, 2}},
    {"package4_turned_left", kPackage4, {"left.bmp", 70, 30, 15, 15, false, {}, 3}, {}},
    // The picture choices: scaling, tone and fit per slot.
    {"card4_smooth_accurate_whole_and_nearest_fill",
     kCard4,
     {"wide.jpg", 300, 90, 15, 15, true, {}, 0, {ScaleMethod::smooth, FitMode::whole}, Tone::accurate},
     {"tall.bmp", 30, 70, 15, 15, false, {}, 0, {ScaleMethod::nearest, FitMode::fill}, Tone::classic}},
    {"package2_smooth_fill_accurate",
     kPackage2,
     {"big.jpg", 200, 150, 17, 13, false, Placement{0, 0}, 0, {ScaleMethod::smooth, FitMode::fill}, Tone::accurate},
     {}},
    {"card1_small_jpeg_enlarged_smooth",
     kCard1,
     {"small.jpg", 13, 9, 15, 15, true, {}, 0, {ScaleMethod::smooth, FitMode::whole}, Tone::classic},
     {}},
    // Dithering methods, serpentine rows, linear light.
    {"card2_blue_noise_accurate_and_atkinson_serpentine",
     kCard2,
     {"wide.bmp", 100, 80, 15, 15, false, {}, 0, {}, Tone::accurate, DitherMethod::blueNoise},
     {"small.jpg", 20, 10, 18, 12, false, {}, 0, {}, Tone::classic, DitherMethod::atkinson, true}},
    {"package1_jarvis_serpentine_accurate",
     kPackage1,
     {"one.bmp", 39, 29, 15, 15, false, {}, 0, {}, Tone::accurate, DitherMethod::jarvis, true},
     {}},
    {"package2_bayer8",
     kPackage2,
     {"big.jpg", 200, 150, 15, 15, true, {}, 0, {}, Tone::classic, DitherMethod::bayer8},
     {}},
};

class MakeTable : public ::testing::TestWithParam<MakeCase> {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", TestCatalogueText());
        device_ = TestModel(GetParam().modelIndex);
        for (const SlotSpec* slot : {&GetParam().startup, &GetParam().shutdown}) {
            if (slot->picture) {
                MakePicture(work_ / slot->picture, slot->pictureWidth, slot->pictureHeight,
                            slot->pictureWidth + slot->pictureHeight);
            }
        }
        std::filesystem::create_directories(card_);
    }

    std::vector<std::string> MakeArgs(const std::filesystem::path& card) const {
        const MakeCase& c = GetParam();
        std::vector<std::string> args = {"make", "--model-index", std::to_string(c.modelIndex), "--card",
                                         card.string()};
        for (const auto& [slot, prefix] : {std::pair{&c.startup, "--startup"}, std::pair{&c.shutdown, "--shutdown"}}) {
            if (!slot->picture) continue;
            args.insert(args.end(), {prefix, slot->picture});
            if (slot->brightness != 15)
                args.insert(args.end(), {std::string(prefix) + "-brightness", std::to_string(slot->brightness)});
            if (slot->contrast != 15)
                args.push_back(std::string(prefix) + "-contrast=" + std::to_string(slot->contrast));
            if (slot->dither) args.push_back(std::string(prefix) + "-dither");
            if (slot->method)
                args.insert(args.end(), {std::string(prefix) + "-dither-method", DitherMethodName(*slot->method)});
            if (slot->serpentine) args.push_back(std::string(prefix) + "-serpentine");
            if (slot->fit.scale == ScaleMethod::smooth)
                args.insert(args.end(), {std::string(prefix) + "-scale", "smooth"});
            if (slot->fit.mode != FitMode::width) {
                args.push_back(std::string(prefix) + "-fit=" + (slot->fit.mode == FitMode::whole ? "whole" : "fill"));
            }
            if (slot->tone == Tone::accurate) args.insert(args.end(), {std::string(prefix) + "-tone", "accurate"});
            if (slot->pos) {
                args.insert(args.end(), {std::string(prefix) + "-pos",
                                         std::to_string(slot->pos->left) + "," + std::to_string(slot->pos->top)});
            }
            if (slot->quarterTurns != 0) {
                args.insert(args.end(), {std::string(prefix) + "-rotate", std::to_string(slot->quarterTurns * 90)});
            }
        }
        return args;
    }

    // The picture as the command line opens it: turned and fitted while it
    // loads. For every fit but a smooth one that reduces a JPEG 2.3× or more
    // these are the bytes the window gets from the whole picture; in that case
    // libjpeg decodes at a reduced scale first (the cases with "smooth" below
    // that use big.jpg and wide.jpg), which the loader's tests bound.
    PictureResult LoadAndFit(const std::filesystem::path& path, const FitOptions& fit, int quarterTurns) const {
        return LoadFittedPicture(path, device_, fit, quarterTurns);
    }

    // The framebuffer the core makes for one slot: fill, load and fit, centre,
    // move as a drag would, render.
    std::vector<std::uint8_t> ExpectedFrame(const SlotSpec& slot) const {
        const auto frameSize = FramebufferSize(device_);
        EXPECT_TRUE(frameSize.has_value());
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(frameSize.value_or(0)), 0xFF);
        if (!slot.picture) return frame;
        const PictureResult picture = LoadAndFit(work_ / slot.picture, slot.fit, slot.quarterTurns);
        EXPECT_TRUE(picture.ok()) << picture.error;
        Placement place = CenteredPlacement(picture.bitmap.width(), picture.bitmap.height(), device_);
        if (slot.pos) place = ClampPlacement(*slot.pos, picture.bitmap.width(), picture.bitmap.height(), device_);
        const RenderSettings settings = slot.settings();
        Bitmap preview;
        RenderLogo(settings, &picture.bitmap, preview, place, device_, frame);
        return frame;
    }

    // The pictures the default fit cuts or leaves small, each with the option
    // of the whole fit for its slot: "tall.jpg --startup-fit whole".
    std::vector<std::string> CostlyFits() const {
        std::vector<std::string> costly;
        const MakeCase& c = GetParam();
        for (const auto& [slot, prefix] : {std::pair{&c.startup, "--startup"}, std::pair{&c.shutdown, "--shutdown"}}) {
            if (!slot->picture || slot->fit.mode != FitMode::width) continue;
            const bool across = slot->quarterTurns % 2 != 0;
            const int width = across ? slot->pictureHeight : slot->pictureWidth;
            const int height = across ? slot->pictureWidth : slot->pictureHeight;
            if (WidthFitLossFor(width, height, device_).kind != WidthFitLoss::Kind::none)
                costly.push_back(std::string(slot->picture) + " " + prefix + "-fit whole");
        }
        return costly;
    }

    TempFolder work_{"work"};
    std::filesystem::path card_ = work_ / "card";
    DeviceInfo device_;
};

// What the notes on standard error name: each line's picture and the option
// it offers.
std::vector<std::string> NotedFits(const std::string& err) {
    std::vector<std::string> noted;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t option = line.find(" --");
        const std::size_t end = line.find(" whole", option);
        if (option == std::string::npos || end == std::string::npos) {
            noted.push_back("not a fit note: " + line);
            continue;
        }
        noted.push_back(line.substr(0, line.find(": ")) + line.substr(option, end + 6 - option));
    }
    return noted;
}

// The decoded stream of a package, read with no help from the inspection code.
std::vector<std::uint8_t> PackageFrame(const std::vector<std::uint8_t>& file, std::size_t frameSize) {
    constexpr std::size_t kPayload = 1024;
    if (file.size() < kPayload + 4128) return {};
    const std::size_t packed = file[kPayload + 4106] | (file[kPayload + 4107] << 8);
    if (kPayload + 4128 + packed > file.size()) return {};
    std::vector<std::uint8_t> frame(frameSize + 1);
    const LzssDecodeResult result = LzssDecode(file.data() + kPayload + 4128, packed, frame.data(), frame.size());
    frame.resize(result.produced);
    return frame;
}

TEST_P(MakeTable, WritesTheCoreFramebuffers) {
    const CliRun run = RunCli(MakeArgs(card_), work_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Файл для прошивки записан\nПапка карты: " + card_.string() + "\n");
    EXPECT_EQ(NotedFits(run.err), CostlyFits()) << run.err;

    const std::vector<std::uint8_t> startup = ExpectedFrame(GetParam().startup);
    if (device_.kind == OutputKind::CardFiles) {
        std::vector<std::uint8_t> expected = startup;
        const std::vector<std::uint8_t> shutdown = ExpectedFrame(GetParam().shutdown);
        expected.insert(expected.end(), shutdown.begin(), shutdown.end());
        const std::vector<std::uint8_t> logoBin = ReadBytes(card_ / "jinke" / "logo" / "logo.bin");
        EXPECT_EQ(logoBin, expected);
        EXPECT_EQ(ReadText(card_ / "jinke" / "logo" / "logo.md5"), Md5Hex(expected.data(), expected.size()));
        EXPECT_FALSE(std::filesystem::exists(card_ / "ZOVIDERE.PAK"));
    } else {
        const std::vector<std::uint8_t> package = ReadBytes(card_ / "ZOVIDERE.PAK");
        EXPECT_EQ(PackageFrame(package, startup.size()), startup);
        ASSERT_GE(package.size(), 1024u + 4128u);
        EXPECT_EQ(package[1024 + 4098] | (package[1024 + 4099] << 8), device_.width);
        EXPECT_EQ(package[1024 + 4100] | (package[1024 + 4101] << 8), device_.bitsPerPixel);
        EXPECT_EQ(package[1024 + 4104] | (package[1024 + 4105] << 8), device_.height);
        EXPECT_FALSE(std::filesystem::exists(card_ / "jinke"));
    }
}

TEST_P(MakeTable, SameFilesAsCallingTheWriterAsTheWindowDoes) {
    const CliRun run = RunCli(MakeArgs(card_), work_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The window's slots, holding the same pictures: opening centres the
    // preview; a drag moves it within the clamps; the controls give the
    // settings.
    struct WindowSlot {
        Bitmap working;
        LogoJob job;
    };
    auto open = [&](const SlotSpec& spec, WindowSlot& slot) {
        slot.job.settings = spec.settings();
        if (!spec.picture) return;
        PictureResult picture = LoadAndFit(work_ / spec.picture, spec.fit, spec.quarterTurns);
        ASSERT_TRUE(picture.ok()) << picture.error;
        slot.working = std::move(picture.bitmap);
        slot.job.source = &slot.working;
        slot.job.place = CenteredPlacement(slot.working.width(), slot.working.height(), device_);
        if (spec.pos) slot.job.place = ClampPlacement(*spec.pos, slot.working.width(), slot.working.height(), device_);
    };
    WindowSlot startup, shutdown;
    open(GetParam().startup, startup);
    open(GetParam().shutdown, shutdown);

    const std::filesystem::path windowCard = work_ / "window-card";
    std::filesystem::create_directories(windowCard);
    const std::int32_t frameSize = FramebufferSize(device_).value();
    const UserMessages messages = device_.kind == OutputKind::FirmwarePackage
                                      ? WriteFirmwarePackageToCard(windowCard, device_, frameSize, startup.job)
                                      : WriteCardLogoFiles(windowCard, device_, frameSize, startup.job, shutdown.job);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, UserMessage::Kind::Info);

    for (const char* file : {"jinke/logo/logo.bin", "jinke/logo/logo.md5", "ZOVIDERE.PAK"}) {
        EXPECT_EQ(std::filesystem::exists(card_ / file), std::filesystem::exists(windowCard / file)) << file;
        EXPECT_EQ(ReadBytes(card_ / file), ReadBytes(windowCard / file)) << file;
    }
}

// The streamed picture both front ends fit against the whole picture, turned,
// then fitted: the same bytes, except where a smooth fit lets libjpeg decode
// an upright JPEG at a reduced scale. There the first stage averages encoded
// values, which on these pictures' hard-edged blue checks (20 and 220: their
// encoded and linear-light averages lie 40 apart) gives a mean difference of
// about 5 per channel; the bound is 8 (2.5 on the loader's photo-like test).
TEST_P(MakeTable, StreamedPictureIsTheWholePictureFitted) {
    for (const SlotSpec* slot : {&GetParam().startup, &GetParam().shutdown}) {
        if (!slot->picture) continue;
        const std::filesystem::path path = work_ / slot->picture;
        const PictureResult whole = LoadPictureFile(path, slot->quarterTurns);
        ASSERT_TRUE(whole.ok()) << whole.error;
        const Bitmap window = FitPicture(whole.bitmap, device_, slot->fit);  // the whole picture fitted
        const PictureResult cli = LoadAndFit(path, slot->fit, slot->quarterTurns);
        ASSERT_TRUE(cli.ok()) << cli.error;
        ASSERT_EQ(cli.bitmap.width(), window.width()) << slot->picture;
        ASSERT_EQ(cli.bitmap.height(), window.height()) << slot->picture;
        const bool dctScaled =
            slot->fit.scale == ScaleMethod::smooth && path.extension() == ".jpg" && slot->quarterTurns == 0 &&
            loading::DctEighths(FitGeometryFor(whole.bitmap.width(), whole.bitmap.height(), device_, slot->fit.mode)) <
                8;
        if (!dctScaled) {
            EXPECT_TRUE(cli.bitmap == window) << slot->picture;
            continue;
        }
        double sum = 0;
        for (int y = 0; y < window.height(); ++y) {
            for (std::size_t i = 0; i < window.rowBytes(); ++i)
                sum += std::abs(cli.bitmap.row(y)[i] - window.row(y)[i]);
        }
        EXPECT_LE(sum / (static_cast<double>(window.rowBytes()) * window.height()), 8.0) << slot->picture;
    }
}

TEST_P(MakeTable, InspectPassesAndPreviewShowsTheWrittenFrames) {
    const std::filesystem::path preview = work_ / "preview";
    std::vector<std::string> args = MakeArgs(card_);
    args.insert(args.end(), {"--preview", preview.string()});
    const CliRun made = RunCli(args, work_.path());
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const CliRun withModel = RunCli({"inspect", card_.string(), "--model-index", std::to_string(GetParam().modelIndex)},
                                    work_.path(), English());
    EXPECT_EQ(withModel.exitCode, 0) << withModel.out << withModel.err;
    EXPECT_EQ(withModel.err, "");
    EXPECT_NE(withModel.out.find("All checks passed."), std::string::npos);
    const CliRun bare = RunCli({"inspect", card_.string()}, work_.path());
    EXPECT_EQ(bare.exitCode, 0) << bare.out << bare.err;

    const bool twoLogos = device_.kind == OutputKind::CardFiles;
    EXPECT_EQ(std::filesystem::exists(preview / "shutdown.png"), twoLogos);
    const SlotSpec* slotSpecs[] = {&GetParam().startup, &GetParam().shutdown};
    const char* names[] = {"startup.png", "shutdown.png"};
    for (int i = 0; i < (twoLogos ? 2 : 1); ++i) {
        const std::vector<std::uint8_t> frame = ExpectedFrame(*slotSpecs[i]);
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString((preview / names[i]).string()))) << names[i];
        ASSERT_EQ(image.width(), device_.width);
        ASSERT_EQ(image.height(), device_.height);
        int wrong = 0;
        for (int y = 0; y < device_.height; ++y) {
            for (int x = 0; x < device_.width; ++x) {
                const auto level =
                    UnpackPixel(frame, static_cast<std::uint64_t>(y) * device_.width + x, device_.bitsPerPixel);
                const int gray = level ? PreviewGray(*level, device_.bitsPerPixel) : 255;
                if (qGray(image.pixel(x, y)) != gray) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Models, MakeTable, ::testing::ValuesIn(kMakeCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tavolet::clitest
