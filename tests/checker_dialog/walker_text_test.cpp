// The walk over whole texts: empty ones, correct ones, every kind of line end, bytes
// above 127, very many lines, and a cancelled walk.
#include <string>

#include "tests/checker_dialog/walker_fixture.h"

namespace checker_dialog_tests {
namespace {

// Even an empty text has one line. The result must be an empty string and not null, since null is
// what a cancelled walk gives; the pointer is therefore asserted before it is read.
TEST_F(WalkerTest, AnEmptyTextFinishesInsideStartWalkWithAnEmptyResult) {
    load("");
    EXPECT_EQ(edit.lineCount(), 1);
    walker.startWalk();
    EXPECT_EQ(owner.ends, 1);
    EXPECT_TRUE(owner.stops.empty());
    ASSERT_NE(walker.result(), nullptr);
    EXPECT_EQ(walker.result()[0], '\0');
}

TEST_F(WalkerTest, ATextWithoutMisspellingsFinishesInsideStartWalkAndComesBackWhole) {
    const std::string text = "The cat sat on the mat.\r\n\r\nIt was a sunny day.\r\n";
    load(text);
    walker.startWalk();
    // No nextMisspelling call is needed: with nothing to stop at, startWalk runs to the end and
    // tells the owner itself.
    EXPECT_EQ(owner.ends, 1);
    EXPECT_TRUE(owner.stops.empty());
    EXPECT_EQ(result(), text);
    EXPECT_EQ(edit.getSel(), std::make_pair(0, static_cast<int>(text.size())))
        << "the whole text stays selected";
}

TEST_F(WalkerTest, SkippingEveryStopLeavesTheTextAsItWas) {
    const std::string text = "teh cat\r\nsat on teh mat\r\nand wrod";
    load(text);
    skipToEnd();
    EXPECT_EQ(wordsMet(), (std::vector<std::string>{"teh", "teh", "wrod"}));
    EXPECT_EQ(result(), text);
    EXPECT_EQ(owner.ends, 1);
}

// Joins the fixture to a parameter, so the same test body runs once for each kind of line end.
class LineEnds : public WalkerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LineEnds, EveryLineIsExaminedAndEveryHighlightIsTheWord) {
    const std::string eol = GetParam();
    const std::string text = "helo wrld" + eol + eol + "fine words" + eol + "tset" + eol;
    load(text);
    skipToEnd();
    EXPECT_EQ(wordsMet(), (std::vector<std::string>{"helo", "wrld", "tset"}));
    for (const auto& s : owner.stops) EXPECT_EQ(s.highlighted, s.word) << s;
    // The last word sits just before the final line end. With "\r\n" the text is 31 bytes and the
    // word starts at 31 - 2 - 4 = 25; with a single character it is 27 bytes and the start is 22.
    EXPECT_EQ(owner.stops.back().start, static_cast<int>(text.size() - eol.size() - 4));
    EXPECT_EQ(result(), text);
}

// GoogleTest allows only letters, digits and underscores in these names, so the line ends
// themselves can't serve.
std::string lineEndName(const ::testing::TestParamInfo<const char*>& param) {
    const std::string eol = param.param;
    return eol == "\r\n" ? "CrLf" : eol == "\n" ? "Lf" : "Cr";
}

INSTANTIATE_TEST_SUITE_P(LineEndKinds, LineEnds, ::testing::Values("\r\n", "\n", "\r"), lineEndName);

TEST_F(WalkerTest, MixedLineEndsInOneText) {
    const std::string text = "teh\r\nwrod\nhelo\rtset";
    load(text);
    skipToEnd();
    // Positions count every line end byte: "\r\n" takes 3 and 4, so "wrod" starts at 5, while the
    // single "\n" at 9 and "\r" at 14 move the next word by one.
    EXPECT_EQ(owner.stops, (std::vector<Stop>{{"teh", 0, 3, "teh"},
                                              {"wrod", 5, 9, "wrod"},
                                              {"helo", 10, 14, "helo"},
                                              {"tset", 15, 19, "tset"}}));
}

TEST_F(WalkerTest, BytesAbove127CountAsBytesInTheViewAndForTheChecker) {
    load("caf\xc3\xa9 teh na\xc3\xafve wrod");
    skipToEnd();
    for (const auto& s : owner.stops) EXPECT_EQ(s.highlighted, s.word) << s;
    const auto words = wordsMet();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(std::count(words.begin(), words.end(), "teh"), 1);
    // The accented letters take two bytes each: "teh" is at 6 to 9, the next word fills 10 to 16,
    // and "wrod" starts at 17. Counted in characters it would start at 15.
    EXPECT_EQ(owner.stops.back(), (Stop{"wrod", 17, 21, "wrod"}));
}

TEST_F(WalkerTest, BytesThatAreNotUtf8NeitherCrashNorShiftTheHighlight) {
    const std::string text = "caf\xe9 teh \xff\xfe\x80 wrod \xc3";
    load(text);
    skipToEnd();
    for (const auto& s : owner.stops) EXPECT_EQ(s.highlighted, s.word) << s;
    const auto words = wordsMet();
    // Only the presence of the two words is checked, which leaves open whether the broken bytes
    // around them cause stops of their own.
    EXPECT_NE(std::find(words.begin(), words.end(), "teh"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "wrod"), words.end());
    EXPECT_EQ(result(), text);
}

// The walker has to pass the empty lines in a loop; a nested call for each could exhaust the
// stack. "the " follows the million line ends, so "teh" starts at 1,000,004.
TEST_F(WalkerTest, AMillionEmptyLinesArePassedInOneStepWithoutDeepCalls) {
    const std::string text = std::string(1'000'000, '\n') + "the teh";
    load(text);
    walker.startWalk();
    ASSERT_EQ(owner.stops.size(), 1u);
    EXPECT_EQ(owner.stops[0], (Stop{"teh", 1'000'004, 1'000'007, "teh"}));
    walker.nextMisspelling();
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(result(), text);
}

TEST_F(WalkerTest, ACancelledWalkYieldsNothingEvenWhenItRunsToTheEnd) {
    load("teh cat");
    walker.startWalk();
    EXPECT_TRUE(walker.accepting());
    // Cancelled while the walk waits at "teh". The walk can still go on and the owner is still
    // told of its end, but the result stays null.
    walker.cancelResult();
    EXPECT_FALSE(walker.accepting());
    walker.nextMisspelling();
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(walker.result(), nullptr);
}

}  // namespace
}  // namespace checker_dialog_tests

namespace checker_dialog_tests {
namespace {

// Aspell takes a text up to its NUL; the words after a NUL on the same line are checked as
// the line's next part, in their places.
TEST_F(WalkerTest, WordsAfterANulOnTheSameLineAreCheckedToo) {
    // The length 16 is given because a string built from the bare literal would end at the NUL.
    // The NUL counts as one byte, putting "teh" at 9 and, after the line end at 16, "tset" at 22.
    const std::string text = std::string("wrod\0def teh end", 16) + "\nlast tset";
    load(text);
    skipToEnd();
    EXPECT_EQ(owner.stops,
              (std::vector<Stop>{{"wrod", 0, 4, "wrod"}, {"teh", 9, 12, "teh"}, {"tset", 22, 26, "tset"}}));
    ASSERT_NE(walker.result(), nullptr);
    // Built with the text's size, as reading up to the first NUL would compare only "wrod".
    EXPECT_EQ(std::string(walker.result(), text.size()), text);
}

}  // namespace
}  // namespace checker_dialog_tests
