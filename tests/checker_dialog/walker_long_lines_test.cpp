// Lines of 4096 bytes and more: nothing is written outside the line buffer, and the
// rest of such a line is examined too, words across the buffer's edge included.
#include <string>

#include "checker_dialog/check_walker.h"
#include "tests/checker_dialog/walker_fixture.h"

namespace checker_dialog_tests {
namespace {

// Puts misspellings before, across and after the edge of the walker's line buffer and checks that
// each is highlighted where it stands. Texts are measured from kCapacity, so the cases move with
// the buffer's size. The parameterised test slides one word along a long line between two short
// ones, while the others cover a replacement, a run without blanks and a two-byte character.
constexpr int kCapacity = checker_dialog::CheckWalker::kLineCapacity;

// Correct words, blank-separated, exactly `length` bytes long.
std::string correctRun(std::size_t length) {
    std::string s;
    while (s.size() + 5 <= length) s += "word ";
    // Pads with blanks and never cuts a word: length 12 gives "word word " and two more blanks.
    // The run therefore ends in a blank, and text added after it starts a new word.
    s.resize(length, ' ');
    return s;
}

struct LongLineCase {
    const char* name;
    std::size_t before;  // bytes of correct text before the misspelling on its line
    std::string after;   // what follows it on the line
};

void PrintTo(const LongLineCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds test names from this, so a case name must be unique and hold only letters,
// digits and underscores.
std::string caseName(const ::testing::TestParamInfo<LongLineCase>& param) {
    return param.param.name;
}

class LongLine : public WalkerTest, public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongLine, TheMisspellingIsFoundAtItsPlace) {
    const auto& c = GetParam();
    const std::string line = correctRun(c.before) + "wrod" + c.after;
    const std::string text = "teh first\r\n" + line + "\r\nlast tset";
    load(text);
    skipToEnd();
    // "teh first" is 9 bytes and its line break 2.
    const int lineStart = 11;
    EXPECT_EQ(owner.stops, (std::vector<Stop>{{"teh", 0, 3, "teh"},
                                              {"wrod", lineStart + static_cast<int>(c.before),
                                               lineStart + static_cast<int>(c.before) + 4, "wrod"},
                                              {"tset", static_cast<int>(text.size()) - 4,
                                               static_cast<int>(text.size()), "tset"}}));
    EXPECT_EQ(result(), text);
}

// The word is 4 bytes long, so kCapacity - 4 ends it on the buffer's last byte, kCapacity - 2
// leaves two bytes on each side of the edge, and kCapacity - 3 puts one byte over.
INSTANTIATE_TEST_SUITE_P(Lengths, LongLine,
                         ::testing::Values(LongLineCase{"EndsJustBeforeTheBufferEdge", kCapacity - 5, ""},
                                           LongLineCase{"FillsTheBufferExactly", kCapacity - 4, ""},
                                           LongLineCase{"StraddlesTheBufferEdge", kCapacity - 2, " word"},
                                           LongLineCase{"StartsRightAtTheEdge", kCapacity, " word"},
                                           LongLineCase{"FarPastTheFirstBuffer", 3 * kCapacity + 100,
                                                        " more words here"},
                                           LongLineCase{"OneByteLongerThanTheBuffer", kCapacity - 3, ""}),
                         caseName);

TEST_F(WalkerTest, AReplacementEarlyInALongLineShiftsTheStopsOfItsLaterParts) {
    const std::string line = "teh " + correctRun(2 * kCapacity) + "wrod end";
    load(line);
    walker.startWalk();
    walker.replaceSelection("there");
    walker.nextMisspelling();
    ASSERT_EQ(owner.stops.size(), 2u);
    // 4 bytes of "teh ", then the run, then 2 because "there" is two bytes longer than "teh".
    const int expected = 4 + 2 * kCapacity + 2;
    EXPECT_EQ(owner.stops[1], (Stop{"wrod", expected, expected + 4, "wrod"}));
    walker.nextMisspelling();
    EXPECT_EQ(result(), "there " + correctRun(2 * kCapacity) + "wrod end");
}

TEST_F(WalkerTest, ALongRunWithoutBlanksIsWalkedSafelyAndTheLineGoesOn) {
    const std::string run(3 * kCapacity + 7, 'x');
    const std::string text = run + " wrod\nteh";
    load(text);
    skipToEnd();
    // How many stops the run itself causes is left open; each one only has to highlight its own
    // word.
    for (const auto& s : owner.stops) EXPECT_EQ(s.highlighted, s.word) << s.start;
    // Guards the size() - 2 index below, which would wrap around with fewer than two stops.
    ASSERT_GE(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[owner.stops.size() - 2],
              (Stop{"wrod", static_cast<int>(run.size()) + 1, static_cast<int>(run.size()) + 5, "wrod"}));
    EXPECT_EQ(owner.stops.back().word, "teh");
    EXPECT_EQ(result(), text);
}

TEST_F(WalkerTest, AMultiByteCharacterAtTheBufferEdgeIsNotCutInTwo) {
    // "é" is two bytes; placed so that its first byte is the buffer's last.
    const std::string run = std::string(kCapacity - 1, 'a') + "\xc3\xa9" + std::string(10, 'b');
    load(run + " wrod");
    skipToEnd();
    for (const auto& s : owner.stops) {
        EXPECT_EQ(s.highlighted, s.word) << s.start;
        // The letters fill offsets 0 to kCapacity - 2, so the character's second byte is at
        // kCapacity.
        EXPECT_NE(s.start, kCapacity) << "a stop began inside the character";
    }
    EXPECT_EQ(owner.stops.back().word, "wrod");
}

}  // namespace
}  // namespace checker_dialog_tests
