#include "text/NameText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace tavolet {

namespace {

// Windows-1251 bytes 0x80..0xFF as Unicode code points (U+FFFD for the
// unassigned 0x98).
// clang-format off
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point that starts at bytes[i], and where the next one starts;
// empty when no valid UTF-8 sequence starts there.
struct CodePoint {
    char32_t value = 0;
    std::size_t next = 0;
};

std::optional<CodePoint> DecodeAt(std::string_view bytes, std::size_t i) {
    const std::size_t n = bytes.size();
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) return CodePoint{b, i + 1};
    int extra;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
    } else
        return std::nullopt;
    if (i + extra >= n) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<std::uint8_t>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return CodePoint{cp, i + extra + 1};
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto point = DecodeAt(bytes, i);
        if (!point) return false;
        i = point->next;
    }
    return true;
}

std::optional<std::string> Windows1251Of(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto point = DecodeAt(utf8, i);
        if (!point) return std::nullopt;
        i = point->next;
        if (point->value < 0x80) {
            out += static_cast<char>(point->value);
            continue;
        }
        const auto* found = std::find(std::begin(kCp1251High), std::end(kCp1251High), point->value);
        if (found == std::end(kCp1251High) || *found == 0xFFFD) return std::nullopt;
        out += static_cast<char>(0x80 + (found - std::begin(kCp1251High)));
    }
    return out;
}

std::string DisplayNameUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kCp1251High[b - 0x80]));
    }
    return out;
}

std::string PrintableText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Whole valid UTF-8 sequences pass; anything else is escaped byte by byte.
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        const bool control = byte < 0x20 || byte == 0x7F;
        if (!control && length != 0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            text.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        static const char kDigits[] = "0123456789abcdef";
        text += "\\x";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
        ++i;
    }
    return text;
}

std::string PrintablePath(const std::filesystem::path& path) { return PrintableText(path.string()); }

}  // namespace tavolet
