#include "session/LogoEditor.h"

#include "EditorFixtures.h"
#include "catalogue/Catalogue.h"
#include "catalogue/OutputKind.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "imaging/ViewScale.h"
#include "output/CardPaths.h"
#include "output/UserMessage.h"
#include "support/TempFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {

void PrintTo(const ViewScale& scale, std::ostream* out) { *out << scale.num << '/' << scale.den; }

// Enough to tell two views apart in a failure message.
void PrintTo(const EditorView& view, std::ostream* out) {
    *out << "{revision " << view.revision << ", model " << view.modelIndex << ", slot " << SlotIndex(view.currentSlot)
         << ", pictures " << view.hasPicture[0] << view.hasPicture[1] << ", zoom " << view.zoom.num << '/'
         << view.zoom.den << (view.zoomFits ? " fits" : "") << '}';
}

namespace {

namespace fs = std::filesystem;

constexpr LogoSlot S = LogoSlot::startup;
constexpr LogoSlot D = LogoSlot::shutdown;

using testsupport::Model;

const DeviceInfo kCards = Model(OutputKind::CardFiles, 600, 800, 4, "Cards");
// Named in Windows-1251, as older catalogues are: the question gets UTF-8.
const DeviceInfo kPackage = Model(OutputKind::FirmwarePackage, 300, 400, 2, "\xCA\xED\xE8\xE3\xE0");
const DeviceInfo kBig = Model(OutputKind::CardFiles, 1404, 1872, 4, "Big");
const DeviceInfo kNoLayout = Model(OutputKind::CardFiles, 600, 800, 5, "Five");
const DeviceInfo kNoScreen = Model(OutputKind::CardFiles, 0, 0, 4, "None");

// Items of the model list; 0 is the placeholder.
// Ctrl+D: the current slot's dithering the other way.
void ToggleDither(LogoEditor& editor) {
    const EditorView view = editor.View();
    editor.Set("dither", !view.settings[SlotIndex(view.currentSlot)].render.dither);
}

constexpr std::size_t kCardsItem = 1;
constexpr std::size_t kPackageItem = 2;
constexpr std::size_t kBigItem = 3;
constexpr std::size_t kNoLayoutItem = 4;
constexpr std::size_t kNoScreenItem = 5;

LogoEditor Editor() { return LogoEditor({kCards, kPackage, kBig, kNoLayout, kNoScreen}); }

// The window's room: kCards fits at 1:1 inside the margins, kBig does not.
constexpr int kViewW = 700;
constexpr int kViewH = 900;

ViewScale FittingFor(const DeviceInfo& d, int viewW, int viewH) {
    return FitScale(d.width, d.height, viewW - 2 * kCanvasMargin, viewH - 2 * kCanvasMargin);
}

const char* const kStartText = "\nПожалуйста, выберите модель \nВашего устройства.";

Bitmap Picture(int width, int height) { return testsupport::RampPicture(width, height); }

// Answers every question as told and keeps what was asked.
class Answers : public EditorQuestions {
public:
    explicit Answers(bool yes = true) : yes_(yes) {}
    bool ConfirmClearPictures() override {
        asked.push_back("clear");
        return yes_;
    }
    bool ConfirmDropShutdown(const std::string& modelName) override {
        asked.push_back("drop " + modelName);
        return yes_;
    }
    std::vector<std::string> asked;

private:
    bool yes_;
};

void Choose(LogoEditor& editor, std::size_t item) {
    Answers yes;
    ASSERT_TRUE(editor.ChooseModel(item, yes)) << item;
}

void PutInto(LogoEditor& editor, LogoSlot slot, int width = 100, int height = 50) {
    editor.SelectSlot(slot);
    ASSERT_TRUE(editor.PutPicture(Picture(width, height)));
}

// ---- model choice ----

struct ChoiceCase {
    const char* name;
    std::size_t from;
    std::array<bool, kSlotCount> pictures;  // put before the choice
    std::size_t to;
    bool answer;
    std::vector<std::string> asked;
    bool changes;
    std::array<bool, kSlotCount> picturesAfter;
};

TEST(LogoEditor, ChoosingAModelAsksOnlyWhenPicturesWouldGo) {
    constexpr bool T = true;
    constexpr bool F = false;
    const ChoiceCase cases[] = {
        {"placeholder to a model", 0, {F, F}, kCardsItem, T, {}, T, {F, F}},
        {"placeholder to a one-logo model", 0, {F, F}, kPackageItem, F, {}, T, {F, F}},
        {"back to the placeholder without pictures", kCardsItem, {F, F}, 0, F, {}, T, {F, F}},
        {"back to the placeholder with a picture, yes", kCardsItem, {T, F}, 0, T, {"clear"}, T, {F, F}},
        {"back to the placeholder with a picture, no", kCardsItem, {F, T}, 0, F, {"clear"}, F, {F, T}},
        {"one logo with a shutdown picture, yes", kCardsItem, {T, T}, kPackageItem, T, {"drop Книга"}, T, {T, F}},
        {"one logo with a shutdown picture, no", kCardsItem, {T, T}, kPackageItem, F, {"drop Книга"}, F, {T, T}},
        {"one logo with a startup picture only", kCardsItem, {T, F}, kPackageItem, F, {}, T, {T, F}},
        {"one logo to two logos", kPackageItem, {T, F}, kCardsItem, F, {}, T, {T, F}},
        {"two logos to two logos", kCardsItem, {T, T}, kBigItem, F, {}, T, {T, T}},
        {"just past the list", kCardsItem, {T, F}, kNoScreenItem + 1, T, {}, F, {T, F}},
        {"far past the list", 0, {F, F}, std::numeric_limits<std::size_t>::max(), T, {}, F, {F, F}},
        {"the shown model again", kCardsItem, {T, T}, kCardsItem, T, {}, F, {T, T}},
        {"the placeholder again", 0, {F, F}, 0, T, {}, F, {F, F}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogoEditor editor = Editor();
        if (c.from != 0) Choose(editor, c.from);
        for (const LogoSlot slot : {S, D}) {
            if (c.pictures[SlotIndex(slot)]) PutInto(editor, slot);
        }
        const EditorView before = editor.View();
        Answers answers(c.answer);
        EXPECT_EQ(editor.ChooseModel(c.to, answers), c.changes);
        EXPECT_EQ(answers.asked, c.asked);
        const EditorView view = editor.View();
        if (!c.changes) {
            EXPECT_EQ(view, before);
            continue;
        }
        EXPECT_NE(view.revision, before.revision);
        EXPECT_EQ(view.modelIndex, c.to);
        EXPECT_EQ(view.currentSlot, S);
        EXPECT_EQ(view.hasPicture, c.picturesAfter);
        EXPECT_EQ(view.canvasShown, c.to != 0);
        if (c.to == 0) {
            EXPECT_EQ(editor.Session().Device(), nullptr);
        } else {
            ASSERT_NE(editor.Session().Device(), nullptr);
            EXPECT_EQ(*editor.Session().Device(), editor.Models()[c.to - 1]);
        }
    }
}

// ---- the view's flags ----

struct Flags {
    bool canOpen, canCreate, canTurn, canChoose, twoLogos, adjustments, canvasShown;
    std::array<bool, kSlotCount> pictures;
    LogoSlot slot;
    std::string instructions;
};

TEST(LogoEditor, FlagsFollowTheModelTheSlotAndItsPicture) {
    constexpr bool T = true;
    constexpr bool F = false;
    const std::string cards = InstructionText(OutputKind::CardFiles);
    const std::string package = InstructionText(OutputKind::FirmwarePackage);
    const struct {
        const char* name;
        std::function<void(LogoEditor&)> step;
        Flags flags;
    } steps[] = {
        {"at start", [](LogoEditor&) {}, {F, F, F, F, F, F, F, {F, F}, S, kStartText}},
        {"a two-logo model", [](LogoEditor& e) { Choose(e, kCardsItem); }, {T, F, F, T, T, F, T, {F, F}, S, cards}},
        {"a startup picture", [](LogoEditor& e) { PutInto(e, S); }, {T, T, T, T, T, T, T, {T, F}, S, cards}},
        {"the empty shutdown slot", [](LogoEditor& e) { e.SelectSlot(D); }, {T, T, F, T, T, F, T, {T, F}, D, cards}},
        {"a shutdown picture", [](LogoEditor& e) { PutInto(e, D); }, {T, T, T, T, T, T, T, {T, T}, D, cards}},
        {"a one-logo model", [](LogoEditor& e) { Choose(e, kPackageItem); }, {T, T, T, T, F, T, T, {T, F}, S, package}},
        {"the placeholder", [](LogoEditor& e) { Choose(e, 0); }, {F, F, F, F, F, F, F, {F, F}, S, kStartText}},
        {"a one-logo model again",
         [](LogoEditor& e) { Choose(e, kPackageItem); },
         {T, F, F, T, F, F, T, {F, F}, S, package}},
    };
    LogoEditor editor = Editor();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step(editor);
        const EditorView v = editor.View();
        EXPECT_EQ(v.canOpen, s.flags.canOpen);
        EXPECT_EQ(v.canCreate, s.flags.canCreate);
        EXPECT_EQ(v.canTurn, s.flags.canTurn);
        EXPECT_EQ(v.canChoose, s.flags.canChoose);
        EXPECT_EQ(v.twoLogos, s.flags.twoLogos);
        EXPECT_EQ(v.AdjustmentsEnabled(), s.flags.adjustments);
        EXPECT_EQ(v.canvasShown, s.flags.canvasShown);
        EXPECT_EQ(v.hasPicture, s.flags.pictures);
        EXPECT_EQ(v.currentSlot, s.flags.slot);
        EXPECT_EQ(v.instructions, s.flags.instructions);
    }
}

// ---- picture commands ----

TEST(LogoEditor, PutPictureFillsTheCurrentSlotOnceAModelIsShown) {
    LogoEditor editor = Editor();
    const EditorView start = editor.View();
    EXPECT_FALSE(editor.PutPicture(Picture(10, 10)));
    EXPECT_EQ(editor.View(), start);

    Choose(editor, kCardsItem);
    ASSERT_TRUE(editor.PutPicture(Picture(100, 50)));
    editor.SelectSlot(D);
    ASSERT_TRUE(editor.PutPicture(Picture(30, 20)));
    EXPECT_EQ(editor.View().hasPicture, (std::array<bool, kSlotCount>{true, true}));
    EXPECT_EQ(editor.Session().Slot(S).HeldSource()->width(), 100);
    EXPECT_EQ(editor.Session().Slot(D).HeldSource()->width(), 30);

    // Back at the placeholder there is no slot to put it in.
    Choose(editor, 0);
    EXPECT_FALSE(editor.PutPicture(Picture(10, 10)));
    EXPECT_FALSE(editor.Session().HoldsPictures());
}

TEST(LogoEditor, TurnTurnsTheCurrentSlotsPicture) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    const EditorView empty = editor.View();
    editor.Turn(1);
    EXPECT_EQ(editor.View(), empty);

    PutInto(editor, S);
    const std::uint64_t before = editor.View().revision;
    editor.Turn(1);
    EXPECT_NE(editor.View().revision, before);
    EXPECT_EQ(editor.Session().Slot(S).quarterTurns, 1);
    EXPECT_EQ(editor.Session().Slot(S).PreviewExtent(), (Extent{50, 100}));
    editor.Turn(-2);
    EXPECT_EQ(editor.Session().Slot(S).quarterTurns, 3);

    // The empty shutdown slot is current: the startup picture stays.
    editor.SelectSlot(D);
    const EditorView shutdown = editor.View();
    editor.Turn(1);
    EXPECT_EQ(editor.View(), shutdown);
    EXPECT_EQ(editor.Session().Slot(S).quarterTurns, 3);
}

TEST(LogoEditor, BestQualityTogglesBothChoices) {
    const struct {
        const char* name;
        bool smooth, accurate;
        BestQuality shown;
        bool after;  // smooth and accurate after the toggle
    } cases[] = {
        {"off", false, false, BestQuality::off, true},
        {"smooth only", true, false, BestQuality::partly, true},
        {"accurate only", false, true, BestQuality::partly, true},
        {"on", true, true, BestQuality::on, false},
    };
    for (const bool withPicture : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withPicture ? ", with a picture" : ", before a picture"));
            LogoEditor editor = Editor();
            Choose(editor, kCardsItem);
            if (withPicture) PutInto(editor, S);
            editor.Set("scale", c.smooth);
            editor.Set("tone", c.accurate);
            EXPECT_EQ(editor.View().smooth, c.smooth);
            EXPECT_EQ(editor.View().accurate, c.accurate);
            EXPECT_EQ(editor.View().bestQuality, c.shown);

            const std::uint64_t before = editor.View().revision;
            editor.ToggleBestQuality();
            const EditorView v = editor.View();
            EXPECT_NE(v.revision, before);
            EXPECT_EQ(v.smooth, c.after);
            EXPECT_EQ(v.accurate, c.after);
            EXPECT_EQ(v.bestQuality, c.after ? BestQuality::on : BestQuality::off);
            const LogoSession& session = editor.Session();
            EXPECT_EQ(session.Slot(S).fit.scale, c.after ? ScaleMethod::smooth : ScaleMethod::nearest);
            EXPECT_EQ(session.Slot(S).settings.tone, c.after ? Tone::accurate : Tone::classic);
            // The other slot keeps its own choices.
            EXPECT_EQ(session.Slot(D).fit, FitOptions{});
            EXPECT_EQ(session.Slot(D).settings, RenderSettings{});
            if (withPicture) {
                EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(Picture(100, 50), kCards, session.Slot(S).fit));
            }
        }
    }
}

TEST(LogoEditor, ChoicesMadeBeforeAPictureAreKeptForIt) {
    LogoEditor editor = Editor();
    // Nothing to choose for without a model.
    const EditorView start = editor.View();
    editor.Set("scale", true);
    editor.Set("tone", true);
    editor.Set("fit", "fill");
    editor.ToggleBestQuality();
    EXPECT_EQ(editor.View(), start);

    Choose(editor, kCardsItem);
    editor.Set("scale", true);
    editor.Set("tone", true);
    editor.Set("fit", "whole");
    const auto expectChosen = [&] {
        const EditorView v = editor.View();
        EXPECT_TRUE(v.smooth);
        EXPECT_TRUE(v.accurate);
        EXPECT_EQ(v.bestQuality, BestQuality::on);
        EXPECT_EQ(v.fit, FitMode::whole);
    };
    expectChosen();
    // Each slot has its own.
    editor.SelectSlot(D);
    EXPECT_EQ(editor.View().bestQuality, BestQuality::off);
    EXPECT_EQ(editor.View().fit, FitMode::width);

    const Bitmap picture = Picture(100, 50);
    PutInto(editor, S);
    expectChosen();
    const LogoSession& session = editor.Session();
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kCards, {ScaleMethod::smooth, FitMode::whole}));
    EXPECT_EQ(session.Slot(S).settings.tone, Tone::accurate);
    Bitmap preview;
    RenderLogo(session.Slot(S).settings, session.Slot(S).working.get(), preview, {}, kCards);
    EXPECT_EQ(session.Slot(S).preview, preview);

    for (const FitMode mode : {FitMode::fill, FitMode::width, FitMode::whole}) {
        editor.Set("fit", static_cast<double>(mode));
        EXPECT_EQ(editor.View().fit, mode);
        EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kCards, {ScaleMethod::smooth, mode}));
    }
    editor.Set("scale", false);
    EXPECT_EQ(editor.View().bestQuality, BestQuality::partly);
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kCards, {ScaleMethod::nearest, FitMode::whole}));
}

// ---- adjustments ----

TEST(LogoEditor, AdjustmentsChangeTheCurrentSlotOnceItHoldsAPicture) {
    const auto settings = [](int brightness, int contrast, bool dither,
                             DitherMethod method = DitherMethod::floydSteinberg, bool serpentine = false) {
        return RenderSettings{brightness, contrast, dither, Tone::classic, method, serpentine};
    };
    const struct {
        const char* name;
        std::function<void(LogoEditor&)> command;
        RenderSettings expected;
    } cases[] = {
        {"brightness", [](LogoEditor& e) { e.Set("brightness", 3); }, settings(3, 15, false)},
        {"contrast", [](LogoEditor& e) { e.Set("contrast", 27); }, settings(15, 27, false)},
        {"dither on", [](LogoEditor& e) { e.Set("dither", true); }, settings(15, 15, true)},
        {"dither toggled", [](LogoEditor& e) { ToggleDither(e); }, settings(15, 15, true)},
        {"dither toggled twice",
         [](LogoEditor& e) {
             ToggleDither(e);
             ToggleDither(e);
         },
         settings(15, 15, false)},
        {"method, which turns dithering on", [](LogoEditor& e) { e.Set("ditherMethod", "blue-noise"); },
         settings(15, 15, true, DitherMethod::blueNoise)},
        {"method, then dithering off",
         [](LogoEditor& e) {
             e.Set("ditherMethod", "atkinson");
             ToggleDither(e);
         },
         settings(15, 15, false, DitherMethod::atkinson)},
        {"serpentine", [](LogoEditor& e) { e.Set("serpentine", true); }, settings(15, 15, false, {}, true)},
    };
    const RenderSettings neutral;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ignored without a model, and on a current slot without a picture.
        for (const bool startupPicture : {false, true}) {
            LogoEditor editor = Editor();
            c.command(editor);
            EXPECT_EQ(editor.View(), Editor().View());
            Choose(editor, kCardsItem);
            if (startupPicture) PutInto(editor, S);
            editor.SelectSlot(D);
            const EditorView before = editor.View();
            ASSERT_FALSE(before.AdjustmentsEnabled());
            c.command(editor);
            EXPECT_EQ(editor.View(), before);
        }
        for (const LogoSlot slot : {S, D}) {
            LogoEditor editor = Editor();
            Choose(editor, kCardsItem);
            PutInto(editor, S);
            PutInto(editor, D);
            editor.SelectSlot(slot);
            const std::uint64_t before = editor.View().revision;
            c.command(editor);
            const EditorView v = editor.View();
            const LogoSlot other = slot == S ? D : S;
            EXPECT_EQ(v.settings[SlotIndex(slot)].render, c.expected);
            EXPECT_EQ(v.settings[SlotIndex(other)].render, neutral);
            EXPECT_EQ(editor.Session().Slot(slot).settings, c.expected);
            EXPECT_NE(v.revision, before);
            Bitmap preview;
            RenderLogo(c.expected, editor.Session().Slot(slot).working.get(), preview, {}, kCards);
            EXPECT_EQ(editor.Session().Slot(slot).preview, preview);
        }
    }
}

// The window restores the last choice at start: both slots take it, with
// or without a model or picture, and dithering stays off until asked for.
TEST(LogoEditor, RememberedDitherChoiceGoesToBothSlots) {
    LogoEditor editor = Editor();
    const std::uint64_t before = editor.View().revision;
    editor.RestoreSetting("ditherMethod", "jarvis");
    editor.RestoreSetting("serpentine", true);
    EXPECT_NE(editor.View().revision, before);
    const EditorView view = editor.View();
    for (const LogoSlot slot : {S, D}) {
        const RenderSettings& settings = view.settings[SlotIndex(slot)].render;
        EXPECT_EQ(settings.method, DitherMethod::jarvis);
        EXPECT_TRUE(settings.serpentine);
        EXPECT_FALSE(settings.dither);
    }
    Choose(editor, kCardsItem);
    PutInto(editor, S);
    ToggleDither(editor);
    const std::vector<LogoJob> jobs = editor.Session().Jobs();
    EXPECT_EQ(jobs[0].settings.method, DitherMethod::jarvis);
    EXPECT_TRUE(jobs[0].settings.dither && jobs[0].settings.serpentine);
}

// ---- slots ----

TEST(LogoEditor, SlotsSwitchOnlyOnATwoLogoModel) {
    LogoEditor editor = Editor();
    const EditorView start = editor.View();
    editor.SelectSlot(D);
    editor.SwitchSlot();
    EXPECT_EQ(editor.View(), start);

    Choose(editor, kCardsItem);
    editor.SelectSlot(D);
    EXPECT_EQ(editor.View().currentSlot, D);
    editor.SwitchSlot();
    EXPECT_EQ(editor.View().currentSlot, S);
    editor.SwitchSlot();
    EXPECT_EQ(editor.View().currentSlot, D);
    EXPECT_EQ(editor.Session().CurrentSlot(), D);

    Choose(editor, kPackageItem);
    const EditorView one = editor.View();
    EXPECT_EQ(one.currentSlot, S);
    editor.SwitchSlot();
    EXPECT_EQ(editor.View(), one);
    editor.SelectSlot(D);
    EXPECT_EQ(editor.View(), one);
    EXPECT_EQ(editor.Session().CurrentSlot(), S);
}

// ---- placing ----

TEST(LogoEditor, MoveByStaysWithinTheClamps) {
    LogoEditor editor = Editor();
    EXPECT_FALSE(editor.MoveBy(1, 1));
    Choose(editor, kCardsItem);
    PutInto(editor, S);  // 100 x 50, centred at (250, 375)
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int dx, dy;
        bool moves;
        Placement after;
    } steps[] = {
        {10, -5, true, {260, 370}},     {-1000, 0, true, {0, 370}}, {-1, 0, false, {0, 370}},
        {0, -1000, true, {0, 0}},       {0, -1, false, {0, 0}},     {-1, -1, false, {0, 0}},
        {1000, 1000, true, {500, 750}}, {1, 0, false, {500, 750}},  {kMax, kMax, false, {500, 750}},
        {kMin, kMin, true, {0, 0}},     {0, 0, false, {0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "by " << s.dx << ", " << s.dy);
        const std::uint64_t before = editor.View().revision;
        EXPECT_EQ(editor.MoveBy(s.dx, s.dy), s.moves);
        EXPECT_EQ(editor.Session().Slot(S).place, s.after);
        EXPECT_EQ(editor.View().revision != before, s.moves);
    }
    // Only the current slot's preview moves, even an empty one.
    editor.SelectSlot(D);
    EXPECT_TRUE(editor.MoveBy(-1000, 0));
    EXPECT_EQ(editor.Session().Slot(D).place, (Placement{0, kShutdownStartPlace.top}));
    EXPECT_EQ(editor.Session().Slot(S).place, (Placement{0, 0}));
}

TEST(LogoEditor, DragMovesTheCurrentSlotWhileTheLeftButtonIsDown) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    PutInto(editor, S);  // at (250, 375)
    EXPECT_FALSE(editor.Drag().Dragging());
    editor.DragPress(DragButton::left, 10, 10);
    EXPECT_TRUE(editor.Drag().Dragging());
    EXPECT_TRUE(editor.DragMove(40, 30));
    EXPECT_EQ(editor.Session().Slot(S).place, (Placement{280, 395}));
    // Relative to the moved preview, the pointer is back on the grabbed point.
    EXPECT_FALSE(editor.DragMove(10, 10));
    EXPECT_TRUE(editor.DragMove(-5000, 10));
    EXPECT_EQ(editor.Session().Slot(S).place, (Placement{0, 395}));
    editor.DragRelease();
    EXPECT_FALSE(editor.DragMove(100, 100));
    EXPECT_EQ(editor.Session().Slot(S).place, (Placement{0, 395}));

    editor.DragPress(DragButton::other, 0, 0);
    EXPECT_FALSE(editor.DragMove(50, 50));
    // A drag ends with a change of slot.
    editor.DragPress(DragButton::left, 0, 0);
    editor.SelectSlot(D);
    EXPECT_FALSE(editor.DragMove(50, 50));
    EXPECT_EQ(editor.Session().Slot(D).place, kShutdownStartPlace);
    // And with another model.
    editor.DragPress(DragButton::left, 0, 0);
    EXPECT_TRUE(editor.Drag().Dragging());
    Choose(editor, kPackageItem);
    EXPECT_FALSE(editor.Drag().Dragging());
    EXPECT_FALSE(editor.DragMove(50, 50));
}

// ---- zoom ----

TEST(LogoEditor, WithoutAChosenZoomAModelOpensAtOneToOneWhereItFits) {
    const struct {
        std::size_t item;
        int viewW, viewH;
        bool whole;  // opens showing the whole screen
    } cases[] = {
        {kCardsItem, 610, 810, false},   {kCardsItem, 609, 810, true},     {kCardsItem, 610, 809, true},
        {kCardsItem, 2000, 2000, false}, {kBigItem, kViewW, kViewH, true}, {kPackageItem, 310, 410, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.item << " in " << c.viewW << " x " << c.viewH);
        LogoEditor editor = Editor();
        editor.Zoom().SetViewportSize(c.viewW, c.viewH);
        Choose(editor, c.item);
        const ViewScale fitting = FittingFor(editor.Models()[c.item - 1], c.viewW, c.viewH);
        const EditorView v = editor.View();
        EXPECT_EQ(v.fittingScale, fitting);
        EXPECT_EQ(fitting.Reduces(), c.whole);
        EXPECT_EQ(v.zoomFits, c.whole);
        EXPECT_EQ(v.zoom, (c.whole ? fitting : ViewScale{1, 1}));
        EXPECT_EQ(editor.Zoom().Setting(), "");
    }

    // A model chosen before the view's size is known opens by the first size.
    for (const bool whole : {false, true}) {
        LogoEditor editor = Editor();
        Choose(editor, whole ? kBigItem : kCardsItem);
        editor.Zoom().SetViewportSize(kViewW, kViewH);
        EXPECT_EQ(editor.View().zoomFits, whole);
        editor.Zoom().SetViewportSize(kViewW + 10, kViewH + 10);
        EXPECT_EQ(editor.View().zoomFits, whole) << "decided once";
    }

    // Each model by its own screen, as long as no zoom was chosen.
    LogoEditor editor = Editor();
    editor.Zoom().SetViewportSize(kViewW, kViewH);
    Choose(editor, kCardsItem);
    editor.Zoom().Wheel(0);
    Choose(editor, kBigItem);
    EXPECT_TRUE(editor.View().zoomFits);
    EXPECT_EQ(editor.View().zoom, FittingFor(kBig, kViewW, kViewH));
    Choose(editor, kCardsItem);
    EXPECT_FALSE(editor.View().zoomFits);
    EXPECT_EQ(editor.View().zoom, (ViewScale{1, 1}));
    EXPECT_EQ(editor.Zoom().Setting(), "");
}

TEST(LogoEditor, AChosenZoomHoldsForLaterModels) {
    const struct {
        const char* name;
        std::function<void(LogoEditor&)> command;
        bool whole;      // opens showing the whole screen
        ViewScale zoom;  // on kCards, which showed at 1:1
        const char* setting;
    } cases[] = {
        {"ZoomTo",
         [](LogoEditor& e) {
             e.Zoom().To({1, 3});
         },
         false,
         {1, 3},
         "1/3"},
        {"ZoomTo 1:1",
         [](LogoEditor& e) {
             e.Zoom().To({1, 1});
         },
         false,
         {1, 1},
         "1/1"},
        {"ZoomIn", [](LogoEditor& e) { e.Zoom().In(); }, false, {2, 1}, "2/1"},
        {"ZoomOut", [](LogoEditor& e) { e.Zoom().Out(); }, false, {2, 3}, "2/3"},
        {"wheel up", [](LogoEditor& e) { e.Zoom().Wheel(1); }, false, {2, 1}, "2/1"},
        {"wheel down", [](LogoEditor& e) { e.Zoom().Wheel(-1); }, false, {2, 3}, "2/3"},
        {"ZoomFit", [](LogoEditor& e) { e.Zoom().Fit(); }, true, {1, 1}, "fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogoEditor editor = Editor();
        editor.Zoom().SetViewportSize(kViewW, kViewH);
        Choose(editor, kCardsItem);
        const std::uint64_t before = editor.View().revision;
        c.command(editor);
        EXPECT_NE(editor.View().revision, before);
        EXPECT_EQ(editor.View().zoomFits, c.whole);
        EXPECT_EQ(editor.View().zoom, c.zoom);
        EXPECT_EQ(editor.Zoom().Setting(), c.setting);
        for (const DeviceInfo* model : {&kBig, &kCards}) {
            Choose(editor, model == &kBig ? kBigItem : kCardsItem);
            const EditorView v = editor.View();
            EXPECT_EQ(v.zoomFits, c.whole) << model->name;
            EXPECT_EQ(v.zoom, c.whole ? FittingFor(*model, kViewW, kViewH) : c.zoom) << model->name;
            EXPECT_EQ(editor.Zoom().Setting(), c.setting) << model->name;
        }
    }
}

TEST(LogoEditor, TheViewportSizeMovesTheZoomOnlyInFit) {
    LogoEditor editor = Editor();
    editor.Zoom().SetViewportSize(kViewW, kViewH);
    Choose(editor, kBigItem);
    ASSERT_TRUE(editor.View().zoomFits);
    std::uint64_t before = editor.View().revision;
    editor.Zoom().SetViewportSize(800, 1000);
    EXPECT_NE(editor.View().revision, before);
    EXPECT_EQ(editor.View().zoom, FittingFor(kBig, 800, 1000));
    EXPECT_EQ(editor.View().fittingScale, FittingFor(kBig, 800, 1000));
    const EditorView same = editor.View();
    editor.Zoom().SetViewportSize(800, 1000);
    EXPECT_EQ(editor.View(), same);

    // From fit, the steps go on from the fitting scale.
    const ViewScale fitting = editor.View().zoom;
    editor.Zoom().In();
    EXPECT_EQ(editor.View().zoom, ZoomStepUp(fitting));
    EXPECT_FALSE(editor.View().zoomFits);
    editor.Zoom().To({1, 2});
    editor.Zoom().SetViewportSize(500, 500);
    EXPECT_EQ(editor.View().zoom, (ViewScale{1, 2}));
    EXPECT_EQ(editor.View().fittingScale, FittingFor(kBig, 500, 500));
    editor.Zoom().Fit();
    EXPECT_EQ(editor.View().zoom, FittingFor(kBig, 500, 500));

    // A screen that opened at 1:1 stays there when the room shrinks.
    LogoEditor small = Editor();
    small.Zoom().SetViewportSize(kViewW, kViewH);
    Choose(small, kCardsItem);
    before = small.View().revision;
    small.Zoom().SetViewportSize(300, 300);
    EXPECT_NE(small.View().revision, before);
    EXPECT_FALSE(small.View().zoomFits);
    EXPECT_EQ(small.View().zoom, (ViewScale{1, 1}));
    EXPECT_EQ(small.View().fittingScale, FittingFor(kCards, 300, 300));
}

TEST(LogoEditor, ZoomSettingRoundTrips) {
    const std::vector<const char*> texts = {"1/8", "1/4", "1/3", "1/2", "2/3", "1/1",
                                            "2/1", "3/1", "4/1", "6/1", "8/1", "fit"};
    const std::vector<ViewScale>& steps = ZoomSteps();
    ASSERT_EQ(steps.size() + 1, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const bool fit = i == steps.size();
        LogoEditor first = Editor();
        first.Zoom().SetViewportSize(kViewW, kViewH);
        Choose(first, kBigItem);
        EXPECT_EQ(first.Zoom().Setting(), "");
        if (fit) {
            first.Zoom().Fit();
        } else {
            first.Zoom().To(steps[i]);
        }
        EXPECT_EQ(first.Zoom().Setting(), texts[i]);

        // Restored at start, before any model: it counts as chosen.
        LogoEditor second = Editor();
        second.Zoom().SetViewportSize(kViewW, kViewH);
        second.Zoom().Restore(texts[i]);
        EXPECT_EQ(second.Zoom().Setting(), texts[i]);
        Choose(second, kBigItem);
        EXPECT_EQ(second.View().zoomFits, fit);
        EXPECT_EQ(second.View().zoom, first.View().zoom);
        Choose(second, kCardsItem);
        EXPECT_EQ(second.View().zoom, (fit ? ViewScale{1, 1} : steps[i]));
        EXPECT_EQ(second.Zoom().Setting(), texts[i]);
    }
    // A step written in other terms is taken as the step itself.
    for (const auto& [text, step] : {std::pair{"2/4", "1/2"}, std::pair{"4/2", "2/1"}, std::pair{"3/3", "1/1"}}) {
        LogoEditor editor = Editor();
        editor.Zoom().Restore(text);
        EXPECT_EQ(editor.Zoom().Setting(), step) << text;
    }
}

TEST(LogoEditor, ZoomSettingsThatAreNoChoiceArePassedOver) {
    for (const char* text : {"", "abc", "0/1", "1/0", "5/7", "1/2x", "-1/2", "1/2/3", " 1/2", "/", "Fit"}) {
        SCOPED_TRACE(text);
        LogoEditor editor = Editor();
        editor.Zoom().SetViewportSize(kViewW, kViewH);
        Choose(editor, kCardsItem);
        const EditorView fresh = editor.View();
        editor.Zoom().Restore(text);
        EXPECT_EQ(editor.View(), fresh);
        EXPECT_EQ(editor.Zoom().Setting(), "");

        editor.Zoom().Restore("1/2");
        const EditorView chosen = editor.View();
        editor.Zoom().Restore(text);
        EXPECT_EQ(editor.View(), chosen);
        EXPECT_EQ(editor.Zoom().Setting(), "1/2");
    }
}

// ---- the remembered model ----

TEST(LogoEditor, ModelSettingIsTheChosenModelsWholeLine) {
    LogoEditor editor = Editor();
    EXPECT_EQ(editor.ModelSetting(), "");
    Choose(editor, kPackageItem);
    EXPECT_EQ(editor.ModelSetting(), CatalogueLineOf(kPackage));
    Choose(editor, 0);
    EXPECT_EQ(editor.ModelSetting(), "");

    // Found by its line wherever the catalogue now lists it, with its screen shown.
    LogoEditor next({kBig, kNoLayout, kPackage, kCards});
    EXPECT_EQ(next.ModelListIndexOf(CatalogueLineOf(kPackage)), std::optional<std::size_t>(3));
    next.RestoreModel(CatalogueLineOf(kPackage));
    EXPECT_EQ(next.View().modelIndex, 3u);
    EXPECT_TRUE(next.View().canvasShown);
    EXPECT_EQ(*next.Session().Device(), kPackage);
    EXPECT_EQ(next.ModelSetting(), CatalogueLineOf(kPackage));
}

TEST(LogoEditor, AModelLineNoLongerListedChoosesNothing) {
    DeviceInfo otherScreen = kCards;
    otherScreen.height = 801;
    DeviceInfo otherArea = kCards;
    otherArea.messageTop = 1;
    const std::string cards = CatalogueLineOf(kCards);
    const std::string gone[] = {
        "",
        "Cards",                       // the name alone
        CatalogueLineOf(otherScreen),  // the same name, another screen
        CatalogueLineOf(otherArea),
        cards + ":0",  // one field more
        cards.substr(0, cards.size() - 2),
        "cards" + cards.substr(5),  // names differ in case
        " " + cards,
    };
    for (const std::string& line : gone) {
        SCOPED_TRACE(line);
        LogoEditor editor = Editor();
        const EditorView fresh = editor.View();
        EXPECT_EQ(editor.ModelListIndexOf(line), std::nullopt);
        editor.RestoreModel(line);
        EXPECT_EQ(editor.View(), fresh);
    }
    // Of two models named alike, the one with the remembered numbers.
    LogoEditor twins({otherScreen, kCards});
    twins.RestoreModel(cards);
    EXPECT_EQ(twins.View().modelIndex, 2u);
}

TEST(LogoEditor, ARestoredModelGivesUpNothing) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    PutInto(editor, S);
    PutInto(editor, D);
    const EditorView before = editor.View();
    editor.RestoreModel(CatalogueLineOf(kPackage));  // would drop the shutdown picture
    EXPECT_EQ(editor.View(), before);
    editor.RestoreModel(CatalogueLineOf(kBig));  // keeps both
    EXPECT_EQ(editor.View().modelIndex, kBigItem);
    EXPECT_TRUE(editor.View().hasPicture[SlotIndex(D)]);
}

// Every command that changes what is shown gives a revision never seen before.
TEST(LogoEditor, RevisionChangesWithEveryChange) {
    const struct {
        const char* name;
        std::function<void(LogoEditor&)> command;
    } steps[] = {
        {"viewport", [](LogoEditor& e) { e.Zoom().SetViewportSize(kViewW, kViewH); }},
        {"model", [](LogoEditor& e) { Choose(e, kCardsItem); }},
        {"picture", [](LogoEditor& e) { e.PutPicture(Picture(100, 50)); }},
        {"move", [](LogoEditor& e) { e.MoveBy(1, 1); }},
        {"drag",
         [](LogoEditor& e) {
             e.DragPress(DragButton::left, 0, 0);
             e.DragMove(5, 5);
             e.DragRelease();
         }},
        {"turn", [](LogoEditor& e) { e.Turn(1); }},
        {"smooth", [](LogoEditor& e) { e.Set("scale", true); }},
        {"accurate", [](LogoEditor& e) { e.Set("tone", true); }},
        {"best quality", [](LogoEditor& e) { e.ToggleBestQuality(); }},
        {"fit mode", [](LogoEditor& e) { e.Set("fit", "whole"); }},
        {"brightness", [](LogoEditor& e) { e.Set("brightness", 3); }},
        {"contrast", [](LogoEditor& e) { e.Set("contrast", 27); }},
        {"dither", [](LogoEditor& e) { ToggleDither(e); }},
        {"dither method", [](LogoEditor& e) { e.Set("ditherMethod", "stucki"); }},
        {"serpentine", [](LogoEditor& e) { e.Set("serpentine", true); }},
        {"slot", [](LogoEditor& e) { e.SelectSlot(D); }},
        {"switch", [](LogoEditor& e) { e.SwitchSlot(); }},
        {"zoom in", [](LogoEditor& e) { e.Zoom().In(); }},
        {"zoom fit", [](LogoEditor& e) { e.Zoom().Fit(); }},
        {"viewport in fit", [](LogoEditor& e) { e.Zoom().SetViewportSize(400, 500); }},
        {"restored zoom", [](LogoEditor& e) { e.Zoom().Restore("1/2"); }},
        {"one-logo model", [](LogoEditor& e) { Choose(e, kPackageItem); }},
        {"placeholder", [](LogoEditor& e) { Choose(e, 0); }},
    };
    LogoEditor editor = Editor();
    std::set<std::uint64_t> seen{editor.View().revision};
    for (const auto& s : steps) {
        s.command(editor);
        EXPECT_TRUE(seen.insert(editor.View().revision).second) << s.name;
    }
}

// ---- create ----

TEST(LogoEditor, CreateIsRefusedWithoutAScreenLayout) {
    const struct {
        std::size_t item;
        const char* refusal;
    } cases[] = {
        {0, kTextNoScreenLayout},
        {kNoLayoutItem, kTextNoScreenLayout},
        {kNoScreenItem, kTextNoScreenLayout},
        {kCardsItem, nullptr},
        {kPackageItem, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.item);
        LogoEditor editor = Editor();
        if (c.item != 0) {
            Choose(editor, c.item);
            PutInto(editor, S);
        }
        EXPECT_STREQ(editor.CreateRefusal(), c.refusal);
        if (c.refusal == nullptr) continue;
        // Nothing reaches the card.
        const testsupport::TempFolder card("editor-refused");
        const UserMessages messages = editor.Create(card.path());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, UserMessage::Kind::Warning);
        EXPECT_EQ(messages[0].text, kTextNoScreenLayout);
        EXPECT_TRUE(fs::is_empty(card.path()));
    }
}

// The view carries the current slot's fit cost, for the status line.
TEST(LogoEditor, ViewCarriesTheCurrentSlotsFitLoss) {
    LogoEditor editor = Editor();
    EXPECT_EQ(editor.View().fitLoss, WidthFitLoss{});
    Choose(editor, kCardsItem);
    PutInto(editor, S, 600, 1298);  // a phone's screenshot: 38 % cut
    EXPECT_EQ(editor.View().fitLoss, (WidthFitLoss{WidthFitLoss::Kind::cut, 38, {600, 800}}));
    editor.Set("fit", "whole");
    EXPECT_EQ(editor.View().fitLoss, WidthFitLoss{});
    editor.Set("fit", "width");
    editor.SelectSlot(D);
    EXPECT_EQ(editor.View().fitLoss, WidthFitLoss{});
}

TEST(LogoEditor, CreateWritesTheCardFilesOfTheKind) {
    {
        const testsupport::TempFolder card("editor-cards");
        LogoEditor editor = Editor();
        Choose(editor, kCardsItem);
        PutInto(editor, S);
        PutInto(editor, D, 60, 40);
        EXPECT_EQ(editor.Create(card.path()), (UserMessages{{UserMessage::Kind::Info, kTextWritten, card.path()}}));
        const std::uintmax_t frame = static_cast<std::uintmax_t>(*FramebufferSize(kCards));
        ASSERT_TRUE(fs::exists(CardLogoBinPath(card.path())));
        EXPECT_EQ(fs::file_size(CardLogoBinPath(card.path())), 2 * frame);
        ASSERT_TRUE(fs::exists(CardLogoMd5Path(card.path())));
        EXPECT_EQ(fs::file_size(CardLogoMd5Path(card.path())), 32u);
        EXPECT_FALSE(fs::exists(CardPackagePath(card.path())));
    }
    {
        const testsupport::TempFolder card("editor-package");
        LogoEditor editor = Editor();
        Choose(editor, kPackageItem);
        PutInto(editor, S);
        EXPECT_EQ(editor.Create(card.path()), (UserMessages{{UserMessage::Kind::Info, kTextWritten, card.path()}}));
        ASSERT_TRUE(fs::exists(CardPackagePath(card.path())));
        EXPECT_GT(fs::file_size(CardPackagePath(card.path())), 0u);
        EXPECT_FALSE(fs::exists(CardLogoFolder(card.path())));
    }
}

}  // namespace
}  // namespace tavolet
