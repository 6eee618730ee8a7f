#pragma once

// A slot's text layer as the user sets it, and what became of it.

#include "imaging/Render.h"
#include "imaging/TextLayer.h"
#include "text/UserText.h"

#include <string>

namespace tavolet {

// Where a slot's text layer lies: centred across the screen at the top, the
// middle or the bottom, or by default just above the model's message area
// (at the bottom when it has none); or at an explicit place (dragged, moved
// with the keys, or given).
enum class TextAnchor { standard, top, middle, bottom, free };

// Room between a text layer and the screen's edge or the message area.
inline constexpr int kTextMargin = 8;
inline constexpr int kDefaultTextSize = 32;

// A slot's text layer as the user set it. An empty text is no layer.
struct TextSettings {
    std::string text;  // UTF-8, lines broken at '\n'
    std::string family = kDefaultTextFamily;
    int size = kDefaultTextSize;  // the font's pixel size on the reader's screen
    bool bold = false;
    TextAlign align = TextAlign::center;
    TextInk ink = TextInk::black;
    TextPlate plate = TextPlate::none;
    TextAnchor anchor = TextAnchor::standard;
    Placement position;  // the box's top left corner, for TextAnchor::free
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// What became of a slot's text settings: the text id of the refusal (the
// layer is then not drawn nor written), and whether the family was missing
// and the default one drawn instead.
struct TextOutcome {
    const char* problem = nullptr;
    bool familyMissing = false;
};

inline constexpr const char* kTextTextTooLarge =
    TAVOLET_TR_NOOP("core", "Текст не помещается на экране: уменьшите размер или сократите текст");
inline constexpr const char* kTextTextInvalid = TAVOLET_TR_NOOP("core", "Текст не в кодировке UTF-8");
inline constexpr const char* kTextTextSize = TAVOLET_TR_NOOP("core", "Размер текста должен быть от 6 до 400 точек");
inline constexpr const char* kTextNoFonts = TAVOLET_TR_NOOP("core", "Текст нельзя нарисовать: нет шрифтов");

}  // namespace tavolet
