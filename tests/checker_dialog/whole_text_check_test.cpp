// Checking a plain text whole finds a misspelling exactly when walking its display lines
// does, so a text without one can be taken as it stands without dividing it into lines.
#include "checker_dialog/whole_text_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "checker_dialog/text_view.h"
#include "tests/checker_dialog/walker_fixture.h"

namespace checker_dialog_tests {
namespace {

using checker_dialog::plainTextWrapsAtBlanks;
using checker_dialog::wholeTextHasNoMisspelling;

TEST(PlainText, AcceptsOnlyTextThatBreaksAfterBlanks) {
    using namespace std::literals;
    struct Case {
        std::string_view text;
        bool plain;
    };
    const Case cases[] = {
        {"The cat sat on the mat."sv, true},
        {"Quick, brown (fox); \"jumps\" - isn't it? Yes! 15 and 34."sv, true},
        {"1.5"sv, false},  // a digit after a mark: only the view knows
        {"caf\xc3\xa9 na\xc3\xafve \xc5\x93uvre"sv, true},
        {"\ttab\tline "sv, true},  // tabs count in a run: some views break only at spaces
        {"\ttabbed\tline "sv, false},
        {""sv, true},
        {"well-known"sv, false},    // a break may follow the hyphen
        {"end.(aside)"sv, false},   // and a full stop before "("
        {"wow!Great"sv, false},     // and "!" before a letter
        {"a,1"sv, false},           // and "," before a digit
        {"(a)(b)"sv, false},        // and ")" before "("
        {"path/to/file"sv, false},  // other symbols: only the view knows
        {"50% off"sv, false},
        {"a\xc2\xa0non-breaking space"sv, false},
        {"\xe2\x82\xac 5"sv, false},
        {"nul\0byte"sv, false},
        {"abcdefghij"sv, true},  // exactly the longest run allowed below
        {"abcdefghijk"sv, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainTextWrapsAtBlanks(c.text, 10), c.plain) << "'" << c.text << "'";
    EXPECT_FALSE(plainTextWrapsAtBlanks("any", 0));
}

class WholeTextCheck : public WalkerTest {};

TEST_F(WholeTextCheck, LongParagraphsAreCheckedInPiecesCutAfterBlanks) {
    std::string paragraph;
    while (paragraph.size() < 9000) paragraph += "remarkable ";
    EXPECT_TRUE(wholeTextHasNoMisspelling(paragraph, context, 40));
    EXPECT_FALSE(wholeTextHasNoMisspelling(paragraph + "wrod", context, 40));
    EXPECT_FALSE(wholeTextHasNoMisspelling("fine\r\nlines\n\nteh end", context, 40));
    EXPECT_TRUE(wholeTextHasNoMisspelling("fine\r\nlines\n\nthe end\n", context, 40));
    EXPECT_TRUE(wholeTextHasNoMisspelling("", context, 40));
    const checker_dialog::SpellerContext notSetUp{"", hostSpellerOptions(), {}};
    EXPECT_FALSE(wholeTextHasNoMisspelling("the end", notSetUp, 40));
    EXPECT_FALSE(wholeTextHasNoMisspelling("the end", context, 0));
}

// A long text is checked in parts, each on its own thread with its own speller, after its
// head alone: a misspelling in any part, next to a cut or in the last word, still sends it
// to the walk.
TEST_F(WholeTextCheck, ALongTextCheckedInPartsFindsAMisspellingInAnyPart) {
    std::string text;
    for (int i = 0; text.size() < 600 * 1024; ++i)
        text +=
            i % 3 == 0 ? "The quiet river ran past the garden.\r\n" : "Careful people travel in summer.\n";
    const auto withWrod = [&](std::size_t at) {
        std::string t = text;
        const std::size_t space = t.find(' ', at);
        return space == std::string::npos ? t + " wrod" : t.insert(space + 1, "wrod ");
    };
    const std::size_t quarter = text.size() / 4;
    struct Case {
        const char* what;
        std::string text;
        int longestRun;
        bool clean;
    };
    const Case cases[] = {
        {"clean", text, 40, true},
        {"clean, a view that never breaks", text, checker_dialog::TextView::kNeverBreaks, true},
        {"at the start", withWrod(0), 40, false},
        {"in the last line of the head checked first", withWrod(text.find('\n', 16 * 1024) - 10), 40, false},
        {"just after that head", withWrod(text.find('\n', 16 * 1024) + 1), 40, false},
        {"in the second quarter", withWrod(quarter + 100), 40, false},
        {"just after the cut of two parts", withWrod(text.find('\n', 2 * quarter) + 1), 40, false},
        {"in the last quarter", withWrod(3 * quarter + 5000), 40, false},
        {"as the last word", text + "wrod", 40, false},
        {"a paragraph that is not plain, late", text.substr(0, 3 * quarter) + "path/to/file\n" + text, 40,
         false},
    };
    for (const unsigned threads : {1u, 2u, 4u})
        for (const Case& c : cases)
            EXPECT_EQ(wholeTextHasNoMisspelling(c.text, context, c.longestRun, threads), c.clean)
                << c.what << ", " << threads << " threads";
}

// The parts' spellers read the personal word list as the dialog's own does.
TEST_F(WholeTextCheck, EveryPartAcceptsTheWordsOfThePersonalList) {
    context.addToPersonal("zorblaxian");
    context.tearDown();
    ASSERT_TRUE(context.setUp());
    std::string text;
    while (text.size() < 600 * 1024) text += "The zorblaxian river ran past the garden.\n";
    EXPECT_TRUE(wholeTextHasNoMisspelling(text, context, 40, 4));
    EXPECT_FALSE(wholeTextHasNoMisspelling(text + "zorblaxians", context, 40, 4));
}

// Random texts at random wrap widths: wherever the text is plain, checking it whole says
// "no misspelling" exactly when the walk over its display lines makes no stop; where it is
// not, it never says so.
TEST_F(WholeTextCheck, AgreesWithTheWalkOverDisplayLines) {
    static const char* const words[] = {
        "the",
        "cat",
        "sat",
        "on",
        "mat",
        "remarkable",
        "extraordinary",
        "isn't",
        "(quietly)",
        "end.",
        "yes,",
        "no;",
        "caf\xc3\xa9",
        "wrod",
        "teh",
        "x",
        "abcdefghijklmnop",
        "well-known",
        "50%",
        "tab\tbed",
    };
    std::mt19937 rng(42);
    int plainTexts = 0, takenWhole = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 30);
        const bool clean = rng() % 2 == 0;
        for (int i = 0; i < count; ++i) {
            std::string w = words[rng() % std::size(words)];
            if (clean && (w == "wrod" || w == "teh")) w = "word";
            text += w;
            const unsigned r = rng() % 10;
            text += r == 0 ? "\n" : r == 1 ? "\r\n" : r == 2 ? "  " : " ";
        }
        const int width = 4 + static_cast<int>(rng() % 30);
        load(text, width);
        bool plain = true;
        for (std::size_t pos = 0; pos <= text.size();) {
            std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            plain = plain && plainTextWrapsAtBlanks(std::string_view(text).substr(pos, end - pos), width);
            pos = end + 1;
        }
        const bool whole = wholeTextHasNoMisspelling(text, context, edit.longestUnbrokenRun());
        owner.stops.clear();
        checker_dialog::CheckWalker fresh{view, context, owner};
        fresh.startWalk();
        while (!fresh.finished()) fresh.nextMisspelling();
        const bool walkClean = owner.stops.empty();
        if (whole) {
            EXPECT_TRUE(walkClean) << "'" << text << "' at width " << width;
        }
        if (plain) {
            ++plainTexts;
            EXPECT_EQ(whole, walkClean) << "'" << text << "' at width " << width;
        }
        takenWhole += whole;
    }
    // Both kinds of text came up often.
    EXPECT_GT(plainTexts, 100);
    EXPECT_GT(takenWhole, 50);
}

}  // namespace
}  // namespace checker_dialog_tests
