// The text layer through the editor: placing by anchor, moving, limits.

#include "EditorFixtures.h"
#include "FakeTextRasterizer.h"
#include "imaging/Framebuffer.h"
#include "imaging/LogoJob.h"
#include "session/LogoEditor.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::FakeTextRasterizer;
using testsupport::Model;

constexpr LogoSlot S = LogoSlot::startup;

DeviceInfo WithMessageArea(DeviceInfo d, int left, int top, int width, int height) {
    d.messageLeft = left;
    d.messageTop = top;
    d.messageWidth = width;
    d.messageHeight = height;
    return d;
}

// 600 × 800 with a 600 × 40 strip at the bottom; 1404 × 1872 without one.
const DeviceInfo kCards = WithMessageArea(Model(OutputKind::CardFiles, 600, 800, 4, "Cards"), 0, 760, 600, 40);
const DeviceInfo kBig = Model(OutputKind::CardFiles, 1404, 1872, 1, "Big");
constexpr std::size_t kCardsItem = 1;
constexpr std::size_t kBigItem = 2;

class Yes : public EditorQuestions {
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

struct TextEditor {
    FakeTextRasterizer fonts;
    LogoEditor editor{{kCards, kBig}};
    TextEditor() {
        editor.SetTextRasterizer(&fonts);
        Yes yes;
        editor.ChooseModel(kCardsItem, yes);
    }
    void Choose(std::size_t item) {
        Yes yes;
        ASSERT_TRUE(editor.ChooseModel(item, yes));
    }
    const LogoSession& session() const { return editor.Session(); }
};

// "Иван" at 20 px: 4 cells of 10 px, one line of 20, padding 5 each side.
TextSettings Ivan(TextAnchor anchor = TextAnchor::standard) {
    TextSettings t;
    t.text = "Иван";
    t.size = 20;
    t.anchor = anchor;
    return t;
}
constexpr int kIvanWidth = 50;
constexpr int kIvanHeight = 30;

TEST(TextLayer, PlacedByItsAnchor) {
    const struct {
        TextAnchor anchor;
        std::size_t model;
        Placement place;
    } cases[] = {
        {TextAnchor::standard, kCardsItem, {(600 - kIvanWidth) / 2, 760 - kIvanHeight - kTextMargin}},
        {TextAnchor::top, kCardsItem, {275, kTextMargin}},
        {TextAnchor::middle, kCardsItem, {275, (800 - kIvanHeight) / 2}},
        {TextAnchor::bottom, kCardsItem, {275, 800 - kIvanHeight - kTextMargin}},
        // Without a message area, just above the bottom.
        {TextAnchor::standard, kBigItem, {(1404 - kIvanWidth) / 2, 1872 - kIvanHeight - kTextMargin}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextEditor t;
        if (c.model != kCardsItem) t.Choose(c.model);
        const TextOutcome outcome = t.editor.SetText(Ivan(c.anchor));
        EXPECT_EQ(outcome.problem, nullptr);
        ASSERT_NE(t.session().Slot(S).stamp.get(), nullptr);
        EXPECT_EQ(t.session().Slot(S).stamp.get()->width, kIvanWidth);
        EXPECT_EQ(t.session().Slot(S).stamp.get()->height, kIvanHeight);
        EXPECT_EQ(t.session().Slot(S).textPlace, c.place);
        // At the bottom it lies over the message area, which says so.
        EXPECT_EQ(t.session().CoversMessageArea(S), c.anchor == TextAnchor::bottom);
    }
}

TEST(TextLayer, KeptWhenTheModelChangesAndPlacedAgainByItsAnchor) {
    TextEditor t;
    t.editor.SetText(Ivan(TextAnchor::bottom));
    t.Choose(kBigItem);
    EXPECT_EQ(t.editor.View().text[0], Ivan(TextAnchor::bottom));
    EXPECT_EQ(t.session().Slot(S).textPlace, (Placement{677, 1872 - kIvanHeight - kTextMargin}));
    // An explicit place stays, within the new screen's clamps.
    EXPECT_TRUE(t.editor.MoveTextBy(2000, 0));
    EXPECT_EQ(t.session().Slot(S).textPlace, (Placement{1404 - kIvanWidth, 1834}));
    t.Choose(kCardsItem);
    EXPECT_EQ(t.session().Slot(S).textPlace, (Placement{600 - kIvanWidth, 800 - kIvanHeight}));
    EXPECT_EQ(t.session().Slot(S).text.anchor, TextAnchor::free);
}

TEST(TextLayer, AltArrowsMoveItWithinTheClamps) {
    TextEditor t;
    EXPECT_FALSE(t.editor.MoveTextBy(1, 1));  // no text yet
    t.editor.SetText(Ivan(TextAnchor::top));  // at (275, 8)
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int dx, dy;
        bool moves;
        Placement after;
    } steps[] = {
        {10, -5, true, {285, 3}}, {0, -10, true, {285, 0}},       {0, -1, false, {285, 0}},
        {kMin, 0, true, {0, 0}},  {5000, 5000, true, {550, 770}},
    };
    for (const auto& s : steps) {
        const std::uint64_t before = t.editor.View().revision;
        EXPECT_EQ(t.editor.MoveTextBy(s.dx, s.dy), s.moves);
        EXPECT_EQ(t.session().Slot(S).textPlace, s.after);
        EXPECT_EQ(t.editor.View().revision != before, s.moves);
    }
    // The picture stays where it was.
    EXPECT_EQ(t.session().Slot(S).place, kStartupStartPlace);
}

TEST(TextLayer, DraggingTheTextMovesTheTextNotThePicture) {
    TextEditor t;
    t.editor.PutPicture(testsupport::RampPicture(600, 300));  // at (0, 250)
    t.editor.SetText(Ivan(TextAnchor::top));                  // at (275, 8)
    const Placement picture = t.session().Slot(S).place;
    // Press on the text: (280, 10) on the screen, relative to the picture.
    t.editor.DragPress(DragButton::left, 280 - picture.left, 10 - picture.top);
    EXPECT_TRUE(t.editor.DragMove(300 - picture.left, 100 - picture.top));
    EXPECT_EQ(t.session().Slot(S).textPlace, (Placement{295, 98}));
    EXPECT_EQ(t.session().Slot(S).place, picture);
    // Clamped like the picture.
    EXPECT_TRUE(t.editor.DragMove(-5000, 5000));
    EXPECT_EQ(t.session().Slot(S).textPlace, (Placement{0, 800 - kIvanHeight}));
    t.editor.DragRelease();
    // A press beside the text takes the picture.
    t.editor.DragPress(DragButton::left, 300, 100);
    EXPECT_TRUE(t.editor.DragMove(300, 90));
    EXPECT_EQ(t.session().Slot(S).place, (Placement{picture.left, picture.top - 10}));
    t.editor.DragRelease();
}

TEST(TextLayer, CoveringTheMessageAreaIsTold) {
    TextEditor t;
    t.editor.SetText(Ivan());
    EXPECT_FALSE(t.session().CoversMessageArea(S));
    EXPECT_TRUE(t.editor.MoveTextBy(0, 30));
    EXPECT_TRUE(t.session().CoversMessageArea(S));
}

TEST(TextLayer, WhatCannotBeDrawnIsRefused) {
    TextEditor t;
    TextSettings wide = Ivan();
    wide.text = std::string(200, 'W');  // 2000 px on a 600 px screen
    EXPECT_STREQ(t.editor.SetText(wide).problem, kTextTextTooLarge);
    EXPECT_EQ(t.session().Slot(S).stamp.get(), nullptr);
    EXPECT_STREQ(t.editor.View().textProblem, kTextTextTooLarge);
    EXPECT_STREQ(t.editor.CreateRefusal(), kTextTextTooLarge);
    // Nothing is made without the text either.
    const CardPlan refused = t.editor.CreatePlan();
    EXPECT_FALSE(refused.TouchesCard());
    EXPECT_TRUE(refused.files.empty());
    EXPECT_EQ(refused.Refusal(), std::string(kTextTextTooLarge));
    TextSettings tall = Ivan();
    tall.size = 400;
    tall.text = "1\n2";
    EXPECT_STREQ(t.editor.SetText(tall).problem, kTextTextTooLarge);
    TextSettings invalid = Ivan();
    invalid.text = "\xC3\x28";
    EXPECT_STREQ(t.editor.SetText(invalid).problem, kTextTextInvalid);
    TextSettings tiny = Ivan();
    tiny.size = 2;
    EXPECT_STREQ(t.editor.SetText(tiny).problem, kTextTextSize);
    // An empty text is no layer and no problem.
    EXPECT_EQ(t.editor.SetText(TextSettings{}).problem, nullptr);
    EXPECT_EQ(t.session().Slot(S).stamp.get(), nullptr);
    EXPECT_EQ(t.editor.CreateRefusal(), nullptr);
    EXPECT_FALSE(t.editor.View().canCreate);
}

TEST(TextLayer, AMissingFamilyIsToldAndTheTextStillDrawn) {
    TextEditor t;
    TextSettings settings = Ivan();
    settings.family = "No Such Font";
    const TextOutcome outcome = t.editor.SetText(settings);
    EXPECT_TRUE(outcome.familyMissing);
    EXPECT_EQ(outcome.problem, nullptr);
    EXPECT_NE(t.session().Slot(S).stamp.get(), nullptr);
    EXPECT_TRUE(t.editor.View().textFamilyMissing);
}

TEST(TextLayer, EachKeystrokeRedrawsThePreviewAndTheWrittenFrameHoldsIt) {
    TextEditor t;
    std::uint64_t shown = t.editor.View().textRevisions[0];
    TextSettings typed = Ivan(TextAnchor::top);
    typed.text.clear();
    for (const char* text : {"И", "Ив", "Ива", "Иван"}) {
        typed.text = text;
        t.editor.SetText(typed);
        const EditorView view = t.editor.View();
        EXPECT_NE(view.textRevisions[0], shown);
        EXPECT_TRUE(view.hasText[0]);
        EXPECT_TRUE(view.canCreate);  // a text alone makes a logo
        shown = view.textRevisions[0];
    }
    EXPECT_EQ(t.session().Slot(S).textPreview.width(), kIvanWidth);
    // The glyph cores are black in the preview and in the frame written.
    const Placement at = t.session().Slot(S).textPlace;
    EXPECT_EQ(t.session().Slot(S).textPreview.row(10)[3 * 10], 0);
    const std::vector<LogoJob> jobs = t.session().Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    ASSERT_NE(jobs[0].text, nullptr);
    EXPECT_EQ(jobs[1].text, nullptr);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(kCards)), 0xFF);
    RenderJob(jobs[0], kCards, frame);
    const auto pixel = [&](int x, int y) {
        return *UnpackPixel(frame, static_cast<std::uint64_t>(y) * 600 + static_cast<std::uint64_t>(x), 4);
    };
    EXPECT_EQ(pixel(at.left + 10, at.top + 10), 0);
    EXPECT_EQ(pixel(at.left + 2, at.top + 2), 15);  // the padding, no plate
    // The shutdown slot's own text goes into its own job.
    t.editor.SelectSlot(LogoSlot::shutdown);
    t.editor.SetText(Ivan());
    ASSERT_NE(t.session().Jobs()[1].text, nullptr);
    EXPECT_EQ(t.session().Jobs()[1].textPlace, t.session().Slot(LogoSlot::shutdown).textPlace);
    t.editor.SelectSlot(S);
    typed.plate = TextPlate::black;
    typed.ink = TextInk::white;
    t.editor.SetText(typed);
    std::fill(frame.begin(), frame.end(), 0xFF);
    RenderJob(t.session().Jobs()[0], kCards, frame);
    EXPECT_EQ(pixel(at.left + 10, at.top + 10), 15);
    EXPECT_EQ(pixel(at.left + 2, at.top + 2), 0);
}

}  // namespace
}  // namespace tavolet
