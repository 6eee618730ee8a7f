// The window and the command line write the same files for every make
// option: each slot option of the option table, on the example models, with
// a JPEG large enough to be decoded in two bands and, for a smooth fit, at a
// reduced DCT scale. The window's side is what MainWindow does: the editor
// fits the file through the streamed loader, the controls change the
// settings, a drag moves the picture, the create command writes.

#include "catalogue/Catalogue.h"
#include "cli/Arguments.h"
#include "cli/CliTestSupport.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/text/QtTextRasterizer.h"
#include "session/LogoEditor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

const std::filesystem::path kExampleCatalogue = TAVOLET_SOURCE_DIR "/examples/devices.ini";
constexpr int kSixInch = 1;        // 600 × 800, 16 grays, card logo files
constexpr int kSixPackage = 2;     // 600 × 800, 4 grays, package
constexpr int kTenInch = 6;        // 1404 × 1872, 16 grays, card logo files
constexpr int kLargeWidth = 2600;  // 4.5 megapixels: two bands
constexpr int kLargeHeight = 1733;

struct AcceptAll final : EditorQuestions {
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

struct QuietSink final : CatalogueSink {
    void fatal(const std::string&) override {}
    void warning(const std::string&) override {}
    void modelAdded(const DeviceInfo&) override {}
};

// The text typed into the window's text panel for the text options, and the
// file holding it for --*-text-file (in the folder the command runs in).
constexpr const char* kOwnerText = "Tavolet\nтел. 42";
constexpr const char* kOwnerTextFile = "owner.txt";

// One slot option's value: the words after the option name on the command
// line, and what the window does for it once the slot holds the picture.
struct WindowStep {
    WindowStep(std::vector<std::string> optionWords, std::function<void(LogoEditor&)> windowWay,
               std::vector<std::string> companions = {}, bool insteadOfPicture = false)
        : words(std::move(optionWords)),
          apply(std::move(windowWay)),
          with(std::move(companions)),
          instead(insteadOfPicture) {}
    std::vector<std::string> words;
    std::function<void(LogoEditor&)> apply;
    // The options that go with it, by suffix, each with its first value: on
    // both sides before it (the text's settings need the text).
    std::vector<std::string> with;
    // The option takes the picture's place: neither side opens the picture.
    bool instead = false;
};

// The current slot's text settings changed as the window's text panel would.
std::function<void(LogoEditor&)> ChangeText(std::function<void(TextSettings&)> change) {
    return [change](LogoEditor& e) {
        TextSettings text = e.Session().Slot(*e.Session().CurrentSlot()).text;
        change(text);
        e.SetText(text);
    };
}

// The window's way to each slot option, by the option's name after the slot
// ("-brightness"); "" is the picture itself.
std::map<std::string, std::vector<WindowStep>> WindowSteps() {
    auto turns = [](int quarterTurns) { return [quarterTurns](LogoEditor& e) { e.Turn(quarterTurns); }; };
    auto fit = [](FitMode mode) { return [mode](LogoEditor& e) { e.Set("fit", static_cast<double>(mode)); }; };
    auto typed = ChangeText([](TextSettings& t) { t.text = kOwnerText; });
    auto text = [](std::vector<std::string> words, std::function<void(TextSettings&)> change) {
        return WindowStep{std::move(words), ChangeText(std::move(change)), {"-text"}};
    };
    return {
        {"-brightness",
         {{{"3"}, [](LogoEditor& e) { e.Set("brightness", 3); }},
          {{"27"}, [](LogoEditor& e) { e.Set("brightness", 27); }}}},
        {"-contrast",
         {{{"4"}, [](LogoEditor& e) { e.Set("contrast", 4); }},
          {{"26"}, [](LogoEditor& e) { e.Set("contrast", 26); }}}},
        {"-dither", {{{}, [](LogoEditor& e) { e.Set("dither", true); }}}},
        {"-dither-method",
         {{{"atkinson"}, [](LogoEditor& e) { e.Set("ditherMethod", "atkinson"); }},
          {{"bayer-8"}, [](LogoEditor& e) { e.Set("ditherMethod", "bayer-8"); }},
          {{"blue-noise"}, [](LogoEditor& e) { e.Set("ditherMethod", "blue-noise"); }}}},
        {"-serpentine", {{{}, [](LogoEditor& e) { e.Set("serpentine", true); }, {"-dither"}}}},
        {"-rotate", {{{"90"}, turns(1)}, {{"180"}, turns(2)}, {{"270"}, turns(-1)}}},
        {"-scale", {{{"smooth"}, [](LogoEditor& e) { e.Set("scale", true); }}}},
        {"-tone", {{{"accurate"}, [](LogoEditor& e) { e.Set("tone", true); }}}},
        {"-fit", {{{"whole"}, fit(FitMode::whole)}, {{"fill"}, fit(FitMode::fill)}}},
        // A drag from the centred place: the same clamps as the option.
        {"-pos",
         {{{"-40,700"},
           [](LogoEditor& e) {
               const LogoSlot slot = *e.Session().CurrentSlot();
               const Placement from = e.Session().Slot(slot).place;
               e.DragPress(DragButton::left, 0, 0);
               e.DragMove(-40 - from.left, 700 - from.top);
               e.DragRelease();
           }}}},
        {"-text", {{{kOwnerText}, typed}}},
        {"-text-file", {{{kOwnerTextFile}, typed}}},
        {"-text-font", {text({"DejaVu Serif"}, [](TextSettings& t) { t.family = "DejaVu Serif"; })}},
        {"-text-size", {text({"19"}, [](TextSettings& t) { t.size = 19; })}},
        {"-text-bold", {text({}, [](TextSettings& t) { t.bold = true; })}},
        {"-text-align", {text({"right"}, [](TextSettings& t) { t.align = TextAlign::right; })}},
        {"-text-place",
         {text({"top"}, [](TextSettings& t) { t.anchor = TextAnchor::top; }),
          text({"middle"}, [](TextSettings& t) { t.anchor = TextAnchor::middle; })}},
        // Alt+arrows from where the text stands: the same clamps as the option.
        {"-text-pos",
         {{{"30,40"},
           [](LogoEditor& e) {
               const Placement from = e.Session().Slot(*e.Session().CurrentSlot()).textPlace;
               e.MoveTextBy(30 - from.left, 40 - from.top);
           },
           {"-text"}}}},
        {"-text-color", {text({"white"}, [](TextSettings& t) { t.ink = TextInk::white; })}},
        {"-text-plate", {text({"black"}, [](TextSettings& t) { t.plate = TextPlate::black; })}},
        {"-pattern", {{{}, [](LogoEditor& e) { e.PutTestPattern(); }, {}, true}}},
    };
}

// One make: a model, and per slot the options after the picture, each with
// the window's way to it.
struct MatchCase {
    std::string name;
    int modelIndex = kSixInch;
    std::vector<std::pair<std::string, const WindowStep*>> startup;  // option suffix, value
    std::vector<std::pair<std::string, const WindowStep*>> shutdown;
    bool shutdownPicture = false;
};

std::ostream& operator<<(std::ostream& out, const MatchCase& c) { return out << c.name; }

// The steps above, and for a row of the slot settings table not among them
// the window's control at the row's far values (a number's ends, on, the
// last choice).
const std::map<std::string, std::vector<WindowStep>>& Steps() {
    static const auto steps = [] {
        auto all = WindowSteps();
        for (const SlotSettingInfo& row : SlotSettingsTable()) {
            if (all.contains(row.option)) continue;
            std::vector<WindowStep>& rowSteps = all[row.option];
            for (const double value : {row.min, row.max}) {
                if (value == row.byDefault ||
                    (row.kind != SettingKind::whole && row.kind != SettingKind::number && value != row.max)) {
                    continue;
                }
                std::vector<std::string> words;
                if (row.kind != SettingKind::onOff) words.push_back(ValueText(row, value));
                rowSteps.push_back({words, [id = std::string(row.id), value](LogoEditor& e) { e.Set(id, value); }});
            }
        }
        return all;
    }();
    return steps;
}

const WindowStep* Step(const std::string& suffix, std::size_t index = 0) { return &Steps().at(suffix).at(index); }

std::string SafeName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

// Every value of every slot option of the table, alone in its slot, on the
// six-inch card model; then "Лучшее качество" (smooth and accurate) with
// dithering on each example kind, the tone tools together, and a turned
// smooth fill.
std::vector<MatchCase> MatchCases() {
    std::vector<MatchCase> cases;
    for (const cli::OptionRow& row : cli::OptionRows()) {
        for (const cli::OptionSpec& option : row.options) {
            if (option.slot.empty() || option.slotPicture) continue;
            const std::string suffix = option.name.substr(2 + option.slot.size());
            const auto steps = Steps().find(suffix);
            if (steps == Steps().end()) {
                cases.push_back({"unknown_" + SafeName(option.name.substr(2)), kSixInch, {}, {}, false});
                continue;
            }
            for (std::size_t i = 0; i < steps->second.size(); ++i) {
                MatchCase c;
                c.name = SafeName(option.name.substr(2) + "_" + std::to_string(i));
                c.shutdownPicture = option.slot == "shutdown";
                (option.slot == "startup" ? c.startup : c.shutdown).push_back({suffix, &steps->second[i]});
                cases.push_back(std::move(c));
            }
        }
    }
    const std::vector<std::pair<std::string, const WindowStep*>> best = {
        {"-scale", Step("-scale")}, {"-tone", Step("-tone")}, {"-dither", Step("-dither")}};
    cases.push_back({"best_quality_six_inch", kSixInch, best, best, true});
    cases.push_back({"best_quality_package", kSixPackage, best, {}, false});
    cases.push_back({"best_quality_ten_inch", kTenInch, best, {}, false});
    // The four tone tools together, on the largest screen (done in two bands) and in both slots.
    const std::vector<std::pair<std::string, const WindowStep*>> tone = {{"-auto-levels", Step("-auto-levels")},
                                                                         {"-gamma", Step("-gamma")},
                                                                         {"-sharpen", Step("-sharpen")},
                                                                         {"-invert", Step("-invert")},
                                                                         {"-dither", Step("-dither")}};
    cases.push_back({"tone_tools_ten_inch", kTenInch, tone, {}, false});
    cases.push_back({"tone_tools_six_inch", kSixInch, tone, tone, true});
    auto turned = best;
    turned.push_back({"-fit", Step("-fit", 1)});
    turned.push_back({"-rotate", Step("-rotate", 0)});
    cases.push_back({"best_quality_turned_fill_ten_inch", kTenInch, turned, {}, false});
    return cases;
}

class WindowMatchesCli : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override {
        MakePicture(work_ / "large.jpg", kLargeWidth, kLargeHeight, 3);
        std::ofstream(work_ / kOwnerTextFile) << kOwnerText << '\n';
        QuietSink sink;
        ASSERT_TRUE(LoadDeviceCatalogue(kExampleCatalogue.string().c_str(), models_, sink));
    }

    TempFolder work_{"window-cli"};
    std::vector<DeviceInfo> models_;
};

TEST_P(WindowMatchesCli, SameFiles) {
    const MatchCase& c = GetParam();
    ASSERT_NE(c.name.rfind("unknown", 0), 0u) << c.name << ": add the window's way to this option to WindowSteps";
    const std::filesystem::path picture = work_ / "large.jpg";

    const std::filesystem::path cliCard = work_ / "cli-card";
    std::filesystem::create_directories(cliCard);
    std::vector<std::string> args = {
        "make",   "--catalogue",   kExampleCatalogue.string(), "--model-index", std::to_string(c.modelIndex),
        "--card", cliCard.string()};
    auto instead = [](const auto& options) {
        return std::any_of(options.begin(), options.end(), [](const auto& option) { return option.second->instead; });
    };
    auto addSlot = [&](const std::string& slot, const auto& options, bool withPicture) {
        if (!withPicture) return;
        if (!instead(options)) args.insert(args.end(), {"--" + slot, picture.string()});
        for (const auto& [suffix, step] : options) {
            for (const std::string& with : step->with) {
                const WindowStep& companion = *Step(with);
                args.push_back("--" + slot + with);
                args.insert(args.end(), companion.words.begin(), companion.words.end());
            }
            args.push_back("--" + slot + suffix);
            args.insert(args.end(), step->words.begin(), step->words.end());
        }
    };
    addSlot("startup", c.startup, true);
    addSlot("shutdown", c.shutdown, c.shutdownPicture);
    const CliRun run = RunCli(args, work_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    LogoEditor editor(models_);
    QtTextRasterizer fonts;
    editor.SetTextRasterizer(&fonts);
    AcceptAll questions;
    ASSERT_TRUE(editor.ChooseModel(static_cast<std::size_t>(c.modelIndex), questions));
    auto fillSlot = [&](LogoSlot slot, const auto& options, bool withPicture) {
        if (!withPicture) return;
        editor.SelectSlot(slot);
        // The fit choices may come before the picture, the rest after it.
        if (!instead(options)) {
            ASSERT_FALSE(editor.PutPicture(std::make_shared<const PictureFileSource>(picture)).has_value());
        }
        for (const auto& [suffix, step] : options) {
            for (const std::string& with : step->with) Step(with)->apply(editor);
            step->apply(editor);
        }
        ASSERT_FALSE(editor.TakeFitFailure().has_value());
    };
    fillSlot(LogoSlot::startup, c.startup, true);
    fillSlot(LogoSlot::shutdown, c.shutdown, c.shutdownPicture);
    const std::filesystem::path windowCard = work_ / "window-card";
    std::filesystem::create_directories(windowCard);
    const UserMessages messages = editor.Create(windowCard);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().kind, UserMessage::Kind::Info);

    for (const char* file : {"jinke/logo/logo.bin", "jinke/logo/logo.md5", "ZOVIDERE.PAK"}) {
        ASSERT_EQ(std::filesystem::exists(cliCard / file), std::filesystem::exists(windowCard / file)) << file;
        EXPECT_TRUE(ReadBytes(cliCard / file) == ReadBytes(windowCard / file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, WindowMatchesCli, ::testing::ValuesIn(MatchCases()),
                         [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace tavolet::clitest
