#pragma once

// The slot settings: every per-slot setting the user makes, one row each,
// with its kind, range, default, command-line option, texts and when it
// applies. The command line's options and help, the page's controls and the
// window's menu entries and sliders are made from the rows; only the
// algorithm the setting drives is written by hand.

#include "imaging/Fit.h"
#include "imaging/Render.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavolet {

// What a slot's settings rows reach: the render pass's settings and how the
// slot's pictures are fitted; and, no setting but what some rows depend on,
// whether the slot holds a screen in the model's levels (the test pattern,
// the card's logo), which the tone of a photo's adjustments does not suit.
struct SlotSettings {
    RenderSettings render;
    FitOptions fit;
    bool levels = false;
    friend bool operator==(const SlotSettings&, const SlotSettings&) = default;
};

enum class SettingKind {
    whole,   // a whole number from min to max
    number,  // a number from min to max, in steps of `step` from min
    onOff,   // 1 or 0: a switch on the command line, a check box elsewhere
    choice,  // the index of one of the row's choices
};

// Where the page lists a row: with the picture's placing and scaling, or
// with its tones and dithering.
enum class PageSection { picture, tone };

// When a setting can be changed.
enum class SettingScope {
    picture,  // once the slot holds a picture: the picture's adjustments
    slot,     // also before a picture, for the next one
};

// Rows shown together: in a box of the window's strip, under its sliders,
// in a submenu of the picture menu and in a box of the page.
struct SettingGroup {
    const char* name;   // "toneTools": the window's and the page's name for it
    const char* title;  // a text id: the box's title and the submenu's
};

struct SettingChoice {
    const char* name;               // as the command line and the page name it: "whole"
    const char* title;              // a text id: its menu entry and list item
    const char* section = nullptr;  // a text id: the heading it is listed under, if the choices are grouped
};

// Where a row's value lives in SlotSettings.
struct SettingReach {
    double (*get)(const SlotSettings& settings) = nullptr;
    void (*put)(SlotSettings& settings, double value) = nullptr;
};

// One per-slot setting. Its value is a double for every kind: whole numbers,
// 0 or 1, a choice's index, exactly.
struct SlotSettingInfo {
    const char* id = nullptr;  // "dither": the page's, the window's and the editor's name for it
    SettingKind kind = SettingKind::whole;
    double min = 0;
    double max = 1;
    double step = 1;
    std::span<const SettingChoice> choices = {};  // choice only
    double byDefault = 0;

    // The command line: --startup<option> and --shutdown<option>, the
    // value's name in the help (empty for a switch) and the help (English,
    // TAVOLET_EN_NOOP).
    const char* option = nullptr;
    const char* valueName = "";
    const char* help = nullptr;

    // Text ids: the name beside the page's control; the longer explanation
    // shown as a tooltip (null: none); the window's menu entry (for a choice
    // listed entry by entry, the heading of its entries; null: no menu entry).
    // A choice of two with a menu text is shown as one check entry (one
    // check box on the page) that stands for its second choice.
    const char* label = nullptr;
    const char* tip = nullptr;
    const char* menuText = nullptr;
    // The window's strip shows the row beside this picture (":/icons/<icon>.png"):
    // a slider for a number, a button for on/off; null: not in the strip.
    const char* icon = nullptr;
    PageSection pageSection = PageSection::tone;
    // Its keys, in Qt's portable form ("Ctrl+D"); null: none.
    const char* keys = nullptr;
    // Remembered between runs under this name, for both slots; null: not.
    const char* rememberedAs = nullptr;
    // The group it is shown in instead of the strip (such a row has no
    // icon); null: none.
    const SettingGroup* group = nullptr;
    // A number's values offered as menu entries, under its menu text;
    // empty: its menu has none.
    std::span<const double> menuValues = {};

    SettingScope scope = SettingScope::picture;
    // Whether the setting counts with the slot's other settings (a setting
    // of error diffusion only while the method is one); null: always. Where it does not, the
    // front ends show it without taking changes; the value stays.
    bool (*applies)(const SlotSettings& settings) = nullptr;
    // The on/off row a change of this one turns on (a method turns
    // dithering on); null: none.
    const char* turnsOn = nullptr;

    // Where the value lives.
    SettingReach reach = {};
};

// Every row, in the order the front ends list them.
std::span<const SlotSettingInfo> SlotSettingsTable();
// The groups the rows are shown in, in the order of their first rows.
std::span<const SettingGroup* const> SlotSettingGroups();
// The row named `id`; nullptr for a name no row has.
const SlotSettingInfo* FindSlotSetting(std::string_view id);
// The row named `id`, which must be one (std::logic_error otherwise: a
// front end naming a row that is not there is a mistake in the program).
const SlotSettingInfo& SlotSetting(std::string_view id);

// `value` as the row holds it, or none when it is not one of its values: out
// of range, not a number, not whole where the row is (a number is taken to
// its nearest step).
std::optional<double> ValidValue(const SlotSettingInfo& row, double value);
// Whether the row counts with these settings (SlotSettingInfo::applies).
bool Applies(const SlotSettingInfo& row, const SlotSettings& settings);

// Whether a change of `row` is taken in a slot with these settings: a
// picture's adjustment once the slot holds a picture, the others at any
// time; either only where the row applies.
bool SettingChangeable(const SlotSettingInfo& row, const SlotSettings& settings, bool holdsPicture);

// A choice by its name; none for a name the row does not list.
std::optional<double> ChoiceNamed(const SlotSettingInfo& row, std::string_view name);
// The name of the row's choice at `value` (a valid index).
const char* ChoiceName(const SlotSettingInfo& row, double value);

// A value as text, the way the command line and the remembered settings
// write it: a choice by its name, on/off as "true" or "false", a number in
// decimal; and read back, none for text that is not one of the row's values.
std::string ValueText(const SlotSettingInfo& row, double value);
std::optional<double> ValueOfText(const SlotSettingInfo& row, std::string_view text);

}  // namespace tavolet
