#include "session/LogoSession.h"

#include "EditorFixtures.h"
#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "imaging/Render.h"
#include "session/PreviewDrag.h"

#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {

// GoogleTest finds this by argument-dependent lookup, so it stands in tavolet itself; inside the
// unnamed namespace below it would not be found for Placement, and failures would show raw bytes.
void PrintTo(const Placement& place, std::ostream* out) { *out << '(' << place.left << ", " << place.top << ')'; }

namespace {

// The message area fields keep the DeviceInfo defaults; MarkedModel sets them for the tests that
// need an area.
DeviceInfo Model(OutputKind kind, int width, int height, int bpp = 4) {
    DeviceInfo d;
    d.kind = kind;
    d.name = "model";
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bpp;
    return d;
}

// Two logos on this model and on kSmall, one on kPackage. kSmall has a 40 x 30 screen, smaller
// than the preview of an empty slot, which brings out the negative places in the table.
const DeviceInfo kCards = Model(OutputKind::CardFiles, 600, 800);
const DeviceInfo kPackage = Model(OutputKind::FirmwarePackage, 300, 400, 2);
const DeviceInfo kSmall = Model(OutputKind::CardFiles, 40, 30, 8);

// The same size has to give the same pixels on every call: tests put one Picture(900, 500) and
// build the expected result from another.
Bitmap Picture(int width, int height) { return testsupport::RampPicture(width, height); }

// The operations, as the front ends call them.
struct Choose {
    DeviceInfo device;
};
// Carries the size alone; Apply makes the pixels, which keeps the table short.
struct Put {
    LogoSlot slot;
    int width, height;
};
struct Select {
    LogoSlot slot;
};
// The point is measured from the corner of the preview, not of the screen. As the preview moves
// along, a pointer resting at the same x and y has moved on screen by the same step again.
struct Press {
    DragButton button;
    int x, y;
};
struct Move {
    int x, y;
};
struct Release {};
// The place asked for, before the session clamps it to the screen.
struct MoveTo {
    LogoSlot slot;
    Placement wanted;
};
using Operation = std::variant<Choose, Put, Select, Press, Move, Release, MoveTo>;

// The drag over the session; another slot ends it, as the editor has it
// (LogoEditor.DragMovesTheCurrentSlotWhileTheLeftButtonIsDown).
void Apply(LogoSession& session, PreviewDrag& drag, const Operation& op) {
    std::visit(
        [&](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Choose>) session.ChooseModel(o.device);
            if constexpr (std::is_same_v<T, Put>) session.PutPicture(o.slot, Picture(o.width, o.height));
            if constexpr (std::is_same_v<T, Select>) {
                session.SelectSlot(o.slot);
                drag.End();
            }
            if constexpr (std::is_same_v<T, Press>) drag.Press(session, o.button, o.x, o.y);
            if constexpr (std::is_same_v<T, Move>) drag.Move(session, o.x, o.y);
            if constexpr (std::is_same_v<T, Release>) drag.End();
            if constexpr (std::is_same_v<T, MoveTo>) session.MoveTo(o.slot, o.wanted);
        },
        op);
}

// One row of the table. The positions are given apart from the jobs because a session without a
// model has no jobs but still has both positions, and a one-logo model has a shutdown position
// without a job.
struct Case {
    std::string name;
    std::vector<Operation> operations;
    std::vector<Placement> jobPlaces;  // one per job, in slot order
    Placement startup, shutdown;       // the positions afterwards
};

// Keeps the test listing readable: the case is shown by its name instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr LogoSlot S = LogoSlot::startup;
constexpr LogoSlot D = LogoSlot::shutdown;
constexpr DragButton L = DragButton::left;
constexpr DragButton R = DragButton::other;

class OperationTable : public ::testing::TestWithParam<Case> {};

TEST_P(OperationTable, JobsAndPositions) {
    const Case& c = GetParam();
    LogoSession session;
    PreviewDrag drag;
    for (const Operation& op : c.operations) Apply(session, drag, op);
    EXPECT_EQ(session.Slot(S).place, c.startup);
    EXPECT_EQ(session.Slot(D).place, c.shutdown);
    const std::vector<LogoJob> jobs = session.Jobs();
    ASSERT_EQ(jobs.size(), c.jobPlaces.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const LogoSlot slot = static_cast<LogoSlot>(i);
        EXPECT_EQ(jobs[i].place, c.jobPlaces[i]) << "job " << i;
        EXPECT_EQ(jobs[i].source, session.Slot(slot).working.get());
    }
}

// 100 x 50 on 600 x 800 is centred at (250, 375); grabbed at (10, 10).
const Operation kCardsWithPicture[] = {Choose{kCards}, Put{S, 100, 50}, Press{L, 10, 10}};

// Puts the common start before the tail, so the first Move in a tail is measured from the grab
// point (10, 10). Move{40, 30} is thus a step of (30, 20), from (250, 375) to (280, 395).
std::vector<Operation> Ops(std::initializer_list<Operation> tail) {
    std::vector<Operation> ops(std::begin(kCardsWithPicture), std::end(kCardsWithPicture));
    ops.insert(ops.end(), tail);
    return ops;
}

const Placement kStartS = kStartupStartPlace;
const Placement kStartD = kShutdownStartPlace;

// Places are clamped to 0 and to screen minus picture: 100 x 50 on 600 x 800 reaches at most (500,
// 750). Each move adds pointer minus grab point, so three times Move{13, 10} adds 3 x 3 and ends
// at 259. A second press at (30, 10) makes Move{35, 12} a step of (5, 2), from (260, 375) to (265,
// 377). An empty slot drags as a 105 x 105 box, hence (495, 695); on 40 x 30 the far limits are 40
// - 105 = -65 and 30 - 105 = -75.
INSTANTIATE_TEST_SUITE_P(
    Session, OperationTable,
    ::testing::Values(
        Case{"nothing", {}, {}, kStartS, kStartD},
        Case{"model only: both start places, two jobs without pictures",
             {Choose{kCards}},
             {kStartS, kStartD},
             kStartS,
             kStartD},
        Case{"package model takes the startup slot alone", {Choose{kPackage}}, {kStartS}, kStartS, kStartD},
        Case{"picture is centred", {Choose{kCards}, Put{S, 100, 50}}, {{250, 375}, kStartD}, {250, 375}, kStartD},
        Case{"wide picture is fitted to the width, then centred",
             {Choose{kCards}, Put{D, 1200, 400}},
             {kStartS, {0, 300}},
             kStartS,
             {0, 300}},
        Case{"drag inside", Ops({Move{40, 30}}), {{280, 395}, kStartD}, {280, 395}, kStartD},
        Case{"past the left edge", Ops({Move{-990, 10}}), {{0, 375}, kStartD}, {0, 375}, kStartD},
        Case{"past the top edge", Ops({Move{10, -990}}), {{250, 0}, kStartD}, {250, 0}, kStartD},
        Case{"past the right edge", Ops({Move{1010, 10}}), {{500, 375}, kStartD}, {500, 375}, kStartD},
        Case{"past the bottom edge", Ops({Move{10, 1010}}), {{250, 750}, kStartD}, {250, 750}, kStartD},
        Case{"past a corner", Ops({Move{-990, 1010}}), {{0, 750}, kStartD}, {0, 750}, kStartD},
        Case{"past the far corner", Ops({Move{5000, 5000}}), {{500, 750}, kStartD}, {500, 750}, kStartD},
        Case{"grabbed point stays under the pointer",
             Ops({Move{13, 10}, Move{13, 10}, Move{13, 10}}),
             {{259, 375}, kStartD},
             {259, 375},
             kStartD},
        Case{"moves after the release do nothing",
             Ops({Move{20, 10}, Release{}, Move{80, 40}}),
             {{260, 375}, kStartD},
             {260, 375},
             kStartD},
        Case{"a right press alone does not drag",
             {Choose{kCards}, Put{S, 100, 50}, Press{R, 5, 6}, Move{50, 40}},
             {{250, 375}, kStartD},
             {250, 375},
             kStartD},
        Case{"a right press during a drag re-bases the grab point",
             Ops({Move{20, 10}, Press{R, 30, 10}, Move{35, 12}}),
             {{265, 377}, kStartD},
             {265, 377},
             kStartD},
        Case{"the drag moves the current slot only",
             {Choose{kCards}, Put{S, 100, 50}, Select{D}, Put{D, 60, 40}, Press{L, 0, 0}, Move{-1000, -1000}},
             {{250, 375}, {0, 0}},
             {250, 375},
             {0, 0}},
        Case{"selecting another slot ends the drag",
             Ops({Select{D}, Move{-1000, -1000}}),
             {{250, 375}, kStartD},
             {250, 375},
             kStartD},
        Case{"a screen-sized picture cannot move",
             {Choose{kSmall}, Put{S, 40, 30}, Press{L, 5, 5}, Move{-50, 5}, Move{90, 5}, Move{5, 90}, Move{5, -50}},
             {{0, 0}, kStartD},
             {0, 0},
             kStartD},
        Case{"the empty preview drags before a picture is put",
             {Choose{kCards}, Press{L, 50, 50}, Move{60, 70}, Move{-500, 50}},
             {{0, 52}, kStartD},
             {0, 52},
             kStartD},
        Case{"the empty preview clamps at the far edges too",
             {Choose{kCards}, Press{L, 0, 0}, Move{5000, 5000}},
             {{495, 695}, kStartD},
             {495, 695},
             kStartD},
        Case{"a picture put after a drag is placed afresh",
             {Choose{kCards}, Press{L, 50, 50}, Move{60, 70}, Release{}, Put{S, 100, 50}},
             {{250, 375}, kStartD},
             {250, 375},
             kStartD},
        Case{"MoveTo clamps at every edge",
             {Choose{kCards}, Put{S, 100, 50}, MoveTo{S, {-7, 900}}},
             {{0, 750}, kStartD},
             {0, 750},
             kStartD},
        Case{"MoveTo clamps right and top",
             {Choose{kCards}, Put{S, 100, 50}, MoveTo{S, {580, -3}}},
             {{500, 0}, kStartD},
             {500, 0},
             kStartD},
        Case{"a preview larger than the screen ends with a negative place (the right/bottom clamps win)",
             {Choose{kSmall}, MoveTo{S, {3, 3}}},
             {{-65, -75}, kStartD},
             {-65, -75},
             kStartD},
        Case{"drags far beyond the int range stay defined",
             {Choose{kCards}, Put{S, 100, 50}, Press{L, -2147483647, -2147483647}, Move{2147483647, 2147483647}},
             {{500, 750}, kStartD},
             {500, 750},
             kStartD}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name;
        // GoogleTest accepts letters, digits and underscores in parameter names, so "past a
        // corner" becomes past_a_corner. Case names must still differ after this replacement. The
        // cast is needed because isalnum is undefined for negative char values.
        for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(LogoSession, StartState) {
    LogoSession session;
    EXPECT_EQ(session.Device(), nullptr);
    EXPECT_FALSE(session.CurrentSlot().has_value());
    EXPECT_FALSE(session.HoldsPictures());
    for (LogoSlot slot : {S, D}) {
        EXPECT_FALSE(session.Slot(slot).HasPicture());
        EXPECT_EQ(session.Slot(slot).HeldSource(), nullptr);
        EXPECT_EQ(session.Slot(slot).working.get(), nullptr);
        EXPECT_TRUE(session.Slot(slot).preview.empty());
        EXPECT_EQ(session.Slot(slot).PreviewExtent(), kEmptyPreviewExtent);
        EXPECT_EQ(session.Slot(slot).settings.brightness, 15);
        EXPECT_EQ(session.Slot(slot).settings.contrast, 15);
        EXPECT_FALSE(session.Slot(slot).settings.dither);
    }
    EXPECT_TRUE(session.Jobs().empty());
    EXPECT_FALSE(session.PutPicture(S, Picture(4, 4)));  // no model yet
    EXPECT_FALSE(session.Slot(S).HasPicture());
}

// The model can change at any time: each picture is fitted to the new screen
// from its source, as opening it there would, and the settings stay.
TEST(LogoSession, AnotherModelFitsEachPictureAgain) {
    LogoSession session;
    session.ChooseModel(kCards);
    session.SelectSlot(D);
    session.ChooseModel(kPackage);
    EXPECT_EQ(session.CurrentSlot(), S);
    EXPECT_EQ(session.Device()->width, 300);
    EXPECT_TRUE(session.PutPicture(S, Picture(900, 500)));
    EXPECT_TRUE(session.HoldsPictures());
    const RenderSettings settings{4, 20, true};
    session.SetSettings(S, settings);
    const FitOptions whole{ScaleMethod::smooth, FitMode::whole};
    session.SetFit(S, whole);
    session.Rotate(S, 1);
    session.MoveTo(S, {0, 0});
    const std::uint64_t before = session.Revision();

    session.ChooseModel(kCards);
    EXPECT_EQ(session.Device()->width, 600);
    EXPECT_GT(session.Revision(), before);
    const Bitmap expected = FitPicture(Upright(Picture(900, 500), TurnedClockwise({}, 1)), kCards, whole);
    ASSERT_NE(session.Slot(S).working.get(), nullptr);
    EXPECT_EQ(*session.Slot(S).working.get(), expected);
    EXPECT_EQ(session.Slot(S).place, CenteredPlacement(expected.width(), expected.height(), kCards));
    EXPECT_EQ(session.Slot(S).settings, settings);
    EXPECT_EQ(session.Slot(S).fit, whole);
    EXPECT_EQ(session.Slot(S).quarterTurns, 1);
    Bitmap preview;
    RenderLogo(settings, &expected, preview, {}, kCards);
    EXPECT_EQ(session.Slot(S).preview, preview);
    // And back: the very bytes of a picture opened there.
    session.SetFit(S, FitOptions{});
    session.Rotate(S, -1);
    session.ChooseModel(kPackage);
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(Picture(900, 500), kPackage));
    EXPECT_EQ(session.Slot(S).place, CenteredPlacement(300, 166, kPackage));
}

// Going to a one-logo model gives up the shutdown picture; nothing else does.
TEST(LogoSession, OneLogoModelGivesUpTheShutdownPicture) {
    LogoSession session;
    session.ChooseModel(kCards);
    EXPECT_TRUE(session.SlotsLostTo(kPackage).empty());  // no pictures yet
    session.PutPicture(S, Picture(100, 50));
    EXPECT_TRUE(session.SlotsLostTo(kPackage).empty());
    session.PutPicture(D, Picture(60, 40));
    const RenderSettings settings{3, 27, true};
    session.SetSettings(D, settings);
    EXPECT_EQ(session.SlotsLostTo(kPackage), std::vector<LogoSlot>{D});
    EXPECT_TRUE(session.SlotsLostTo(kSmall).empty());

    session.ChooseModel(kPackage);
    EXPECT_TRUE(session.Slot(S).HasPicture());
    EXPECT_FALSE(session.Slot(D).HasPicture());
    EXPECT_EQ(session.Slot(D).HeldSource(), nullptr);
    EXPECT_TRUE(session.Slot(D).preview.empty());
    EXPECT_EQ(session.Slot(D).PreviewExtent(), kEmptyPreviewExtent);
    EXPECT_EQ(session.Slot(D).place, kShutdownStartPlace);
    EXPECT_EQ(session.Slot(D).settings, settings);
    EXPECT_EQ(session.Jobs().size(), 1u);
    EXPECT_TRUE(session.SlotsLostTo(kCards).empty());
    // Back on two logos the shutdown slot is empty.
    session.ChooseModel(kCards);
    EXPECT_FALSE(session.Slot(D).HasPicture());
    EXPECT_TRUE(session.Slot(S).HasPicture());
    const std::vector<LogoJob> jobs = session.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].source, nullptr);
}

TEST(LogoSession, ClearModelIsTheStartAgain) {
    LogoSession session;
    session.ChooseModel(kCards);
    session.PutPicture(S, Picture(100, 50));
    session.SelectSlot(D);
    PreviewDrag drag;
    drag.Press(session, L, 0, 0);
    drag.Move(session, -500, -500);
    const RenderSettings settings{1, 2, true};
    session.SetSettings(D, settings);
    const std::uint64_t before = session.Revision();
    session.ClearModel();
    EXPECT_GT(session.Revision(), before);
    EXPECT_EQ(session.Device(), nullptr);
    EXPECT_FALSE(session.CurrentSlot().has_value());
    EXPECT_FALSE(session.HoldsPictures());
    EXPECT_EQ(session.Slot(S).place, kStartupStartPlace);
    EXPECT_EQ(session.Slot(D).place, kShutdownStartPlace);
    EXPECT_TRUE(session.Slot(S).preview.empty());
    EXPECT_EQ(session.Slot(D).settings, settings);
    EXPECT_TRUE(session.Jobs().empty());
    EXPECT_FALSE(session.PutPicture(S, Picture(4, 4)));
}

TEST(LogoSession, KeepsTheSourceAndFitsIt) {
    LogoSession session;
    session.ChooseModel(kPackage);
    const Bitmap picture = Picture(900, 1500);
    session.PutPicture(S, picture);
    ASSERT_NE(session.Slot(S).HeldSource(), nullptr);
    EXPECT_EQ(*session.Slot(S).HeldSource(), picture);
    ASSERT_NE(session.Slot(S).working.get(), nullptr);
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kPackage));
    EXPECT_EQ(session.Slot(S).PreviewExtent(), (Extent{300, 400}));
    EXPECT_EQ(session.Slot(S).place, (Placement{0, 0}));
}

// A landscape photo on a portrait reader: each turn re-fits from the source,
// centred again, with the slot's settings; the other slot stays as it is.
TEST(LogoSession, RotateRefitsFromTheSourceCentredWithTheSettings) {
    LogoSession session;
    session.ChooseModel(kCards);
    EXPECT_FALSE(session.Rotate(LogoSlot::startup, 1));
    const Bitmap photo = Picture(1200, 500);
    const Bitmap other = Picture(30, 20);
    session.PutPicture(LogoSlot::startup, photo);
    session.PutPicture(LogoSlot::shutdown, other);
    const RenderSettings settings{4, 20, true};
    session.SetSettings(LogoSlot::startup, settings);
    session.MoveTo(LogoSlot::startup, Placement{0, 0});
    const Bitmap otherWorking = *session.Slot(LogoSlot::shutdown).working.get();
    const struct {
        int turn;
        int expected;  // quarter turns clockwise afterwards
    } steps[] = {{1, 1}, {1, 2}, {-1, 1}, {-1, 0}, {-1, 3}, {2, 1}, {3, 0}, {9, 1}};
    for (const auto& step : steps) {
        const std::uint64_t revision = session.Revision();
        ASSERT_TRUE(session.Rotate(LogoSlot::startup, step.turn));
        EXPECT_EQ(session.Slot(LogoSlot::startup).quarterTurns, step.expected);
        EXPECT_GT(session.Revision(), revision);
        const Bitmap expected = FitPicture(Upright(photo, TurnedClockwise(Orientation{}, step.expected)), kCards);
        ASSERT_NE(session.Slot(LogoSlot::startup).working.get(), nullptr);
        EXPECT_EQ(*session.Slot(LogoSlot::startup).working.get(), expected);
        EXPECT_EQ(session.Slot(LogoSlot::startup).place,
                  CenteredPlacement(expected.width(), expected.height(), kCards));
        EXPECT_EQ(session.Slot(LogoSlot::startup).settings.brightness, settings.brightness);
        EXPECT_EQ(session.Slot(LogoSlot::startup).settings.contrast, settings.contrast);
        EXPECT_EQ(session.Slot(LogoSlot::startup).settings.dither, settings.dither);
        EXPECT_EQ(*session.Slot(LogoSlot::startup).HeldSource(), photo);
        EXPECT_EQ(*session.Slot(LogoSlot::shutdown).working.get(), otherWorking);
    }
    // Turned a quarter, the landscape photo fills the portrait screen's height.
    EXPECT_EQ(session.Slot(LogoSlot::startup).PreviewExtent(), (Extent{500, 800}));
    // A new picture starts unturned.
    session.PutPicture(LogoSlot::startup, photo);
    EXPECT_EQ(session.Slot(LogoSlot::startup).quarterTurns, 0);
    EXPECT_EQ(*session.Slot(LogoSlot::startup).working.get(), FitPicture(photo, kCards));
}

TEST(LogoSession, FlatPictureGivesAnEmptyWorkingPicture) {
    LogoSession session;
    session.ChooseModel(kPackage);
    session.PutPicture(S, Picture(700, 1));
    EXPECT_TRUE(session.Slot(S).HasPicture());
    EXPECT_TRUE(session.Slot(S).working.get()->empty());
    EXPECT_EQ(session.Slot(S).PreviewExtent(), (Extent{300, 0}));
    session.SetSettings(S, RenderSettings{3, 4, true});  // renders nothing, fails nothing
    EXPECT_TRUE(session.Slot(S).preview.empty());
}

TEST(LogoSession, PreviewIsTheRenderPassOfTheWorkingPicture) {
    LogoSession session;
    session.ChooseModel(kCards);
    session.PutPicture(S, Picture(120, 90));
    const auto expected = [&](const RenderSettings& settings) {
        Bitmap preview;
        RenderLogo(settings, session.Slot(S).working.get(), preview, {}, kCards);
        return preview;
    };
    EXPECT_EQ(session.Slot(S).preview, expected({}));
    const RenderSettings settings{22, 9, true};
    session.SetSettings(S, settings);
    EXPECT_EQ(session.Slot(S).preview, expected(settings));
    // Each slot keeps its own settings; a new picture keeps them too.
    EXPECT_EQ(session.Slot(D).settings.brightness, 15);
    session.PutPicture(S, Picture(50, 50));
    EXPECT_EQ(session.Slot(S).settings.brightness, 22);
    EXPECT_EQ(session.Slot(S).preview, expected(settings));
}

TEST(LogoSession, FitChoiceFitsTheSourceAnewPerSlot) {
    LogoSession session;
    session.ChooseModel(kCards);
    const Bitmap picture = Picture(1200, 400);
    session.PutPicture(S, picture);
    const Bitmap asOpened = *session.Slot(S).working.get();
    EXPECT_EQ(session.Slot(S).fit, FitOptions{});
    std::uint64_t last = session.Revision();

    const FitOptions whole{ScaleMethod::smooth, FitMode::whole};
    session.SetFit(S, whole);
    EXPECT_NE(session.Revision(), last);
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kCards, whole));
    EXPECT_EQ(session.Slot(S).PreviewExtent(), (Extent{600, 200}));
    EXPECT_EQ(session.Slot(S).place, (Placement{0, 300}));
    Bitmap expected;
    RenderLogo(session.Slot(S).settings, session.Slot(S).working.get(), expected, {}, kCards);
    EXPECT_EQ(session.Slot(S).preview, expected);
    last = session.Revision();
    session.SetFit(S, whole);
    EXPECT_EQ(session.Revision(), last);

    // A slot without a picture keeps the choice for its next one; the other
    // slot is not touched.
    const FitOptions fill{ScaleMethod::nearest, FitMode::fill};
    session.SetFit(D, fill);
    EXPECT_FALSE(session.Slot(D).HasPicture());
    session.PutPicture(D, picture);
    EXPECT_EQ(*session.Slot(D).working.get(), FitPicture(picture, kCards, fill));
    EXPECT_EQ(session.Slot(D).PreviewExtent(), (Extent{600, 800}));
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(picture, kCards, whole));

    // A turn keeps the choice.
    session.Rotate(S, 1);
    EXPECT_EQ(*session.Slot(S).working.get(), FitPicture(Upright(picture, TurnedClockwise({}, 1)), kCards, whole));
    session.Rotate(S, -1);

    // Back to the default: the very bytes of the first fit.
    session.SetFit(S, FitOptions{});
    EXPECT_EQ(*session.Slot(S).working.get(), asOpened);
}

// The width fit's cost follows the picture as it lies on the screen: its
// turn, the fit chosen and the model.
TEST(LogoSession, FitLossFollowsTheTurnTheFitAndTheModel) {
    using Kind = WidthFitLoss::Kind;
    LogoSession session;
    EXPECT_EQ(session.FitLoss(S), WidthFitLoss{});
    session.ChooseModel(kSmall);
    EXPECT_EQ(session.FitLoss(S), WidthFitLoss{});
    session.PutPicture(S, Picture(117, 253));
    EXPECT_EQ(session.FitLoss(S), WidthFitLossFor(117, 253, kSmall));
    EXPECT_EQ(session.FitLoss(S).kind, Kind::cut);
    // Across, 253 × 117 becomes 40 × 18 of 40 × 30.
    session.Rotate(S, 1);
    EXPECT_EQ(session.FitLoss(S).kind, Kind::none);
    session.Rotate(S, -1);
    session.SetFit(S, {ScaleMethod::nearest, FitMode::whole});
    EXPECT_EQ(session.FitLoss(S).kind, Kind::none);
    session.SetFit(S, {ScaleMethod::smooth, FitMode::width});
    EXPECT_EQ(session.FitLoss(S).kind, Kind::cut);
    // 117 × 253 is never enlarged: small on the 600 × 800 screen.
    session.ChooseModel(kCards);
    EXPECT_EQ(session.FitLoss(S), WidthFitLossFor(117, 253, kCards));
    EXPECT_EQ(session.FitLoss(S).kind, Kind::small);
    EXPECT_EQ(session.FitLoss(D).kind, Kind::none);
}

TEST(LogoSession, ToneIsASettingLikeTheOthers) {
    LogoSession session;
    session.ChooseModel(kCards);
    session.PutPicture(S, Picture(120, 90));
    const std::uint64_t before = session.Revision();
    RenderSettings accurate;
    accurate.tone = Tone::accurate;
    session.SetSettings(S, accurate);
    EXPECT_NE(session.Revision(), before);
    Bitmap expected;
    RenderLogo(accurate, session.Slot(S).working.get(), expected, {}, kCards);
    EXPECT_EQ(session.Slot(S).preview, expected);
}

// A 300 x 400 screen whose message area is 20 x 10 at (100, 200).
DeviceInfo MarkedModel(int bitsPerPixel) {
    DeviceInfo d = Model(OutputKind::CardFiles, 300, 400, bitsPerPixel);
    d.messageLeft = 100;
    d.messageTop = 200;
    d.messageWidth = 20;
    d.messageHeight = 10;
    return d;
}

// Black on its left half, white on its right.
Bitmap HalfBlack(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With an odd width the middle column is white, as width / 2 rounds down.
            const std::uint8_t value = x < width / 2 ? 0 : 255;
            std::uint8_t* p = b.row(y) + x * 3;
            // Three equal bytes make a grey pixel, so the order of the colour channels does not
            // matter.
            p[0] = p[1] = p[2] = value;
        }
    }
    return b;
}

struct CoverCase {
    const char* name;
    Placement place;
    bool covers;
};

TEST(LogoSession, CoversTheMessageAreaOnlyWithPixelsThatShow) {
    const CoverCase cases[] = {
        {"away from the area", {0, 0}, false},
        {"black half over the area", {90, 195}, true},
        {"white half alone over it", {80, 195}, false},
        {"last black column on the area's first", {81, 195}, true},
        {"just above the area", {95, 180}, false},
        {"touching the area's bottom edge from below", {95, 210}, false},
        {"last row over the area's last row", {95, 190}, true},
        {"touching the area's right edge", {120, 200}, false},
        {"first row on the area's last row", {95, 209}, true},
    };
    for (const int bpp : {1, 2, 3, 4, 8, 0}) {
        LogoSession session;
        session.ChooseModel(MarkedModel(bpp));
        EXPECT_FALSE(session.CoversMessageArea(S));  // no picture
        session.PutPicture(S, HalfBlack(40, 20));
        for (const CoverCase& c : cases) {
            session.MoveTo(S, c.place);
            ASSERT_EQ(session.Slot(S).place, c.place) << c.name;
            EXPECT_EQ(session.CoversMessageArea(S), c.covers) << c.name << " at " << bpp << " bits";
        }
        EXPECT_FALSE(session.CoversMessageArea(D));  // the other slot is empty
        // Brightness can make the black half white: then it leaves no mark.
        session.MoveTo(S, {90, 195});
        session.SetSettings(S, RenderSettings{30, 0, false});
        if (bpp != 0) {
            EXPECT_FALSE(session.CoversMessageArea(S)) << bpp << " bits";
        }
    }
}

// An area with a zero or negative side holds no pixels, so nothing can cover it.
TEST(LogoSession, NoMessageAreaIsNeverCovered) {
    for (const Extent area : {Extent{0, 10}, Extent{20, 0}, Extent{-5, 10}}) {
        DeviceInfo d = MarkedModel(4);
        d.messageWidth = area.width;
        d.messageHeight = area.height;
        LogoSession session;
        session.ChooseModel(d);
        // Fills the whole screen, so that a false answer can come from the empty area alone.
        session.PutPicture(S, Picture(300, 400));
        EXPECT_FALSE(session.CoversMessageArea(S));
    }
    // Catalogue numbers at the ends of the int range stay defined.
    DeviceInfo huge = MarkedModel(4);
    // The left edge lies off the screen, yet the columns reach across all of it, so the rows alone
    // decide the three answers below.
    huge.messageLeft = -100;
    huge.messageWidth = 2147483647;
    // Top plus height exceeds the int range here, so the sum needs a wider type or a check first.
    // The area starts far below the last row, 399.
    huge.messageTop = 2147483647;
    huge.messageHeight = 2147483647;
    LogoSession session;
    session.ChooseModel(huge);
    session.PutPicture(S, Picture(300, 400));
    EXPECT_FALSE(session.CoversMessageArea(S));
    // Written as a subtraction because 2147483648 does not fit an int. The area now ends at
    // -2147483648 + 2147483647 = -1, above the first row.
    huge.messageTop = -2147483647 - 1;
    session.ChooseModel(huge);
    EXPECT_FALSE(session.CoversMessageArea(S));
    // With its top at row 0 the area takes in the whole screen, so the answer turns true. Choosing
    // the model again kept the picture and fitted it anew.
    huge.messageTop = 0;
    session.ChooseModel(huge);
    EXPECT_TRUE(session.CoversMessageArea(S));
}

TEST(LogoSession, RendersIntoItsOwnBuffers) {
    LogoSession session;
    session.ChooseModel(Model(OutputKind::CardFiles, 1404, 1872));
    session.PutPicture(S, Picture(1404, 1872));
    const std::uint8_t* buffer = session.Slot(S).preview.data();
    for (int step = 0; step <= 30; ++step) {
        session.SetSettings(S, RenderSettings{step, 30 - step, step % 2 == 0});
        EXPECT_EQ(session.Slot(S).preview.data(), buffer);
    }
}

TEST(LogoSession, RevisionFollowsEveryChangeOfTheOutput) {
    LogoSession session;
    std::uint64_t last = session.Revision();
    const auto changed = [&] {
        const bool result = session.Revision() != last;
        last = session.Revision();
        return result;
    };
    session.ChooseModel(kCards);
    EXPECT_TRUE(changed());
    session.PutPicture(S, Picture(100, 50));
    EXPECT_TRUE(changed());
    session.SetSettings(S, RenderSettings{16, 15, false});
    EXPECT_TRUE(changed());
    session.SetSettings(S, RenderSettings{16, 15, false});
    EXPECT_FALSE(changed());
    PreviewDrag drag;
    drag.Press(session, L, 0, 0);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(drag.Move(session, 5, 0));
    EXPECT_TRUE(changed());
    EXPECT_FALSE(drag.Move(session, 0, 0));  // the grab point is already there
    EXPECT_FALSE(changed());
    session.SelectSlot(D);
    EXPECT_FALSE(changed());
}

TEST(LogoSession, SnapshotSharesThePicturesAndOutlivesChanges) {
    LogoSession session;
    session.ChooseModel(kPackage);
    session.PutPicture(S, Picture(30, 20));
    session.SetSettings(S, RenderSettings{10, 20, true});
    session.MoveTo(S, {5, 6});
    const SessionSnapshot snapshot = session.Snapshot();
    EXPECT_EQ(snapshot.revision, session.Revision());
    EXPECT_EQ(snapshot.outputs[0].working.get(), session.Slot(S).working.get());
    session.PutPicture(S, Picture(10, 10));
    session.SetSettings(S, RenderSettings{});
    const std::vector<LogoJob> jobs = snapshot.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].place, (Placement{5, 6}));
    EXPECT_EQ(jobs[0].settings.brightness, 10);
    ASSERT_NE(jobs[0].source, nullptr);
    EXPECT_EQ(jobs[0].source->width(), 30);
    EXPECT_NE(snapshot.revision, session.Revision());
}

// A source that says what it was asked for and can be made to fail, as a
// file that was removed or changed after it was opened.
class RecordingSource final : public PictureSource {
public:
    struct Ask {
        int width;
        FitOptions options;
        int quarterTurns;
    };
    explicit RecordingSource(Bitmap picture) : held_(std::move(picture)) {}
    FittedPicture Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const override {
        asks.push_back({device.width, options, quarterTurns});
        if (failing) return {Bitmap(), "gone"};
        return held_.Fit(device, options, quarterTurns);
    }
    mutable std::vector<Ask> asks;
    bool failing = false;

private:
    HeldPicture held_;
};

// Every fit comes from the source with the slot's turn and fit choice: the
// session keeps no picture of its own for it, only the fitted one.
TEST(LogoSessionSource, EveryFitAsksTheSource) {
    LogoSession session;
    session.ChooseModel(kCards);
    const auto source = std::make_shared<RecordingSource>(Picture(1200, 900));
    EXPECT_EQ(session.PutPicture(S, source, 1), std::nullopt);
    EXPECT_EQ(session.Slot(S).quarterTurns, 1);
    EXPECT_EQ(session.Slot(S).HeldSource(), nullptr);
    EXPECT_EQ(session.Slot(S).source.get(), source.get());
    EXPECT_TRUE(*session.Slot(S).working.get() ==
                FitPicture(Picture(1200, 900), kCards, TurnedClockwise(Orientation{}, 1)));
    ASSERT_TRUE(session.Rotate(S, 1));
    const FitOptions smooth{ScaleMethod::smooth, FitMode::whole};
    session.SetFit(S, smooth);
    session.ChooseModel(kSmall);
    ASSERT_EQ(source->asks.size(), 4u);
    EXPECT_EQ(source->asks[0].quarterTurns, 1);
    EXPECT_EQ(source->asks[1].quarterTurns, 2);
    EXPECT_EQ(source->asks[2].options, smooth);
    EXPECT_EQ(source->asks[3].width, kSmall.width);
    EXPECT_EQ(source->asks[3].quarterTurns, 2);
    EXPECT_EQ(source->asks[3].options, smooth);
    EXPECT_EQ(session.TakeFitFailure(), std::nullopt);
}

// A source that fails: opening keeps what the slot had, a turn or a fit
// change changes nothing, a model change gives the picture up; each leaves
// its reason once.
TEST(LogoSessionSource, AFailingSourceChangesNothingOrGivesThePictureUp) {
    LogoSession session;
    session.ChooseModel(kCards);
    ASSERT_TRUE(session.PutPicture(S, Picture(300, 200)));
    const Bitmap before = *session.Slot(S).working.get();
    auto source = std::make_shared<RecordingSource>(Picture(1200, 900));
    source->failing = true;
    EXPECT_EQ(session.PutPicture(S, source), std::optional<std::string>("gone"));
    EXPECT_TRUE(*session.Slot(S).working.get() == before);
    EXPECT_NE(session.Slot(S).HeldSource(), nullptr);

    source->failing = false;
    ASSERT_EQ(session.PutPicture(S, source), std::nullopt);
    const Bitmap fitted = *session.Slot(S).working.get();
    const std::uint64_t revision = session.Revision();
    source->failing = true;
    EXPECT_FALSE(session.Rotate(S, 1));
    EXPECT_EQ(session.Slot(S).quarterTurns, 0);
    EXPECT_EQ(session.TakeFitFailure(), std::optional<std::string>("gone"));
    EXPECT_EQ(session.TakeFitFailure(), std::nullopt);
    session.SetFit(S, FitOptions{ScaleMethod::smooth, FitMode::width});
    EXPECT_EQ(session.Slot(S).fit, FitOptions{});
    EXPECT_TRUE(*session.Slot(S).working.get() == fitted);
    EXPECT_EQ(session.Revision(), revision);
    EXPECT_EQ(session.TakeFitFailure(), std::optional<std::string>("gone"));

    session.ChooseModel(kSmall);
    EXPECT_FALSE(session.Slot(S).HasPicture());
    EXPECT_EQ(session.Slot(S).place, kStartupStartPlace);
    EXPECT_EQ(session.TakeFitFailure(), std::optional<std::string>("gone"));
}

// Without previews (the command line) the slots still fit and place their
// pictures, and the jobs are the same.
TEST(LogoSessionSource, SkippedPreviewsLeaveTheJobsAsTheyAre) {
    LogoSession shown;
    LogoSession unshown(Previews::skipped);
    for (LogoSession* session : {&shown, &unshown}) {
        session->ChooseModel(kCards);
        session->SetSettings(S, RenderSettings{20, 10, true, Tone::accurate});
        ASSERT_TRUE(session->PutPicture(S, Picture(900, 500)));
        session->MoveTo(S, {7, 9});
    }
    EXPECT_FALSE(shown.Slot(S).preview.empty());
    EXPECT_TRUE(unshown.Slot(S).preview.empty());
    const std::vector<LogoJob> a = shown.Jobs();
    const std::vector<LogoJob> b = unshown.Jobs();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(*a[0].source == *b[0].source);
    EXPECT_EQ(a[0].place, b[0].place);
    EXPECT_EQ(a[0].settings, b[0].settings);
}

}  // namespace
}  // namespace tavolet
