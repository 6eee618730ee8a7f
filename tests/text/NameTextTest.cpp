#include "text/NameText.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

TEST(NameText, KeepsUtf8AndDecodesWindows1251) {
    EXPECT_EQ(DisplayNameUtf8("Reader 6\""), "Reader 6\"");
    EXPECT_EQ(DisplayNameUtf8("Книга"), "Книга");
    // "Книга" in code page 1251.
    EXPECT_EQ(DisplayNameUtf8("\xCA\xED\xE8\xE3\xE0"), "Книга");
    EXPECT_EQ(DisplayNameUtf8("\xA8\xB8 \xB9"), "Ёё №");
    EXPECT_EQ(DisplayNameUtf8(std::string("\x88", 1)), "€");
}

TEST(NameText, RejectsMalformedUtf8) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xD0"));              // cut sequence
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\x80"));
}

TEST(NameText, EncodesWindows1251WhereTheCodePageHasEveryCharacter) {
    struct Case {
        const char* utf8;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Reader 6\"", "Reader 6\""},
        {"Книга", "\xCA\xED\xE8\xE3\xE0"},
        {"Ёё №", "\xA8\xB8 \xB9"},
        {"€", std::string("\x88", 1)},
        {"", ""},
        {"日本", std::nullopt},          // no such characters in the code page
        {"\xEF\xBF\xBD", std::nullopt},  // U+FFFD, the table's mark for the unassigned 0x98
        {"\xD0", std::nullopt},          // not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1251Of(c.utf8), c.expected) << c.utf8;
        if (c.expected) {
            EXPECT_EQ(DisplayNameUtf8(*c.expected), c.utf8);
        }
    }
}

TEST(PrintableText, EscapesControlsAndBrokenUtf8Only) {
    EXPECT_EQ(PrintableText("plain"), "plain");
    EXPECT_EQ(PrintableText("карта"), "карта");
    EXPECT_EQ(PrintableText("a\x1b[31mb"), "a\\x1b[31mb");
    EXPECT_EQ(PrintableText("к\xff\xd0"), "к\\xff\\xd0");
    EXPECT_EQ(PrintableText(std::string_view("a\0b", 3)), "a\\x00b");
}

}  // namespace
}  // namespace tavolet
