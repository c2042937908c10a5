// Where the walker highlights while words are replaced on a line and on the next.
#include "tests/checker_dialog/walker_fixture.h"
#include "tests/checker_dialog/walker_reference.h"

namespace checker_dialog_tests {
namespace {

struct SecondStopCase {
    const char* replacement;
    int delta;
    int secondStart;
    const char* textAfter;
};

void PrintTo(const SecondStopCase& c, std::ostream* os) {
    *os << "'" << c.replacement << "'";
}

std::string replacementName(const ::testing::TestParamInfo<SecondStopCase>& param) {
    const std::string r = param.param.replacement;
    return r.empty() ? "Nothing" : r;
}

class TehCatLine : public WalkerTest, public ::testing::WithParamInterface<SecondStopCase> {};

TEST_P(TehCatLine, SecondStopFollowsTheFirstReplacement) {
    const auto& c = GetParam();
    load("teh cat sat on teh mat");
    walker.startWalk();
    ASSERT_EQ(owner.stops.size(), 1u);
    EXPECT_EQ(owner.stops[0], (Stop{"teh", 0, 3, "teh"}));

    walker.replaceSelection(c.replacement);
    EXPECT_EQ(walker.lineDelta(), c.delta);
    walker.nextMisspelling();
    ASSERT_EQ(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[1], (Stop{"teh", c.secondStart, c.secondStart + 3, "teh"}));

    walker.nextMisspelling();
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(result(), c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(Replacements, TehCatLine,
                         ::testing::Values(SecondStopCase{"the", 0, 15, "the cat sat on teh mat"},
                                           SecondStopCase{"there", 2, 17, "there cat sat on teh mat"},
                                           SecondStopCase{"", -3, 12, " cat sat on teh mat"}),
                         replacementName);

TEST_F(WalkerTest, ReplacingTwiceAtOneStopCountsWhatIsSelectedEachTime) {
    load("teh cat sat on teh mat");
    walker.startWalk();
    walker.replaceSelection("thre");
    EXPECT_EQ(walker.lineDelta(), 1);
    EXPECT_EQ(edit.getSel(), std::make_pair(0, 4)) << "the new text is selected";
    walker.replaceSelection("there");
    EXPECT_EQ(walker.lineDelta(), 2) << "the second replacement adds 5 - 4";
    walker.nextMisspelling();
    ASSERT_EQ(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[1], (Stop{"teh", 17, 20, "teh"}));
}

TEST_F(WalkerTest, TheNextLineStartsAtZeroDeltaWithTheChangesOfTheLineBefore) {
    load("teh cat\r\nsat on teh mat");
    walker.startWalk();
    walker.replaceSelection("there");
    walker.nextMisspelling();
    EXPECT_EQ(walker.lineNumber(), 1);
    EXPECT_EQ(walker.lineDelta(), 0);
    ASSERT_EQ(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[1], (Stop{"teh", 18, 21, "teh"})) << "line 1 now begins at 11";
}

TEST_F(WalkerTest, AReplacementLandsOnWhateverTheUserSelected) {
    load("teh cat sat on teh mat");
    walker.startWalk();
    edit.setSel(4, 7);  // the user drags over "cat"
    walker.replaceSelection("kitten");
    EXPECT_EQ(walker.lineDelta(), 3);
    walker.nextMisspelling();
    ASSERT_EQ(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[1], (Stop{"teh", 18, 21, "teh"}));
    EXPECT_EQ(edit.text(), "teh kitten sat on teh mat");
}

TEST_F(WalkerTest, AWordPushedOntoTheNextLineByRewrapIsExaminedOnce) {
    load("cat teh wrod sun", 12);
    ASSERT_EQ(edit.lineCount(), 2);
    walker.startWalk();
    walker.replaceSelection("thereby");  // "wrod" no longer fits on line 0
    ASSERT_EQ(edit.lineIndex(1), 12);
    walker.nextMisspelling();
    walker.nextMisspelling();
    EXPECT_EQ(owner.stops, (std::vector<Stop>{{"teh", 4, 7, "teh"}, {"wrod", 12, 16, "wrod"}}));
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(result(), "cat thereby wrod sun");
}

TEST_F(WalkerTest, AWordPulledUpOntoTheLineJustFinishedIsExamined) {
    load("cat tehhhhh wrod sun", 12);
    ASSERT_EQ(edit.lineCount(), 2);
    walker.startWalk();
    walker.replaceSelection("the");  // "wrod" moves up onto line 0
    ASSERT_EQ(edit.lineCount(), 2);
    walker.nextMisspelling();
    EXPECT_EQ(wordsMet(), (std::vector<std::string>{"tehhhhh", "wrod"}));
    EXPECT_EQ(owner.stops.back(), (Stop{"wrod", 8, 12, "wrod"}));
    walker.replaceSelection("word");
    walker.nextMisspelling();
    EXPECT_EQ(result(), "cat the word sun");
}

// The first word of a display line fits onto the line before once the word ahead of it
// is shorter; the later stops on that line still land on their words.
TEST_F(WalkerTest, ChangesThatPullTheNextLineUpLandOnTheirWords) {
    load("the cat wrod tset", 10);
    ASSERT_EQ(edit.lineCount(), 2);
    walker.startWalk();
    ASSERT_EQ(owner.stops.size(), 1u);
    EXPECT_EQ(owner.stops[0], (Stop{"wrod", 8, 12, "wrod"}));
    walker.replaceSelection("a");
    walker.nextMisspelling();
    ASSERT_EQ(owner.stops.size(), 2u);
    EXPECT_EQ(owner.stops[1], (Stop{"tset", 10, 14, "tset"}));
    walker.replaceSelection("test");
    walker.nextMisspelling();
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(result(), "the cat a test");
}

// A word longer than the width is cut into display lines; the checker sees it whole.
TEST_F(WalkerTest, AWordWrappedInsideIsExaminedWhole) {
    load("a wrodwrodwrod and teh", 5);
    skipToEnd();
    EXPECT_EQ(owner.stops,
              (std::vector<Stop>{{"wrodwrodwrod", 2, 14, "wrodwrodwrod"}, {"teh", 19, 22, "teh"}}));
}

}  // namespace
}  // namespace checker_dialog_tests

namespace checker_dialog_tests {
namespace {

// Aspell's URL filter takes "x@ke\vwrodwrod" as one address and skips it: a display line
// that ends at the vertical tab must not hand the checker "wrodwrod" alone.
TEST_F(WalkerTest, AWrapBesideAByteTheUrlFilterDoesNotSeparateAtKeepsTheAddressWhole) {
    const std::string text = "see x@ke\vwrodwrod end";
    load(text, 1);
    skipToEnd();
    EXPECT_EQ(wordsMet(), std::vector<std::string>{});
    const auto model = referenceWalk(
        context.checker(), text, [](std::size_t, std::string_view) { return std::vector<std::string>{}; });
    EXPECT_TRUE(model.stops.empty());
    EXPECT_EQ(result(), text);
}

// The URL filter reads a one-byte run on through one blank into the next run, so it takes
// "x @teh" as one address: a display line ending "x " must not hand it "@teh" alone. A run
// of two bytes ends at its blank ("x\ty" is one run, "@teh" the next and checked).
struct RunCase {
    std::string text;
    std::vector<std::string> words;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class OneByteRunBeforeAWrap : public WalkerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(OneByteRunBeforeAWrap, MeetsTheWordsOfTheWholeText) {
    const auto& c = GetParam();
    load(c.text, 1);
    skipToEnd();
    const auto model = referenceWalk(
        context.checker(), c.text, [](std::size_t, std::string_view) { return std::vector<std::string>{}; });
    std::vector<std::string> modelWords;
    for (const auto& s : model.stops) modelWords.push_back(s.word);
    EXPECT_EQ(modelWords, c.words);
    EXPECT_EQ(wordsMet(), c.words);
    EXPECT_EQ(result(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, OneByteRunBeforeAWrap,
                         ::testing::Values(RunCase{"x @teh end", {}}, RunCase{"x\ty @teh", {"teh"}},
                                           RunCase{"a b @teh", {"teh"}}, RunCase{"a b c @teh", {}},
                                           RunCase{"\x10 @ke\vboabdeyb]oard", {}}));

}  // namespace
}  // namespace checker_dialog_tests
