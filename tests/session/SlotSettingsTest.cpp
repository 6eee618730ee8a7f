// The slot settings table: each row reaches its own field, holds the
// defaults of the render pass and the fit, and knows its values.

#include "session/SlotSettings.h"

#include "imaging/DitherMethods.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

// Each of a row's values, in order.
std::vector<double> ValuesOf(const SlotSettingInfo& row) {
    std::vector<double> values;
    const long steps = std::lround((row.max - row.min) / row.step);
    for (long i = 0; i <= steps; ++i)
        values.push_back(ValidValue(row, row.min + static_cast<double>(i) * row.step).value());
    return values;
}

TEST(SlotSettingsTable, RowsAreNamedOnceAndComplete) {
    std::set<std::string> ids, options, remembered;
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second);
        ASSERT_NE(row.option, nullptr);
        EXPECT_EQ(row.option[0], '-');
        EXPECT_TRUE(options.insert(row.option).second);
        if (row.rememberedAs) {
            EXPECT_TRUE(remembered.insert(row.rememberedAs).second);
        }
        EXPECT_NE(row.help, nullptr);
        EXPECT_NE(row.label, nullptr);
        EXPECT_TRUE(row.reach.get && row.reach.put);
        EXPECT_EQ(row.kind == SettingKind::onOff, std::string(row.valueName).empty());
        EXPECT_LT(row.min, row.max);
        EXPECT_GT(row.step, 0);
        if (row.kind == SettingKind::choice) {
            EXPECT_EQ(row.max + 1, static_cast<double>(row.choices.size()));
            EXPECT_EQ(row.min, 0);
        }
        if (row.turnsOn) {
            EXPECT_EQ(SlotSetting(row.turnsOn).kind, SettingKind::onOff);
        }
        EXPECT_EQ(FindSlotSetting(row.id), &row);
    }
    EXPECT_EQ(FindSlotSetting("no such setting"), nullptr);
    EXPECT_THROW(SlotSetting("no such setting"), std::logic_error);
}

// The defaults are those of the render pass and the fit, so that a slot
// nobody touched writes what it always wrote.
TEST(SlotSettingsTable, DefaultsAreThoseOfTheSettingsThemselves) {
    const SlotSettings untouched;
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        EXPECT_EQ(row.reach.get(untouched), row.byDefault) << row.id;
        EXPECT_EQ(ValidValue(row, row.byDefault), row.byDefault) << row.id;
    }
}

// Each value goes into the row's own field and no other, and comes back as
// text the way it was written.
TEST(SlotSettingsTable, EachValueReachesItsFieldOnly) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        for (const double value : ValuesOf(row)) {
            SCOPED_TRACE(std::string(row.id) + " " + ValueText(row, value));
            SlotSettings settings;
            row.reach.put(settings, value);
            EXPECT_EQ(row.reach.get(settings), value);
            for (const SlotSettingInfo& other : SlotSettingsTable()) {
                if (&other != &row) {
                    EXPECT_EQ(other.reach.get(settings), other.byDefault) << other.id;
                }
            }
            EXPECT_EQ(ValueOfText(row, ValueText(row, value)), value);
        }
    }
}

TEST(SlotSettingsTable, ValuesOutsideTheRowAreRefused) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        SCOPED_TRACE(row.id);
        for (const double wrong : {row.min - row.step, row.max + row.step, std::nan(""), HUGE_VAL}) {
            EXPECT_FALSE(ValidValue(row, wrong).has_value()) << wrong;
        }
        if (row.kind != SettingKind::number) {
            EXPECT_FALSE(ValidValue(row, row.min + 0.5).has_value());
        }
        for (const char* text : {"", " 1", "+1", "1 ", "1.0", "0x1", "nan", "TRUE", "-0"}) {
            if (row.kind == SettingKind::choice && ChoiceNamed(row, text)) continue;
            if (row.kind == SettingKind::number && std::string_view(text) == "1.0") continue;  // a decimal there
            EXPECT_FALSE(ValueOfText(row, text).has_value()) << '"' << text << '"';
        }
    }
}

// The methods are the method table's, each under the heading of its kind,
// and serpentine rows count only with error diffusion.
TEST(SlotSettingsTable, MethodsAndWhenSerpentineApplies) {
    const SlotSettingInfo& method = SlotSetting("ditherMethod");
    ASSERT_EQ(method.choices.size(), DitherMethods().size());
    const SlotSettingInfo& serpentine = SlotSetting("serpentine");
    for (std::size_t i = 0; i < method.choices.size(); ++i) {
        const DitherMethodInfo& info = DitherMethods()[i];
        EXPECT_STREQ(method.choices[i].name, info.name);
        EXPECT_STREQ(method.choices[i].title, info.title);
        SlotSettings settings;
        method.reach.put(settings, static_cast<double>(i));
        EXPECT_EQ(settings.render.method, info.method);
        EXPECT_EQ(Applies(serpentine, settings), info.kind == DitherKind::errorDiffusion) << info.name;
        EXPECT_TRUE(Applies(method, settings));
    }
    EXPECT_STREQ(method.turnsOn, "dither");
}

TEST(SlotSettingsTable, ChangeableByScopeAndWhereItApplies) {
    SlotSettings ordered;
    ordered.render.method = DitherMethod::bayer4;
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(SettingChangeable(row, SlotSettings{}, true));
        EXPECT_EQ(SettingChangeable(row, SlotSettings{}, false), row.scope == SettingScope::slot);
        EXPECT_EQ(SettingChangeable(row, ordered, true), Applies(row, ordered));
    }
}

// The tone tools' rows: the tools' own ranges and fields, shown together,
// and passed over for a screen in levels.
TEST(SlotSettingsTable, ToneToolsRows) {
    struct Row {
        const char* id;
        double min, max, byDefault;
        ToneTools changed;  // at the row's max
    };
    ToneTools autoLevels, gamma, sharpen, invert;
    autoLevels.autoLevels = true;
    gamma.gamma = kMaxGamma;
    sharpen.sharpen = kMaxSharpen;
    invert.invert = true;
    const Row rows[] = {{"autoLevels", 0, 1, 0, autoLevels},
                        {"gamma", kMinGamma, kMaxGamma, 1, gamma},
                        {"sharpen", 0, kMaxSharpen, 0, sharpen},
                        {"invert", 0, 1, 0, invert}};
    SlotSettings levels;
    levels.levels = true;
    for (const Row& expected : rows) {
        SCOPED_TRACE(expected.id);
        const SlotSettingInfo& row = SlotSetting(expected.id);
        EXPECT_EQ(row.min, expected.min);
        EXPECT_EQ(row.max, expected.max);
        EXPECT_EQ(row.byDefault, expected.byDefault);
        SlotSettings settings;
        row.reach.put(settings, row.max);
        EXPECT_EQ(settings.render.toneTools, expected.changed);
        EXPECT_EQ(settings.render.toneTools.Neutral(), false);
        ASSERT_NE(row.group, nullptr);
        EXPECT_STREQ(row.group->name, "toneTools");
        EXPECT_EQ(row.icon, nullptr);
        EXPECT_NE(row.menuText, nullptr);
        EXPECT_EQ(row.scope, SettingScope::picture);
        EXPECT_TRUE(Applies(row, SlotSettings{}));
        EXPECT_FALSE(Applies(row, levels));
        EXPECT_FALSE(SettingChangeable(row, levels, true));
        for (const double value : row.menuValues) EXPECT_EQ(ValidValue(row, value), value);
    }
    // Only they stay off a screen in levels.
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        EXPECT_TRUE(row.group != nullptr || Applies(row, levels)) << row.id;
    }
    ASSERT_EQ(SlotSettingGroups().size(), 1u);
    EXPECT_EQ(SlotSettingGroups()[0], SlotSetting("gamma").group);
}

// A number is the decimal of its step however it was reached, so that the
// window's slider, the page and the command line all hold the same value.
TEST(SlotSettingsTable, NumbersAreTheirStepsDecimal) {
    const SlotSettingInfo& gamma = SlotSetting("gamma");
    for (const double value : ValuesOf(gamma)) {
        const std::string text = ValueText(gamma, value);
        SCOPED_TRACE(text);
        EXPECT_LE(text.size(), 4u);  // "0.25", "1.5", "4"
        EXPECT_EQ(std::stod(text), value);
    }
    EXPECT_EQ(ValidValue(gamma, 0.25 + 7 * 0.05), 0.6);
    EXPECT_EQ(ValidValue(gamma, 0.612), 0.6);
    EXPECT_EQ(ValueOfText(gamma, "2.0"), 2.0);
    EXPECT_EQ(ValueOfText(gamma, "0.2"), std::nullopt);
    EXPECT_EQ(ValueOfText(gamma, "4.05"), std::nullopt);
}

}  // namespace
}  // namespace tavolet
