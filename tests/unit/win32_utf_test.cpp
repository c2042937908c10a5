// The Windows desktop's conversions between the seam's UTF-8 bytes and wide controls' UTF-16.
#include "platform/win32/win32_utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win32desk::isValidUtf8;
using win32desk::PositionMap;
using win32desk::utf16ToUtf8;
using win32desk::utf8ToUtf16;

TEST(Win32Utf, TextRoundTripsThroughUtf16) {
    const std::vector<std::string> texts = {
        "",
        "plain ascii\r\nline two",
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84",
        "\xE2\x82\xAC 5",
        "clef \xF0\x9D\x84\x9E end",
        "\xEF\xBB\xBF"
        "bom"};
    for (const auto& text : texts) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text) << text;
}

TEST(Win32Utf, CharactersTakeTheRightNumberOfUnits) {
    EXPECT_EQ(utf8ToUtf16("\xC5\xBC"), u"\u017C");
    EXPECT_EQ(utf8ToUtf16("\xE2\x82\xAC"), u"\u20AC");
    EXPECT_EQ(utf8ToUtf16("\xF0\x9D\x84\x9E"), std::u16string(u"\xD834\xDD1E"));
}

TEST(Win32Utf, IllFormedUtf8IsToldApart) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"abc", true},
        {"\xC3\xA9", true},
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong '/'
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE2\x82", false},          // cut short
        {"\x80", false},              // a lone continuation byte
        {"caf\xE9", false},           // Latin-1, as an ANSI path would be
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
    // Each bad byte stands for one replacement character.
    EXPECT_EQ(utf8ToUtf16("a\x80z"), u"a\uFFFDz");
}

TEST(Win32Utf, UnpairedSurrogateBecomesReplacementCharacter) {
    const std::u16string lone{u'a', static_cast<char16_t>(0xD800), u'b'};
    EXPECT_EQ(utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b");
}

// "Zażółć\r\n𝄞x": Z a ż ó ł ć CR LF (U+1D11E as a pair) x.
TEST(Win32Utf, PositionsConvertBothWays) {
    const std::string utf8 = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n\xF0\x9D\x84\x9Ex";
    const PositionMap map(utf8ToUtf16(utf8));
    EXPECT_EQ(map.units(), 11);
    EXPECT_EQ(map.bytes(), static_cast<int>(utf8.size()));
    struct Pair {
        int unit;
        int byte;
    };
    // Every character start, CR LF and the pair included.
    const Pair starts[] = {{0, 0},  {1, 1},  {2, 2},  {3, 4},   {4, 6},  {5, 8},
                           {6, 10}, {7, 11}, {8, 12}, {10, 16}, {11, 17}};
    for (const auto& p : starts) {
        EXPECT_EQ(map.byteOf(p.unit), p.byte) << "unit " << p.unit;
        EXPECT_EQ(map.unitOf(p.byte), p.unit) << "byte " << p.byte;
    }
    // Inside a character: its start.
    EXPECT_EQ(map.unitOf(3), 2);
    EXPECT_EQ(map.unitOf(13), 8);
    EXPECT_EQ(map.unitOf(15), 8);
    EXPECT_EQ(map.byteOf(9), 12);  // the pair's second unit
    // Out of range: clamped to the text.
    EXPECT_EQ(map.unitOf(-5), 0);
    EXPECT_EQ(map.unitOf(1000), 11);
    EXPECT_EQ(map.byteOf(1000), 17);
    EXPECT_EQ(map.byteOf(-1), 0);
}

// A replacement of one word changes the positions after it by the bytes it added.
TEST(Win32Utf, PositionsFollowTheTextAfterAReplacement) {
    const std::string before = "helo \xC5\xBC\xC3\xB3\xC5\x82w tak";
    const std::string after = "hello \xC5\xBC\xC3\xB3\xC5\x82w tak";
    const PositionMap a(utf8ToUtf16(before));
    const PositionMap b(utf8ToUtf16(after));
    // "tak" starts at byte 13 before and 14 after; units 10 and 11.
    EXPECT_EQ(a.unitOf(13), 10);
    EXPECT_EQ(b.unitOf(14), 11);
    EXPECT_EQ(before.substr(static_cast<std::size_t>(a.byteOf(10))), "tak");
    EXPECT_EQ(after.substr(static_cast<std::size_t>(b.byteOf(11))), "tak");
}

TEST(Win32Utf, EmptyTextHasOnePosition) {
    const PositionMap map(u"");
    EXPECT_EQ(map.units(), 0);
    EXPECT_EQ(map.bytes(), 0);
    EXPECT_EQ(map.byteOf(0), 0);
    EXPECT_EQ(map.unitOf(3), 0);
}

}  // namespace
