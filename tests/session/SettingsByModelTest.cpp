// The slot settings remembered per model: kept as text between runs, a
// model chosen again starting from its own, and the reset to the defaults.

#include "session/SettingsByModel.h"

#include "EditorFixtures.h"
#include "catalogue/Catalogue.h"
#include "imaging/Fit.h"
#include "imaging/Render.h"
#include "imaging/TestPattern.h"
#include "session/LogoEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

constexpr LogoSlot S = LogoSlot::startup;
constexpr LogoSlot D = LogoSlot::shutdown;

using testsupport::Model;

const DeviceInfo kCards = Model(OutputKind::CardFiles, 600, 800, 4, "Cards 6");
// Named in Windows-1251 with a per cent sign and blanks: the text stays plain ASCII.
const DeviceInfo kOther = Model(OutputKind::CardFiles, 480, 640, 4, "\xCA\xED\xE8\xE3\xE0 100% 8");
constexpr std::size_t kCardsItem = 1;
constexpr std::size_t kOtherItem = 2;

struct Yes final : EditorQuestions {
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

LogoEditor Editor() { return LogoEditor({kCards, kOther}); }

void Choose(LogoEditor& editor, std::size_t item) {
    Yes yes;
    ASSERT_TRUE(editor.ChooseModel(item, yes)) << item;
}

void PutPicture(LogoEditor& editor, LogoSlot slot) {
    editor.SelectSlot(slot);
    ASSERT_TRUE(editor.PutPicture(testsupport::RampPicture(120, 90)));
}

// Every row away from its default, each slot differently.
SlotSettings Changed(int seed) {
    SlotSettings settings;
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        const double steps = std::round((row.max - row.min) / row.step);
        const double value = row.min + std::fmod(seed + 1 + std::floor(steps / 2), steps + 1) * row.step;
        row.reach.put(settings, ValidValue(row, value == row.byDefault ? row.max : value).value());
    }
    return settings;
}

TEST(SettingsByModel, TextGivesBackEveryModelsSlots) {
    SettingsByModel kept;
    const std::string cards = CatalogueLineOf(kCards);
    const std::string other = CatalogueLineOf(kOther);
    kept.Put(cards, {Changed(1), Changed(2)});
    kept.Put(other, {Changed(3), SlotSettings{}});
    const std::string text = kept.Text();
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= ' ' && c < 0x7F) || c == '\t' || c == '\n';
    })) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // The most recent first.
    EXPECT_EQ(text.rfind("Cards", 0), std::string::npos);
    const SettingsByModel read = SettingsByModel::FromText(text);
    ASSERT_EQ(read.Size(), 2u);
    ASSERT_NE(read.Find(cards), nullptr);
    ASSERT_NE(read.Find(other), nullptr);
    EXPECT_EQ(*read.Find(cards), (SettingsByModel::Slots{Changed(1), Changed(2)}));
    EXPECT_EQ(*read.Find(other), (SettingsByModel::Slots{Changed(3), SlotSettings{}}));
    EXPECT_EQ(read.Text(), text);
    // Each row apart from its default in the first slot, so all were written and read.
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        EXPECT_NE(row.reach.get(read.Find(cards)->at(0)), row.byDefault) << row.id;
    }
}

TEST(SettingsByModel, WhatItCannotReadPassesUnread) {
    const std::string good = "Good%20one:1:2\tbrightness=20 gamma=2.5\tsharpen=100";
    const SettingsByModel read = SettingsByModel::FromText(
        good +
        "\n"
        "no tabs at all\n"
        "Blanks not written as %20\tbrightness=20\tbrightness=20\n"
        "Bad%2escape\tbrightness=20\tbrightness=20\n"
        "Cut short%4\tbrightness=20\tbrightness=20\n"
        "One slot only\tbrightness=20\n"
        "\tbrightness=20\tbrightness=20\n"
        "Good%20one:1:2\tbrightness=3\tbrightness=3\n"
        "Rows%20it%20does%20not%20know\tbogus=1 brightness=99 contrast=7 gamma=9 fit=sideways invert=true\t\n");
    ASSERT_EQ(read.Size(), 2u);
    const SettingsByModel::Slots* first = read.Find("Good one:1:2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at(0).render.brightness, 20);
    EXPECT_EQ(first->at(0).render.toneTools.gamma, 2.5);
    EXPECT_EQ(first->at(1).render.toneTools.sharpen, 100);
    EXPECT_EQ(first->at(1).render.brightness, RenderSettings{}.brightness);
    const SettingsByModel::Slots* unknown = read.Find("Rows it does not know");
    ASSERT_NE(unknown, nullptr);
    SlotSettings expected;
    expected.render.contrast = 7;
    expected.render.toneTools.invert = true;
    EXPECT_EQ(unknown->at(0), expected);
    EXPECT_EQ(unknown->at(1), SlotSettings{});
    EXPECT_EQ(SettingsByModel::FromText("").Size(), 0u);
}

TEST(SettingsByModel, KeepsTheMostRecentModels) {
    SettingsByModel kept;
    for (std::size_t i = 0; i < SettingsByModel::kMaxModels + 10; ++i) {
        kept.Put("model " + std::to_string(i), {Changed(static_cast<int>(i % 5)), SlotSettings{}});
    }
    EXPECT_EQ(kept.Size(), SettingsByModel::kMaxModels);
    EXPECT_EQ(kept.Find("model 9"), nullptr);
    EXPECT_NE(kept.Find("model 10"), nullptr);
    // Used again, a model is the most recent once more.
    kept.Put("model 10", {SlotSettings{}, SlotSettings{}});
    kept.Put("one more", {SlotSettings{}, SlotSettings{}});
    EXPECT_NE(kept.Find("model 10"), nullptr);
    EXPECT_EQ(kept.Find("model 11"), nullptr);
    EXPECT_EQ(SettingsByModel::FromText(kept.Text()).Text(), kept.Text());
}

// The slots of a model chosen again start from what they had with it; a
// model never used keeps what the slots have.
TEST(SettingsByModelEditor, AModelChosenAgainStartsFromItsOwn) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    PutPicture(editor, S);
    editor.Set("brightness", 20);
    editor.Set("gamma", 2.0);
    editor.Set("fit", "whole");
    editor.SelectSlot(D);
    editor.Set("scale", "smooth");
    const SlotSettings cardsStartup = editor.View().settings[0];
    const SlotSettings cardsShutdown = editor.View().settings[1];

    Choose(editor, kOtherItem);
    EXPECT_EQ(editor.View().settings[0], cardsStartup);  // never used: carried over
    editor.SelectSlot(S);
    editor.Set("brightness", 5);
    editor.Set("fit", "fill");
    editor.Set("invert", true);
    const SlotSettings otherStartup = editor.View().settings[0];

    Choose(editor, kCardsItem);
    EXPECT_EQ(editor.View().settings[0], cardsStartup);
    EXPECT_EQ(editor.View().settings[1], cardsShutdown);
    // The picture fitted and rendered by them, as if they had been set.
    const SlotState& slot = editor.Session().Slot(S);
    EXPECT_EQ(*slot.working,
              FitPicture(testsupport::RampPicture(120, 90), kCards, {ScaleMethod::nearest, FitMode::whole}));
    Bitmap preview;
    RenderLogo(slot.settings, slot.working.get(), preview, slot.place, kCards);
    EXPECT_EQ(slot.preview, preview);

    // After a restart, from the text the front end kept.
    const std::string text = editor.RememberedSettings();
    LogoEditor again = Editor();
    again.RestoreRememberedSettings(text);
    again.RestoreModel(CatalogueLineOf(kOther));
    EXPECT_EQ(again.View().settings[0], otherStartup);
    Choose(again, kCardsItem);
    EXPECT_EQ(again.View().settings[0], cardsStartup);
    EXPECT_EQ(again.View().settings[1], cardsShutdown);
    // Text it cannot read leaves the slots as they are.
    LogoEditor fresh = Editor();
    fresh.RestoreRememberedSettings("nothing of the sort");
    Choose(fresh, kCardsItem);
    EXPECT_EQ(fresh.View().settings[0], SlotSettings{});
}

// What the editor keeps for the startup slot of `model`; none when nothing.
std::optional<SlotSettings> KeptStartup(const LogoEditor& editor, const DeviceInfo& model) {
    const SettingsByModel kept = SettingsByModel::FromText(editor.RememberedSettings());
    const SettingsByModel::Slots* slots = kept.Find(CatalogueLineOf(model));
    return slots != nullptr ? std::optional<SlotSettings>(slots->at(0)) : std::nullopt;
}

// A model only passed over (the arrow keys on the list) keeps nothing: the
// settings it was shown with were another model's.
TEST(SettingsByModelEditor, AModelPassedOverIsNotRemembered) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    PutPicture(editor, S);
    editor.Set("sharpen", 120.0);
    Choose(editor, kOtherItem);
    Choose(editor, kCardsItem);
    EXPECT_EQ(KeptStartup(editor, kOther), std::nullopt);
    ASSERT_NE(KeptStartup(editor, kCards), std::nullopt);
    EXPECT_EQ(KeptStartup(editor, kCards)->render.toneTools.sharpen, 120);
    // Once changed there, it is.
    Choose(editor, kOtherItem);
    editor.SelectSlot(S);
    editor.Set("sharpen", 30.0);
    Choose(editor, kCardsItem);
    EXPECT_EQ(editor.View().settings[0].render.toneTools.sharpen, 120);
    Choose(editor, kOtherItem);
    EXPECT_EQ(editor.View().settings[0].render.toneTools.sharpen, 30);
}

// A screen in levels keeps settings of its own, which are not the user's:
// the slot is remembered with what it had before, and the tone tools pass
// over it.
TEST(SettingsByModelEditor, AScreenInLevelsIsNotRemembered) {
    LogoEditor editor = Editor();
    Choose(editor, kCardsItem);
    PutPicture(editor, S);
    editor.Set("brightness", 22);
    Choose(editor, kOtherItem);
    Choose(editor, kCardsItem);
    ASSERT_TRUE(editor.PutTestPattern());
    EXPECT_EQ(editor.Session().Slot(S).settings, kLevelSettings);
    ASSERT_NE(KeptStartup(editor, kCards), std::nullopt);
    EXPECT_EQ(KeptStartup(editor, kCards)->render.brightness, 22);

    const EditorView view = editor.View();
    EXPECT_TRUE(view.settings[0].levels);
    EXPECT_FALSE(view.Changeable(SlotSetting("sharpen"), S));
    EXPECT_TRUE(view.Changeable(SlotSetting("brightness"), S));
    // Kept for a picture after it, but the screen stays exact.
    editor.Set("gamma", 3.0);
    editor.Set("invert", true);
    const SlotState& slot = editor.Session().Slot(S);
    EXPECT_EQ(slot.settings.toneTools.gamma, 3.0);
    EXPECT_EQ(slot.preview, *slot.working);
    EXPECT_TRUE(editor.Session().Jobs()[0].settings.toneTools.Neutral());
}

TEST(SettingsByModelEditor, ResetReturnsTheCurrentSlotToTheDefaults) {
    LogoEditor editor = Editor();
    editor.ResetSettings();  // no slot yet: nothing
    Choose(editor, kCardsItem);
    PutPicture(editor, S);
    PutPicture(editor, D);
    for (const LogoSlot slot : {S, D}) {
        editor.SelectSlot(slot);
        for (const SlotSettingInfo& row : SlotSettingsTable()) editor.Set(row.id, row.max);
    }
    const SlotSettings shutdown = editor.View().settings[1];
    ASSERT_NE(shutdown, SlotSettings{});
    editor.SelectSlot(S);
    editor.ResetSettings();
    EXPECT_EQ(editor.View().settings[0], SlotSettings{});
    EXPECT_EQ(editor.View().settings[1], shutdown);
    const SlotState& slot = editor.Session().Slot(S);
    EXPECT_EQ(*slot.working, FitPicture(testsupport::RampPicture(120, 90), kCards));
    Bitmap preview;
    RenderLogo(RenderSettings{}, slot.working.get(), preview, slot.place, kCards);
    EXPECT_EQ(slot.preview, preview);

    // A screen in levels goes back to the settings that keep it exact.
    ASSERT_TRUE(editor.PutTestPattern());
    editor.Set("brightness", 3);
    editor.ResetSettings();
    EXPECT_EQ(editor.Session().Slot(S).settings, kLevelSettings);
    EXPECT_EQ(editor.Session().Slot(S).preview, *editor.Session().Slot(S).working);
}

}  // namespace
}  // namespace tavolet
