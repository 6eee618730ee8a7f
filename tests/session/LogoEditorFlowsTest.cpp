#include "EditorFixtures.h"
#include "catalogue/OutputKind.h"
#include "imaging/Fit.h"
#include "imaging/LogoJob.h"
#include "imaging/Render.h"
#include "imaging/ViewScale.h"
#include "output/CardPaths.h"
#include "output/UserMessage.h"
#include "session/LogoEditor.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Model;

// Items of the model list; 0 is the placeholder.
constexpr std::size_t kCards = 1;     // two logos on card files
constexpr std::size_t kPackage = 2;   // one logo in a firmware package
constexpr std::size_t kBig = 3;       // a 10-inch screen
constexpr std::size_t kNoLayout = 4;  // a depth without a pixel layout: nothing can be written
constexpr std::size_t kPastEnd = 5;

LogoEditor Editor() {
    return LogoEditor(
        {Model(OutputKind::CardFiles, 600, 800, 4, "Cards"), Model(OutputKind::FirmwarePackage, 300, 400, 2, "Package"),
         Model(OutputKind::CardFiles, 1404, 1872, 4, "Big"), Model(OutputKind::CardFiles, 600, 800, 5, "Five")});
}

constexpr LogoSlot S = LogoSlot::startup;
constexpr LogoSlot D = LogoSlot::shutdown;

// The commands, as the window passes them on.
struct Viewport {
    int width = 700;  // 600 x 800 fits inside the margins at 1:1, 1404 x 1872 does not
    int height = 900;
};
struct Pick {
    std::size_t item;
    bool answer = true;  // to any question it asks
};
struct Select {
    LogoSlot slot;
};
struct Open {
    int width = 100;
    int height = 50;
};
struct Turn {
    int quarterTurns;
};
struct Smooth {
    bool on;
};
struct Accurate {
    bool on;
};
struct BestQualityToggle {};
struct Fit {
    FitMode mode;
};
struct Brightness {
    int value;
};
struct Contrast {
    int value;
};
struct Dither {
    bool on;
};
struct Method {
    DitherMethod method;
};
struct Serpentine {
    bool on;
};
struct Zoom {
    ViewScale scale;
};
struct ZoomIn {};
struct ZoomOut {};
struct ZoomFit {};
struct Restore {
    const char* setting;
};
using Command = std::variant<Viewport, Pick, Select, Open, Turn, Smooth, Accurate, BestQualityToggle, Fit, Brightness,
                             Contrast, Dither, Method, Serpentine, Zoom, ZoomIn, ZoomOut, ZoomFit, Restore>;

// A command and whether it changes anything: an effective one gives a new
// revision, any other leaves the view as it was.
struct Step {
    template <class C>
    Step(C c, bool effective = true) : command(std::move(c)), changes(effective) {}
    Command command;
    bool changes;
};

template <class C>
Step Idle(C c) {
    return Step(std::move(c), false);
}

// Answers each question with the answer of the step that asks it and keeps
// what was asked.
class Answers : public EditorQuestions {
public:
    bool ConfirmClearPictures() override {
        asked.push_back("clear");
        return answer;
    }
    bool ConfirmDropShutdown(const std::string& modelName) override {
        asked.push_back("drop " + modelName);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> asked;
};

// ChooseModel's and PutPicture's results; none for the other commands.
std::optional<bool> Apply(LogoEditor& editor, const Command& command, Answers& answers) {
    return std::visit(
        [&](const auto& c) -> std::optional<bool> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Viewport>) editor.Zoom().SetViewportSize(c.width, c.height);
            if constexpr (std::is_same_v<T, Pick>) {
                answers.answer = c.answer;
                return editor.ChooseModel(c.item, answers);
            }
            if constexpr (std::is_same_v<T, Select>) editor.SelectSlot(c.slot);
            if constexpr (std::is_same_v<T, Open>)
                return editor.PutPicture(testsupport::RampPicture(c.width, c.height));
            if constexpr (std::is_same_v<T, Turn>) editor.Turn(c.quarterTurns);
            if constexpr (std::is_same_v<T, Smooth>) editor.Set("scale", c.on);
            if constexpr (std::is_same_v<T, Accurate>) editor.Set("tone", c.on);
            if constexpr (std::is_same_v<T, BestQualityToggle>) editor.ToggleBestQuality();
            if constexpr (std::is_same_v<T, Fit>) editor.Set("fit", static_cast<double>(c.mode));
            if constexpr (std::is_same_v<T, Brightness>) editor.Set("brightness", c.value);
            if constexpr (std::is_same_v<T, Contrast>) editor.Set("contrast", c.value);
            if constexpr (std::is_same_v<T, Dither>) editor.Set("dither", c.on);
            if constexpr (std::is_same_v<T, Method>) editor.Set("ditherMethod", DitherMethodName(c.method));
            if constexpr (std::is_same_v<T, Serpentine>) editor.Set("serpentine", c.on);
            if constexpr (std::is_same_v<T, Zoom>) editor.Zoom().To(c.scale);
            if constexpr (std::is_same_v<T, ZoomIn>) editor.Zoom().In();
            if constexpr (std::is_same_v<T, ZoomOut>) editor.Zoom().Out();
            if constexpr (std::is_same_v<T, ZoomFit>) editor.Zoom().Fit();
            if constexpr (std::is_same_v<T, Restore>) editor.Zoom().Restore(c.setting);
            return std::nullopt;
        },
        command);
}

// ---- the view and the jobs as short texts, so that rows read as the window does ----

// "100x50 at 250,375", then the settings that are not neutral.
std::string JobText(const LogoJob& job) {
    std::string text = job.source != nullptr
                           ? std::to_string(job.source->width()) + "x" + std::to_string(job.source->height())
                           : std::string("empty");
    text += " at " + std::to_string(job.place.left) + "," + std::to_string(job.place.top);
    const RenderSettings neutral;
    if (job.settings.brightness != neutral.brightness) text += " brightness " + std::to_string(job.settings.brightness);
    if (job.settings.contrast != neutral.contrast) text += " contrast " + std::to_string(job.settings.contrast);
    if (job.settings.dither) text += " dither";
    if (job.settings.method != neutral.method) text += std::string(" ") + DitherMethodName(job.settings.method);
    if (job.settings.serpentine) text += " serpentine";
    if (job.settings.tone == Tone::accurate) text += " accurate";
    return text;
}

std::vector<std::string> JobTexts(const LogoEditor& editor) {
    std::vector<std::string> texts;
    for (const LogoJob& job : editor.Session().Jobs()) texts.push_back(JobText(job));
    return texts;
}

// The buttons that are enabled, and whether the logo buttons show.
std::string FlagText(const EditorView& v) {
    std::string text;
    const auto add = [&text](bool on, const char* word) {
        if (!on) return;
        if (!text.empty()) text += ' ';
        text += word;
    };
    add(v.twoLogos, "two");
    add(v.canOpen, "open");
    add(v.canCreate, "create");
    add(v.canTurn, "turn");
    add(v.AdjustmentsEnabled(), "adjust");
    return text;
}

// Scaling, tone, the best-quality toggle's state and the fit mode.
std::string ChoiceText(const EditorView& v) {
    const char* best = v.bestQuality == BestQuality::on       ? "on"
                       : v.bestQuality == BestQuality::partly ? "partly"
                                                              : "off";
    const char* fit = v.fit == FitMode::whole ? "whole" : v.fit == FitMode::fill ? "fill" : "width";
    return std::string(v.smooth ? "smooth " : "nearest ") + (v.accurate ? "accurate " : "classic ") + best + " " + fit;
}

// "1/2", or "fit 243/512" while the zoom follows the view's size.
std::string ZoomText(const EditorView& v) {
    const int common = std::gcd(v.zoom.num, v.zoom.den);
    return std::string(v.zoomFits ? "fit " : "") + std::to_string(v.zoom.num / common) + "/" +
           std::to_string(v.zoom.den / common);
}

std::vector<std::string> CardFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

using Kind = UserMessage::Kind;
using Marks = std::array<bool, kSlotCount>;
using Texts = std::vector<std::string>;

// What Create leaves: the kinds of its messages and the files on the card
// (their bytes are checked by the writers' tests).
struct Card {
    std::vector<Kind> kinds;
    Texts files;
};

// Only what a row sets is checked, besides the model and the questions.
struct Expected {
    std::size_t model = 0;
    Texts asked = {};
    std::optional<Marks> pictures = {};
    std::optional<LogoSlot> slot = {};
    std::optional<std::string> flags = {};
    std::optional<std::string> choices = {};
    std::optional<Texts> jobs = {};
    std::optional<std::string> zoom = {};
    std::optional<std::string> zoomSetting = {};
    std::optional<const char*> refusal = {};
    std::optional<Card> card = {};
};

struct Flow {
    std::string name;
    std::vector<Step> steps;
    Expected expected;
};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

class EditorFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(EditorFlow, EndsInTheExpectedViewAndJobs) {
    const Flow& flow = GetParam();
    const Expected& e = flow.expected;
    LogoEditor editor = Editor();
    Answers answers;
    std::set<std::uint64_t> revisions{editor.View().revision};
    for (std::size_t i = 0; i < flow.steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        const Step& step = flow.steps[i];
        const EditorView before = editor.View();
        const std::string settingBefore = editor.Zoom().Setting();
        const std::optional<bool> result = Apply(editor, step.command, answers);
        if (result) {
            EXPECT_EQ(*result, step.changes);
        }
        const EditorView after = editor.View();
        if (step.changes) {
            EXPECT_TRUE(revisions.insert(after.revision).second) << "a revision seen before";
        } else {
            EXPECT_TRUE(after == before) << "a no-op changed the view";
            EXPECT_EQ(editor.Zoom().Setting(), settingBefore);
        }
    }

    const EditorView v = editor.View();
    EXPECT_EQ(v.modelIndex, e.model);
    EXPECT_EQ(answers.asked, e.asked);
    if (e.pictures) {
        EXPECT_EQ(v.hasPicture, *e.pictures);
    }
    if (e.slot) {
        EXPECT_EQ(v.currentSlot, *e.slot);
    }
    if (e.flags) {
        EXPECT_EQ(FlagText(v), *e.flags);
    }
    if (e.choices) {
        EXPECT_EQ(ChoiceText(v), *e.choices);
    }
    if (e.jobs) {
        EXPECT_EQ(JobTexts(editor), *e.jobs);
    }
    if (e.zoom) {
        EXPECT_EQ(ZoomText(v), *e.zoom);
    }
    if (v.zoomFits) {
        EXPECT_TRUE(v.zoom == v.fittingScale);
    }
    if (e.zoomSetting) {
        EXPECT_EQ(editor.Zoom().Setting(), *e.zoomSetting);
    }
    if (e.refusal) {
        EXPECT_STREQ(editor.CreateRefusal(), *e.refusal);
    }

    // A remembered zoom comes back as it was written.
    if (const std::string setting = editor.Zoom().Setting(); !setting.empty()) {
        LogoEditor next = Editor();
        next.Zoom().Restore(setting);
        EXPECT_EQ(next.Zoom().Setting(), setting);
        if (!v.zoomFits) {
            EXPECT_TRUE(next.View().zoom == v.zoom);
        }
    }

    if (e.card) {
        const testsupport::TempFolder card("editor-flow");
        std::vector<Kind> kinds;
        for (const UserMessage& message : editor.Create(card.path())) kinds.push_back(message.kind);
        EXPECT_EQ(kinds, e.card->kinds);
        EXPECT_EQ(CardFiles(card.path()), e.card->files);
    }
}

std::string FlowName(const ::testing::TestParamInfo<Flow>& info) {
    std::string name;
    for (const char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// A 100 x 50 picture on the 600 x 800 screen is centred at (250, 375); the
// empty previews wait at their start places.
const std::string kEmptyS = "empty at 48,32";
const std::string kEmptyD = "empty at 168,32";
constexpr bool T = true;
constexpr bool F = false;
constexpr std::size_t kFarPastEnd = std::numeric_limits<std::size_t>::max();

// ---- model choice ----

const Flow kModelFlows[] = {
    {"placeholder to the two-logo model",
     {Pick{kCards}},
     {.model = kCards, .flags = "two open", .jobs = Texts{kEmptyS, kEmptyD}}},
    {"placeholder to the one-logo model",
     {Pick{kPackage}},
     {.model = kPackage, .flags = "open", .jobs = Texts{kEmptyS}}},
    {"two logos to one with a shutdown picture, yes: it goes",
     {Pick{kCards}, Open{}, Select{D}, Open{60, 40}, Pick{kPackage, true}},
     {.model = kPackage,
      .asked = {"drop Package"},
      .pictures = Marks{T, F},
      .slot = S,
      .flags = "open create turn adjust",
      .jobs = Texts{"100x50 at 100,175"}}},
    {"two logos to one with a shutdown picture, no: the model stays",
     {Pick{kCards}, Open{}, Select{D}, Open{60, 40}, Idle(Pick{kPackage, false})},
     {.model = kCards,
      .asked = {"drop Package"},
      .pictures = Marks{T, T},
      .slot = D,
      .jobs = Texts{"100x50 at 250,375", "60x40 at 270,380"}}},
    {"two logos to one with a startup picture only asks nothing",
     {Pick{kCards}, Open{}, Pick{kPackage, false}},
     {.model = kPackage, .pictures = Marks{T, F}, .jobs = Texts{"100x50 at 100,175"}}},
    {"two logos to two: both pictures fitted to the new screen from their sources",
     {Pick{kCards}, Open{1200, 400}, Select{D}, Open{}, Pick{kBig, false}},
     {.model = kBig, .pictures = Marks{T, T}, .slot = S, .jobs = Texts{"1200x400 at 102,736", "100x50 at 652,911"}}},
    {"back to the placeholder with a picture, yes: the pictures go",
     {Pick{kCards}, Open{}, Pick{0, true}},
     {.model = 0, .asked = {"clear"}, .pictures = Marks{F, F}, .flags = "", .jobs = Texts{}}},
    {"back to the placeholder with a picture, no: the model stays",
     {Pick{kCards}, Open{}, Idle(Pick{0, false})},
     {.model = kCards,
      .asked = {"clear"},
      .pictures = Marks{T, F},
      .flags = "two open create turn adjust",
      .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"back to the placeholder without pictures asks nothing",
     {Pick{kCards}, Pick{0, false}},
     {.model = 0, .flags = "", .jobs = Texts{}}},
    {"the model shown, chosen again, does nothing",
     {Idle(Pick{0}), Pick{kCards}, Open{}, Idle(Pick{kCards})},
     {.model = kCards, .pictures = Marks{T, F}}},
    {"items past the list are ignored",
     {Pick{kCards}, Idle(Pick{kPastEnd}), Idle(Pick{kFarPastEnd})},
     {.model = kCards}},
};

INSTANTIATE_TEST_SUITE_P(Model, EditorFlow, ::testing::ValuesIn(kModelFlows), FlowName);

// ---- opening a picture ----

const Flow kOpenFlows[] = {
    {"before a model it is refused",
     {Idle(Open{})},
     {.model = 0, .pictures = Marks{F, F}, .flags = "", .jobs = Texts{}}},
    {"into the startup slot",
     {Pick{kCards}, Open{}},
     {.model = kCards,
      .pictures = Marks{T, F},
      .slot = S,
      .flags = "two open create turn adjust",
      .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"into the shutdown slot",
     {Pick{kCards}, Select{D}, Open{60, 40}},
     {.model = kCards,
      .pictures = Marks{F, T},
      .slot = D,
      .flags = "two open create turn adjust",
      .jobs = Texts{kEmptyS, "60x40 at 270,380"}}},
    {"the empty slot beside a picture can be neither turned nor adjusted",
     {Pick{kCards}, Open{}, Select{D}},
     {.model = kCards, .pictures = Marks{T, F}, .slot = D, .flags = "two open create"}},
    {"the one-logo model has no shutdown slot",
     {Pick{kPackage}, Idle(Select{D}), Open{}},
     {.model = kPackage, .pictures = Marks{T, F}, .slot = S, .jobs = Texts{"100x50 at 100,175"}}},
};

INSTANTIATE_TEST_SUITE_P(Open, EditorFlow, ::testing::ValuesIn(kOpenFlows), FlowName);

// ---- turning, fitting and the quality choices ----

const Flow kPictureFlows[] = {
    {"a quarter turn",
     {Pick{kCards}, Open{}, Turn{1}},
     {.model = kCards, .flags = "two open create turn adjust", .jobs = Texts{"50x100 at 275,350", kEmptyD}}},
    {"a quarter turn back",
     {Pick{kCards}, Open{}, Turn{-1}},
     {.model = kCards, .jobs = Texts{"50x100 at 275,350", kEmptyD}}},
    {"a half turn", {Pick{kCards}, Open{}, Turn{2}}, {.model = kCards, .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"a wide picture turned is fitted upright: cut at the screen's height",
     {Pick{kCards}, Open{1200, 400}, Turn{1}},
     {.model = kCards, .jobs = Texts{"400x800 at 100,0", kEmptyD}}},
    {"a new picture starts upright",
     {Pick{kCards}, Open{}, Turn{1}, Open{}},
     {.model = kCards, .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"nothing to turn in an empty slot",
     {Pick{kCards}, Idle(Turn{1})},
     {.model = kCards, .jobs = Texts{kEmptyS, kEmptyD}}},
    {"fit whole",
     {Pick{kCards}, Open{}, Fit{FitMode::whole}},
     {.model = kCards, .choices = "nearest classic off whole", .jobs = Texts{"600x300 at 0,250", kEmptyD}}},
    {"fit fill",
     {Pick{kCards}, Open{}, Fit{FitMode::fill}},
     {.model = kCards, .choices = "nearest classic off fill", .jobs = Texts{"600x800 at 0,0", kEmptyD}}},
    {"back to fit width",
     {Pick{kCards}, Open{}, Fit{FitMode::fill}, Fit{FitMode::width}},
     {.model = kCards, .choices = "nearest classic off width", .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"a turn with fit whole",
     {Pick{kCards}, Open{}, Fit{FitMode::whole}, Turn{1}},
     {.model = kCards, .jobs = Texts{"400x800 at 100,0", kEmptyD}}},
    {"smooth alone is partly best quality",
     {Pick{kCards}, Smooth{true}, Idle(Smooth{true})},
     {.model = kCards, .choices = "smooth classic partly width"}},
    {"best quality from partly turns both on",
     {Pick{kCards}, Accurate{true}, BestQualityToggle{}},
     {.model = kCards, .choices = "smooth accurate on width"}},
    {"best quality from on turns both off",
     {Pick{kCards}, Smooth{true}, Accurate{true}, BestQualityToggle{}},
     {.model = kCards, .choices = "nearest classic off width"}},
    {"choices made before a picture apply to it",
     {Pick{kCards}, BestQualityToggle{}, Fit{FitMode::whole}, Idle(Fit{FitMode::whole}), Open{}},
     {.model = kCards, .choices = "smooth accurate on whole", .jobs = Texts{"600x300 at 0,250 accurate", kEmptyD}}},
    {"choices belong to their slot",
     {Pick{kCards}, BestQualityToggle{}, Fit{FitMode::whole}, Select{D}, Open{}},
     {.model = kCards,
      .choices = "nearest classic off width",
      .jobs = Texts{"empty at 48,32 accurate", "100x50 at 250,375"}}},
    {"no choices without a model",
     {Idle(Smooth{true}), Idle(Accurate{true}), Idle(BestQualityToggle{}), Idle(Fit{FitMode::fill}), Pick{kCards}},
     {.model = kCards, .choices = "nearest classic off width"}},
};

INSTANTIATE_TEST_SUITE_P(Picture, EditorFlow, ::testing::ValuesIn(kPictureFlows), FlowName);

// ---- adjustments ----

const Flow kAdjustFlows[] = {
    {"ignored before a picture",
     {Pick{kCards}, Idle(Brightness{3}), Idle(Contrast{20}), Idle(Dither{true}), Open{}},
     {.model = kCards, .jobs = Texts{"100x50 at 250,375", kEmptyD}}},
    {"taken once the slot holds a picture, kept by a turn",
     {Pick{kCards}, Open{}, Brightness{3}, Contrast{20}, Dither{true}, Idle(Dither{true}), Turn{1}},
     {.model = kCards, .jobs = Texts{"50x100 at 275,350 brightness 3 contrast 20 dither", kEmptyD}}},
    {"a method turns dithering on; serpentine stays apart",
     {Pick{kCards}, Idle(Method{DitherMethod::bayer8}), Open{}, Method{DitherMethod::bayer8},
      Idle(Method{DitherMethod::bayer8}), Serpentine{true}, Dither{false}, Select{D}, Open{60, 40},
      Method{DitherMethod::sierraLite}},
     {.model = kCards, .jobs = Texts{"100x50 at 250,375 bayer-8 serpentine", "60x40 at 270,380 dither sierra-lite"}}},
    {"only the current slot's",
     {Pick{kCards}, Open{}, Select{D}, Open{60, 40}, Brightness{25}, Select{S}, Idle(Brightness{15})},
     {.model = kCards, .jobs = Texts{"100x50 at 250,375", "60x40 at 270,380 brightness 25"}}},
};

INSTANTIATE_TEST_SUITE_P(Adjust, EditorFlow, ::testing::ValuesIn(kAdjustFlows), FlowName);

// ---- create ----

const Card kRefused{{Kind::Warning}, {}};

const Flow kCreateFlows[] = {
    {"refused without a model", {}, {.model = 0, .refusal = kTextNoScreenLayout, .card = kRefused}},
    {"refused for a screen without a pixel layout",
     {Pick{kNoLayout}, Open{}},
     {.model = kNoLayout, .flags = "two open create turn adjust", .refusal = kTextNoScreenLayout, .card = kRefused}},
    {"the two-logo model writes its logo files",
     {Pick{kCards}, Open{}, Select{D}, Open{60, 40}},
     {.model = kCards, .refusal = nullptr, .card = Card{{Kind::Info}, {kLogoBinShownPath, kLogoMd5ShownPath}}}},
    {"the one-logo model writes its package",
     {Pick{kPackage}, Open{}},
     {.model = kPackage, .refusal = nullptr, .card = Card{{Kind::Info}, {kPackageFileName}}}},
};

INSTANTIATE_TEST_SUITE_P(Create, EditorFlow, ::testing::ValuesIn(kCreateFlows), FlowName);

// ---- zoom ----

// The whole 10-inch screen shows at 486/1024 in the 700 x 900 view (690 x 890
// inside the margins), at 213/1024 in 400 x 400 and at 103/1024 in 200 x 200,
// below the smallest step; a 600 x 800 one at 499/1024 in 400 x 400.
const Flow kZoomFlows[] = {
    {"a screen that fits at 1:1 opens at 1:1",
     {Viewport{}, Pick{kCards}},
     {.model = kCards, .zoom = "1/1", .zoomSetting = ""}},
    {"the 10-inch screen opens whole",
     {Viewport{}, Pick{kBig}},
     {.model = kBig, .zoom = "fit 243/512", .zoomSetting = ""}},
    {"each model opens by its own screen while no zoom is chosen",
     {Viewport{}, Pick{kBig}, Pick{kCards}},
     {.model = kCards, .zoom = "1/1", .zoomSetting = ""}},
    {"the view's size, known after the model, decides then: whole",
     {Pick{kBig}, Viewport{}},
     {.model = kBig, .zoom = "fit 243/512"}},
    {"the view's size, known after the model, decides then: 1:1",
     {Pick{kCards}, Viewport{}},
     {.model = kCards, .zoom = "1/1"}},
    {"the view's size, known after the model, decides then: too small",
     {Pick{kCards}, Viewport{400, 400}, Idle(Viewport{400, 400})},
     {.model = kCards, .zoom = "fit 499/1024"}},
    {"while whole, the zoom follows the view's size",
     {Viewport{}, Pick{kBig}, Viewport{400, 400}},
     {.model = kBig, .zoom = "fit 213/1024"}},
    {"a chosen zoom holds for later models",
     {Viewport{}, Pick{kCards}, Zoom{{1, 3}}, Pick{kBig}},
     {.model = kBig, .zoom = "1/3", .zoomSetting = "1/3"}},
    {"zoom in holds for later models",
     {Viewport{}, Pick{kCards}, ZoomIn{}, Pick{kBig}},
     {.model = kBig, .zoom = "2/1", .zoomSetting = "2/1"}},
    {"zoom out holds for later models",
     {Viewport{}, Pick{kCards}, ZoomOut{}, Pick{kBig}, Pick{kCards}},
     {.model = kCards, .zoom = "2/3", .zoomSetting = "2/3"}},
    {"zoom in from whole goes to the next step",
     {Viewport{}, Pick{kBig}, ZoomIn{}, Pick{kCards}},
     {.model = kCards, .zoom = "1/2", .zoomSetting = "1/2"}},
    {"a chosen fit follows the view's size on any model",
     {Viewport{}, Pick{kCards}, ZoomFit{}, Pick{kBig}, Pick{kCards}, Viewport{400, 400}},
     {.model = kCards, .zoom = "fit 499/1024", .zoomSetting = "fit"}},
    {"a remembered step holds from the start",
     {Restore{"1/2"}, Viewport{}, Pick{kCards}, Pick{kBig}},
     {.model = kBig, .zoom = "1/2", .zoomSetting = "1/2"}},
    {"a remembered fit holds from the start",
     {Restore{"fit"}, Viewport{}, Pick{kBig}, Pick{kCards}},
     {.model = kCards, .zoom = "fit 1/1", .zoomSetting = "fit"}},
    {"remembered text that is no choice is passed over",
     {Viewport{}, Pick{kCards}, Idle(Restore{""}), Idle(Restore{"abc"}), Idle(Restore{"0/1"}), Idle(Restore{"3/7"}),
      Pick{kBig}},
     {.model = kBig, .zoom = "fit 243/512", .zoomSetting = ""}},
    {"such text leaves a chosen zoom as it is",
     {Viewport{}, Pick{kCards}, Restore{"1/2"}, Idle(Restore{""}), Idle(Restore{"abc"}), Idle(Restore{"0/1"}),
      Idle(Restore{"3/7"})},
     {.model = kCards, .zoom = "1/2", .zoomSetting = "1/2"}},
};

INSTANTIATE_TEST_SUITE_P(Zoom, EditorFlow, ::testing::ValuesIn(kZoomFlows), FlowName);

// Zoom commands with nowhere to go. Disabled: each still counts as a change
// (a new revision, a redraw). Worse, zoom out while the whole screen is shown
// below the smallest step leaves "whole" for that odd scale, so the zoom no
// longer follows the view's size and Zoom().Setting() writes "103/1024", which
// Zoom().Restore() passes over at the next start.
const Flow kZoomNoOpFlows[] = {
    {"zoom out below the smallest step while whole",
     {Viewport{200, 200}, Pick{kBig}, Idle(ZoomOut{})},
     {.model = kBig, .zoom = "fit 103/1024", .zoomSetting = ""}},
    {"zoom out at the smallest step",
     {Viewport{}, Pick{kCards}, Zoom{{1, 8}}, Idle(ZoomOut{})},
     {.model = kCards, .zoom = "1/8", .zoomSetting = "1/8"}},
    {"zoom in at the largest step",
     {Viewport{}, Pick{kCards}, Zoom{{8, 1}}, Idle(ZoomIn{})},
     {.model = kCards, .zoom = "8/1", .zoomSetting = "8/1"}},
    {"the chosen zoom again",
     {Viewport{}, Pick{kCards}, Zoom{{1, 2}}, Idle(Zoom{{1, 2}}), Idle(Restore{"1/2"})},
     {.model = kCards, .zoom = "1/2", .zoomSetting = "1/2"}},
    {"fit again",
     {Viewport{}, Pick{kBig}, ZoomFit{}, Idle(ZoomFit{}), Idle(Restore{"fit"})},
     {.model = kBig, .zoomSetting = "fit"}},
};

INSTANTIATE_TEST_SUITE_P(ZoomNoOp, EditorFlow, ::testing::ValuesIn(kZoomNoOpFlows), FlowName);

}  // namespace
}  // namespace tavolet
