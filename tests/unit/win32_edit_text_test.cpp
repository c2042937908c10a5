// The Windows check dialog's copy of its text view follows a Change without reading the
// control again: after each replacement it must equal a copy made from the new text.
#include "platform/win32/win32_edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win32desk::EditText;
using win32desk::utf8ToUtf16;

// Checks that EditText can follow a replacement in place: replace() must leave the same text,
// position map, byte text and line starts as a copy built anew. The first test makes the expected
// text with a plain string replacement and hands both to expectSame, which makes the lines of its
// fresh copy itself, so the caller must have made those of the followed one. Comparing the unit
// counts first keeps the loops within both maps. The second test covers edits that replace() must
// refuse because they touch half of a surrogate pair.
void expectSame(const EditText& followed, const std::u16string& expectedText, const std::string& label) {
    EditText fresh(expectedText);
    fresh.makeLines();
    EXPECT_EQ(followed.text, fresh.text) << label;
    ASSERT_EQ(followed.map.units(), fresh.map.units()) << label;
    for (int unit = 0; unit <= fresh.map.units(); ++unit)
        EXPECT_EQ(followed.map.byteOf(unit), fresh.map.byteOf(unit)) << label << " at unit " << unit;
    for (int byte = 0; byte <= fresh.map.bytes(); ++byte)
        EXPECT_EQ(followed.map.unitOf(byte), fresh.map.unitOf(byte)) << label << " at byte " << byte;
    EXPECT_EQ(followed.bytes, fresh.bytes) << label;
    EXPECT_EQ(followed.lineStarts, fresh.lineStarts) << label;
}

TEST(Win32EditText, AReplacementLeavesTheSameCopyAsReadingTheNewText) {
    struct Case {
        const char* label;
        const char* before;  // UTF-8
        int start, end;      // UTF-16 units
        const char* inserted;
    };
    // "Zażółć\r\n𝄞 wrld\r\nend": the pair sits at units 8 and 9.
    const std::string text = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n\xF0\x9D\x84\x9E wrld\r\nend";
    // Positions are half open and count UTF-16 units: 11 to 15 is "wrld" and 17 to 20 is "end".
    // Unit and byte shifts differ on purpose: "zolc" for the four letters at 2 to 6 keeps the
    // units but drops four bytes, while "żó" for "wrld" keeps the bytes but drops two units. Both
    // cases with a lone CR or LF end as "one\r\ntwo", where the line break forms across the edge
    // of the replaced range.
    const Case cases[] = {
        {"a word for a longer one", text.c_str(), 11, 15, "world"},
        {"a word for a shorter one", text.c_str(), 11, 15, "wd"},
        {"ASCII for two-byte letters", text.c_str(), 11, 15, "\xC5\xBC\xC3\xB3"},
        {"two-byte letters for ASCII", text.c_str(), 2, 6, "zolc"},
        {"a pair for a letter", text.c_str(), 8, 10, "x"},
        {"a letter for a pair", text.c_str(), 11, 12, "\xF0\x9D\x84\x9E"},
        {"at the very start", text.c_str(), 0, 1, "z"},
        {"at the very end", text.c_str(), 17, 20, "END"},
        {"an insertion", text.c_str(), 10, 10, "new "},
        {"a deletion", text.c_str(), 10, 15, ""},
        {"a replacement with a line break", text.c_str(), 11, 15, "wo\r\nrld"},
        {"a line break removed", text.c_str(), 6, 8, " "},
        {"a CR before an LF", "one\ntwo", 0, 3, "one\r"},
        {"an LF after a CR", "one\rtwo", 4, 4, "\n"},
        {"the whole text", text.c_str(), 0, 20, "all new"},
    };
    for (const auto& c : cases) {
        const std::u16string before = utf8ToUtf16(c.before);
        const std::u16string inserted = utf8ToUtf16(c.inserted);
        std::u16string after = before;
        after.replace(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.end - c.start), inserted);
        // Followed with and without the lines made, as the walker may not have asked yet.
        for (const bool withLines : {true, false}) {
            // A new copy for each round, since replace() changes it in place.
            EditText followed(before);
            if (withLines) followed.makeLines();
            // A refusal would leave the old text in the copy, so the comparison after it would say
            // nothing.
            ASSERT_TRUE(followed.replace(c.start, c.end, inserted)) << c.label;
            if (!withLines) followed.makeLines();
            expectSame(followed, after, std::string(c.label) + (withLines ? " (lines made)" : ""));
        }
    }
}

TEST(Win32EditText, ACutOrJoinedPairIsLeftToAFreshRead) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
    // one.
    const std::u16string text = utf8ToUtf16(
        "a\xF0\x9D\x84\x9E"
        "b");  // a, pair at 1 and 2, b
    // These are the two halves of the pair in the text, each inserted alone below.
    const std::u16string high{static_cast<char16_t>(0xD834)};
    const std::u16string low{static_cast<char16_t>(0xDD1E)};
    struct Case {
        const char* label;
        int start, end;
        std::u16string inserted;
    };
    // The text has four units: a at 0, the pair at 1 and 2, b at 3. In the last two cases the lone
    // half lands beside a half of the same kind, so no new pair forms, and the edit is refused all
    // the same.
    const Case cases[] = {
        {"start inside the pair", 2, 3, u"x"},
        {"end inside the pair", 0, 2, u"x"},
        {"an insertion between its halves", 2, 2, u"x"},
        {"a high half joined to what follows", 0, 1, high},
        {"a low half joined to what precedes", 3, 4, low},
    };
    for (const auto& c : cases) {
        EditText followed(text);
        followed.makeLines();
        EXPECT_FALSE(followed.replace(c.start, c.end, c.inserted)) << c.label;
        // A refused edit must not be half applied: text and map still describe the old content.
        EXPECT_EQ(followed.text, text) << c.label;
        EXPECT_EQ(followed.map.units(), 4) << c.label;
    }
}

}  // namespace
