#include "session/SlotSettings.h"

#include "imaging/DitherMethods.h"
#include "text/UserText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace tavolet {

namespace {

// A field of SlotSettings: `Member` of its part `Part`.
template <auto Part, auto Member>
constexpr SettingReach Reach() {
    return {[](const SlotSettings& s) { return static_cast<double>((s.*Part).*Member); },
            [](SlotSettings& s, double value) {
                auto& field = (s.*Part).*Member;
                field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            }};
}
template <auto Member>
constexpr SettingReach InRender() {
    return Reach<&SlotSettings::render, Member>();
}
template <auto Member>
constexpr SettingReach InFit() {
    return Reach<&SlotSettings::fit, Member>();
}
template <auto Member>
constexpr SettingReach InToneTools() {
    return {[](const SlotSettings& s) { return static_cast<double>(s.render.toneTools.*Member); },
            [](SlotSettings& s, double value) {
                auto& field = s.render.toneTools.*Member;
                field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            }};
}

constexpr RenderSettings kRenderDefaults;
constexpr FitOptions kFitDefaults;

constexpr SettingGroup kToneToolsGroup{"toneTools", TAVOLET_TR_NOOP("core", "Тон")};
// A screen in levels is written as it is.
constexpr bool NotOnLevels(const SlotSettings& s) { return !s.levels; }
constexpr std::array kGammaMenuValues{0.5, 0.75, 1.0, 1.5, 2.0, 3.0};
constexpr std::array kSharpenMenuValues{0.0, 50.0, 100.0, 150.0, 200.0, 300.0};

// The methods as the method table lists them, under the heading of their kind.
const std::vector<SettingChoice>& MethodChoices() {
    static const std::vector<SettingChoice> choices = [] {
        std::vector<SettingChoice> list;
        for (const DitherMethodInfo& info : DitherMethods()) {
            list.push_back({info.name, info.title,
                            info.kind == DitherKind::ordered ? TAVOLET_TR_NOOP("core", "Упорядоченный растр")
                                                             : TAVOLET_TR_NOOP("core", "Рассеивание ошибки")});
        }
        return list;
    }();
    return choices;
}

double MethodIndex(DitherMethod method) {
    const auto methods = DitherMethods();
    const auto found = std::find_if(methods.begin(), methods.end(),
                                    [method](const DitherMethodInfo& info) { return info.method == method; });
    return static_cast<double>(found == methods.end() ? 0 : found - methods.begin());
}

constexpr SettingReach kMethodReach{
    [](const SlotSettings& s) { return MethodIndex(s.render.method); },
    [](SlotSettings& s, double value) { s.render.method = DitherMethods()[static_cast<std::size_t>(value)].method; }};

constexpr std::array kScaleChoices{
    SettingChoice{"nearest", nullptr},
    SettingChoice{"smooth", TAVOLET_TR_NOOP("core", "Плавное масштабирование")},
};
constexpr std::array kToneChoices{
    SettingChoice{"classic", nullptr},
    SettingChoice{"accurate", TAVOLET_TR_NOOP("core", "Точные оттенки")},
};
constexpr std::array kFitChoices{
    SettingChoice{"width", TAVOLET_TR_NOOP("core", "По ширине")},
    SettingChoice{"whole", TAVOLET_TR_NOOP("core", "Целиком")},
    SettingChoice{"fill", TAVOLET_TR_NOOP("core", "Во весь экран")},
};

// Digits only, with a '-' where the row goes below 0; at most ten of them.
std::optional<double> WholeOfText(std::string_view text, const SlotSettingInfo& row) {
    const bool negative = row.min < 0 && !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    double value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return ValidValue(row, negative ? -value : value);
}

constexpr double LastOf(std::span<const SettingChoice> choices) { return static_cast<double>(choices.size() - 1); }

std::vector<SlotSettingInfo> MakeTable() {
    return {
        {
            .id = "brightness",
            .kind = SettingKind::whole,
            .max = 30,
            .byDefault = kRenderDefaults.brightness,
            .option = "-brightness",
            .valueName = "N",
            .help = TAVOLET_EN_NOOP("core", "brightness 0 to 30 (default 15)"),
            .label = TAVOLET_TR_NOOP("core", "Яркость"),
            .icon = "sun",
            .reach = InRender<&RenderSettings::brightness>(),
        },
        {
            .id = "contrast",
            .kind = SettingKind::whole,
            .max = 30,
            .byDefault = kRenderDefaults.contrast,
            .option = "-contrast",
            .valueName = "N",
            .help = TAVOLET_EN_NOOP("core", "contrast 0 to 30 (default 15)"),
            .label = TAVOLET_TR_NOOP("core", "Контрастность"),
            .icon = "contrast",
            .reach = InRender<&RenderSettings::contrast>(),
        },
        {
            .id = "dither",
            .kind = SettingKind::onOff,
            .byDefault = kRenderDefaults.dither,
            .option = "-dither",
            .help = TAVOLET_EN_NOOP("core", "spread each pixel's rounding error to its neighbours (default off)"),
            .label = TAVOLET_TR_NOOP("core", "Сглаживание (дизеринг)"),
            .menuText = TAVOLET_TR_NOOP("core", "Сглаживание цветов"),
            .icon = "dither",
            .keys = "Ctrl+D",
            .reach = InRender<&RenderSettings::dither>(),
        },
        {
            .id = "ditherMethod",
            .kind = SettingKind::choice,
            .max = LastOf(MethodChoices()),
            .choices = MethodChoices(),
            .byDefault = MethodIndex(kRenderDefaults.method),
            .option = "-dither-method",
            .valueName = "NAME",
            .help = TAVOLET_EN_NOOP("core",
                                    "dither by this method (and turn dithering on): error diffusion by "
                                    "floyd-steinberg (default), atkinson, jarvis, stucki, burkes, sierra, "
                                    "sierra-2 or sierra-lite; or an ordered screen, bayer-2, bayer-4, bayer-8 or "
                                    "blue-noise (smaller firmware packages). With the accurate tone it works in "
                                    "linear light"),
            .label = TAVOLET_TR_NOOP("core", "Способ сглаживания"),
            .tip =
                TAVOLET_TR_NOOP("core",
                                "Рассеивание ошибки передаёт неточность каждой точки соседям; упорядоченный растр\n"
                                "ставит точки по узору, и пакет прошивки сжимается лучше. Выбор включает сглаживание."),
            .menuText = TAVOLET_TR_NOOP("core", "Способ сглаживания"),
            .rememberedAs = "ditherMethod",
            .turnsOn = "dither",
            .reach = kMethodReach,
        },
        {
            .id = "serpentine",
            .kind = SettingKind::onOff,
            .byDefault = kRenderDefaults.serpentine,
            .option = "-serpentine",
            .help = TAVOLET_EN_NOOP("core",
                                    "error diffusion runs every other row right to left (default: every row "
                                    "left to right)"),
            .label = TAVOLET_TR_NOOP("core", "Строки змейкой"),
            .tip = TAVOLET_TR_NOOP("core", "Рассеивание ошибки идёт через строку справа налево: меньше косых полос."),
            .menuText = TAVOLET_TR_NOOP("core", "Строки змейкой"),
            .rememberedAs = "ditherSerpentine",
            .applies = [](const SlotSettings& s) { return InfoOf(s.render.method).kind == DitherKind::errorDiffusion; },
            .reach = InRender<&RenderSettings::serpentine>(),
        },
        {
            .id = "autoLevels",
            .kind = SettingKind::onOff,
            .byDefault = kRenderDefaults.toneTools.autoLevels,
            .option = "-auto-levels",
            .help = TAVOLET_EN_NOOP("core",
                                    "stretch the picture's darkest and lightest 0.5 % to black and white, in "
                                    "linear light; white paper stays white (default off)"),
            .label = TAVOLET_TR_NOOP("core", "Автоуровни"),
            .tip = TAVOLET_TR_NOOP("core",
                                   "Самые тёмные и самые светлые 0,5 % точек становятся чёрными и белыми,\n"
                                   "в линейном свете. Белая бумага вокруг логотипа остаётся белой."),
            .menuText = TAVOLET_TR_NOOP("core", "Автоуровни"),
            .group = &kToneToolsGroup,
            .applies = NotOnLevels,
            .reach = InToneTools<&ToneTools::autoLevels>(),
        },
        {
            .id = "gamma",
            .kind = SettingKind::number,
            .min = kMinGamma,
            .max = kMaxGamma,
            .step = 0.05,
            .byDefault = kRenderDefaults.toneTools.gamma,
            .option = "-gamma",
            .valueName = "G",
            .help = TAVOLET_EN_NOOP("core",
                                    "gamma 0.25 to 4 in steps of 0.05 on the picture's gray, out = in^(1/G): "
                                    "above 1 the mid-tones lighten, below 1 they darken (default 1)"),
            .label = TAVOLET_TR_NOOP("core", "Гамма"),
            .tip = TAVOLET_TR_NOOP("core",
                                   "Больше 1 — средние тона светлее, меньше 1 — темнее;\n"
                                   "чёрное и белое не меняются."),
            .menuText = TAVOLET_TR_NOOP("core", "Гамма"),
            .group = &kToneToolsGroup,
            .menuValues = kGammaMenuValues,
            .applies = NotOnLevels,
            .reach = InToneTools<&ToneTools::gamma>(),
        },
        {
            .id = "sharpen",
            .kind = SettingKind::whole,
            .max = kMaxSharpen,
            .byDefault = kRenderDefaults.toneTools.sharpen,
            .option = "-sharpen",
            .valueName = "AMOUNT",
            .help = TAVOLET_EN_NOOP("core",
                                    "sharpen by AMOUNT 0 to 300 %, so that fine lines and text survive "
                                    "dithering: an unsharp mask of one screen pixel in linear light, no "
                                    "brighter or darker than each pixel's neighbours (no halo) (default 0)"),
            .label = TAVOLET_TR_NOOP("core", "Резкость"),
            .tip = TAVOLET_TR_NOOP("core",
                                   "0–300 %: тонкие линии и мелкий текст фотографии переживают сглаживание.\n"
                                   "Ореола у краёв нет: точка не выходит за яркость соседей."),
            .menuText = TAVOLET_TR_NOOP("core", "Резкость"),
            .group = &kToneToolsGroup,
            .menuValues = kSharpenMenuValues,
            .applies = NotOnLevels,
            .reach = InToneTools<&ToneTools::sharpen>(),
        },
        {
            .id = "invert",
            .kind = SettingKind::onOff,
            .byDefault = kRenderDefaults.toneTools.invert,
            .option = "-invert",
            .help = TAVOLET_EN_NOOP("core", "the negative, for white-on-black logos (default off)"),
            .label = TAVOLET_TR_NOOP("core", "Негатив"),
            .tip = TAVOLET_TR_NOOP("core", "Светлое становится тёмным, тёмное светлым: для логотипа белым по чёрному."),
            .menuText = TAVOLET_TR_NOOP("core", "Негатив"),
            .group = &kToneToolsGroup,
            .applies = NotOnLevels,
            .reach = InToneTools<&ToneTools::invert>(),
        },
        {
            .id = "scale",
            .kind = SettingKind::choice,
            .max = LastOf(kScaleChoices),
            .choices = kScaleChoices,
            .byDefault = static_cast<double>(kFitDefaults.scale),
            .option = "-scale",
            .valueName = "nearest|smooth",
            .help = TAVOLET_EN_NOOP("core",
                                    "how the picture is scaled to the screen: one picture pixel per screen "
                                    "pixel (nearest, default), or the average of the area each covers, in "
                                    "linear light (smooth: no false patterns from fine detail)"),
            .label = kScaleChoices[1].title,
            .tip = TAVOLET_TR_NOOP("core",
                                   "Картинка уменьшается с усреднением всех её точек: тонкие узоры и мелкий текст\n"
                                   "без ложной ряби. Выключено — из многих точек берётся одна, как раньше."),
            .menuText = kScaleChoices[1].title,
            .pageSection = PageSection::picture,
            .scope = SettingScope::slot,
            .reach = InFit<&FitOptions::scale>(),
        },
        {
            .id = "tone",
            .kind = SettingKind::choice,
            .max = LastOf(kToneChoices),
            .choices = kToneChoices,
            .byDefault = static_cast<double>(kRenderDefaults.tone),
            .option = "-tone",
            .valueName = "classic|accurate",
            .help = TAVOLET_EN_NOOP("core",
                                    "how grays become the reader's levels: the reader's own rule (classic, "
                                    "default), or the level whose gray is nearest (accurate: the picture "
                                    "keeps its brightness, with or without dithering)"),
            .label = kToneChoices[1].title,
            .tip = TAVOLET_TR_NOOP("core",
                                   "Каждая точка получает ближайший серый, который покажет книга, и картинка "
                                   "сохраняет\nсвою яркость. Выключено — прежнее правило: середина светлее, светлые "
                                   "тона белеют."),
            .menuText = kToneChoices[1].title,
            .scope = SettingScope::slot,
            .reach = InRender<&RenderSettings::tone>(),
        },
        {
            .id = "fit",
            .kind = SettingKind::choice,
            .max = LastOf(kFitChoices),
            .choices = kFitChoices,
            .byDefault = static_cast<double>(kFitDefaults.mode),
            .option = "-fit",
            .valueName = "width|whole|fill",
            .help = TAVOLET_EN_NOOP("core",
                                    "down to the screen width, cut at the bottom, never enlarged (width, "
                                    "default); all of it on the screen, up or down, on white (whole); or "
                                    "covering the screen, up or down, cut evenly on both sides (fill)"),
            .label = TAVOLET_TR_NOOP("core", "Вписать:"),
            .tip = TAVOLET_TR_NOOP("core",
                                   "Как картинка ложится на экран книги:\n"
                                   "по ширине — уменьшается до ширины экрана, лишнее внизу обрезается;\n"
                                   "целиком — вся картинка на экране, с белыми полями;\n"
                                   "во весь экран — без полей, лишнее обрезается поровну с краёв."),
            .menuText = TAVOLET_TR_NOOP("core", "Вписать в экран"),
            .pageSection = PageSection::picture,
            .scope = SettingScope::slot,
            .reach = InFit<&FitOptions::mode>(),
        },
    };
}

}  // namespace

std::span<const SlotSettingInfo> SlotSettingsTable() {
    static const std::vector<SlotSettingInfo> rows = MakeTable();
    return rows;
}

std::span<const SettingGroup* const> SlotSettingGroups() {
    static const std::vector<const SettingGroup*> groups = [] {
        std::vector<const SettingGroup*> list;
        for (const SlotSettingInfo& row : SlotSettingsTable()) {
            if (row.group != nullptr && std::find(list.begin(), list.end(), row.group) == list.end())
                list.push_back(row.group);
        }
        return list;
    }();
    return groups;
}

const SlotSettingInfo* FindSlotSetting(std::string_view id) {
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        if (id == row.id) return &row;
    }
    return nullptr;
}

const SlotSettingInfo& SlotSetting(std::string_view id) {
    if (const SlotSettingInfo* row = FindSlotSetting(id)) return *row;
    throw std::logic_error("no slot setting is named " + std::string(id));
}

std::optional<double> ValidValue(const SlotSettingInfo& row, double value) {
    if (!std::isfinite(value) || value < row.min || value > row.max) return std::nullopt;
    if (row.kind == SettingKind::number) {
        // The nearest step, kept within the range; as the decimal it is
        // (0.6, not 0.6000000000000001), whichever way it was reached.
        const double steps = std::round((value - row.min) / row.step);
        constexpr double kDecimals = 1e9;
        return std::min(std::round((row.min + steps * row.step) * kDecimals) / kDecimals, row.max);
    }
    if (value != std::floor(value)) return std::nullopt;
    return value;
}

bool Applies(const SlotSettingInfo& row, const SlotSettings& settings) {
    return row.applies == nullptr || row.applies(settings);
}

bool SettingChangeable(const SlotSettingInfo& row, const SlotSettings& settings, bool holdsPicture) {
    return (row.scope == SettingScope::slot || holdsPicture) && Applies(row, settings);
}

std::optional<double> ChoiceNamed(const SlotSettingInfo& row, std::string_view name) {
    for (std::size_t i = 0; i < row.choices.size(); ++i) {
        if (name == row.choices[i].name) return static_cast<double>(i);
    }
    return std::nullopt;
}

const char* ChoiceName(const SlotSettingInfo& row, double value) {
    return row.choices[static_cast<std::size_t>(value)].name;
}

std::string ValueText(const SlotSettingInfo& row, double value) {
    switch (row.kind) {
    case SettingKind::choice: return ChoiceName(row, value);
    case SettingKind::onOff: return value != 0 ? "true" : "false";
    case SettingKind::whole:
    case SettingKind::number: break;
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(15) << value;
    return text.str();
}

std::optional<double> ValueOfText(const SlotSettingInfo& row, std::string_view text) {
    switch (row.kind) {
    case SettingKind::choice: return ChoiceNamed(row, text);
    case SettingKind::onOff:
        if (text == "true") return 1;
        if (text == "false") return 0;
        return std::nullopt;
    case SettingKind::whole: return WholeOfText(text, row);
    case SettingKind::number: break;
    }
    // Plain decimal, in the C locale whatever the user's: no blanks, no '+'
    // and nothing after the number.
    if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return ValidValue(row, value);
}

}  // namespace tavolet
