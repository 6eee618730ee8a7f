// The slot settings table: each row reaches its own field, holds the
// defaults of the render pass and the fit, and knows its values.

#include "session/SlotSettings.h"

#include "imaging/DitherMethods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace tavolet {
namespace {

// Each of a row's values, in order.
std::vector<double> ValuesOf(const SlotSettingInfo& row) {
    std::vector<double> values;
    for (double value = row.min; value <= row.max; value += row.step) values.push_back(value);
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

}  // namespace
}  // namespace tavolet
