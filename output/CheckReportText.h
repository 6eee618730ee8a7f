#pragma once

// The pieces the card file checks build their report lines from, shared by
// the package's and the card logo files' checks. Not for use outside them.

#include "catalogue/DeviceInfo.h"
#include "output/CardFileCheck.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tavolet::inspection {

// "0x" and at least `digits` upper-case hexadecimal digits.
std::string Hex(std::uint64_t value, int digits);

inline std::string Num(std::uint64_t value) { return std::to_string(value); }
inline std::string Num(std::int64_t value) { return std::to_string(value); }
inline std::string Num(int value) { return std::to_string(value); }
inline std::string Num(unsigned value) { return std::to_string(value); }

// A marked report pattern in the run's language, filled in.
inline std::string Say(const char* pattern, std::initializer_list<std::string_view> arguments) {
    return FillText(Translated(pattern), arguments);
}

inline std::string Quoted(std::string_view bytes) { return "\"" + PrintableText(bytes) + "\""; }

// A zero-terminated text of the format, without its zero.
template <std::size_t N>
std::string TextOf(const std::array<std::uint8_t, N>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()));
}

inline std::string ModelName(const DeviceInfo& model) { return Quoted(DisplayNameUtf8(model.name)); }

inline std::string Screen(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel) {
    return Say(TAVOLET_EN_NOOP("core", "%1 × %2 at %3 bits per pixel"), {Num(width), Num(height), Num(bitsPerPixel)});
}

inline bool AllBytes(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// One line about what a frame shows: blank, or where the pixels that are not
// the writer's fill lie; a failed line for 3-bit nibbles no writer makes.
void DescribeFrame(const InspectedFrame& frame, InspectionReport& report);

}  // namespace tavolet::inspection
