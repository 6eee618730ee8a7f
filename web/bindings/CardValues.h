#pragma once

// Values the page's bindings hand over more than once, as JavaScript values.

#include "output/CardPlan.h"

#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/val.h>

namespace tavolet::web {

// A copy the page owns: the module's memory may move when it grows.
emscripten::val BytesValue(const std::vector<std::uint8_t>& bytes);
emscripten::val StringsValue(const std::vector<std::string>& strings);
// A Uint8Array's bytes; none for anything else.
std::vector<std::uint8_t> BytesOf(const emscripten::val& array);

// A card plan as the page carries it out: its groups to keep, its files with
// their bytes, its steps, what it leaves on request, its refusal and the
// texts of its outcomes, all in the page's language.
emscripten::val CardPlanValue(const CardPlan& plan);

}  // namespace tavolet::web
