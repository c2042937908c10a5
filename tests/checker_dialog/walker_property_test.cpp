// Random texts with misspellings, random wrap widths and random replacements at the
// stops: the walker meets every word once, highlights it where it stands and writes each
// replacement exactly there, as the plain model does. WALKER_PROPERTY_CASES and
// WALKER_PROPERTY_SEED set how many cases run and from which seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "checker_dialog/speller_context.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"
#include "tests/checker_dialog/walker_reference.h"

namespace checker_dialog_tests {
namespace {

// Draws random cases from consecutive seeds and walks each one twice, once with the plain model
// and once with the real walker in a wrapped edit, then compares the two outcomes. CaseMaker
// supplies the text, the wrap width and what to do at the stops. Both walks ask the same decision
// function by stop number, so they replace alike as long as they stop alike. One speller serves
// the whole run, and totals at the end check that the random cases were demanding enough.
std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    // Unset or empty gives the fallback, while text that is no number gives 0.
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

struct RandomCase {
    std::string text;
    int width = 0;
    std::vector<std::vector<std::string>> decisions;  // used in turn, stop by stop
};

std::string printable(const std::string& s) {
    std::ostringstream os;
    // Unsigned, so that a byte such as 0xc3 prints as \xc3 and not as a sign-extended number.
    for (unsigned char c : s) {
        if (c == '\r')
            os << "\\r";
        else if (c == '\n')
            os << "\\n";
        else if (c == '\t')
            os << "\\t";
        else if (c < 0x20 || c >= 0x7f)
            os << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        else
            os << c;
    }
    return os.str();
}

class CaseMaker {
public:
    explicit CaseMaker(std::uint64_t seed) : m_rng(seed) {}

    // The draws come from one generator in sequence, so adding, dropping or moving one changes
    // those after it and the case that a known seed yields.
    RandomCase make() {
        RandomCase c;
        // About two cases in a hundred are one paragraph of 900 to 1300 words with no break
        // between them, usually several thousand bytes.
        const bool longParagraph = chance(2);
        const int words = longParagraph ? pick(900, 1300) : pick(1, 60);
        for (int i = 0; i < words; ++i) {
            c.text += word();
            if (i + 1 < words) c.text += (!longParagraph && chance(8)) ? paragraphBreak() : separator();
        }
        // A break at the very start or end gives the text an empty first or last line.
        if (chance(10)) c.text = paragraphBreak() + c.text;
        if (chance(10)) c.text += paragraphBreak();
        const int w = pick(0, 99);
        // A fifth of the cases are not wrapped, three tenths get widths of 1 to 12 that cut many
        // words in two, and the rest get 13 to 60.
        c.width = w < 20 ? 0 : w < 50 ? pick(1, 12) : pick(13, 60);
        const int n = pick(1, 12);
        for (int i = 0; i < n; ++i) c.decisions.push_back(decision());
        return c;
    }

private:
    // The standard does not fix how this distribution maps the generator's numbers, so a seed may
    // give another case with another standard library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    template <class T, std::size_t N>
    const T& oneOf(const T (&items)[N]) {
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(N) - 1))];
    }

    std::string word() {
        static const char* const correct[] = {"the",
                                              "cat",
                                              "sat",
                                              "on",
                                              "a",
                                              "mat",
                                              "and",
                                              "word",
                                              "words",
                                              "it's",
                                              "don't",
                                              "well-known",
                                              "caf\xc3\xa9",
                                              "na\xc3\xafve",
                                              "42",
                                              "I",
                                              "is",
                                              "longer",
                                              "extraordinarily",
                                              "x"};
        // The label is not relied on: the model runs the checker itself, so that decides which
        // entries cause a stop. The addresses are there for the URL filter.
        static const char* const wrong[] = {"teh",
                                            "wrod",
                                            "tset",
                                            "helo",
                                            "qzxv",
                                            "recieve",
                                            "speling",
                                            "abcdefghijklmnopqrstuvw",
                                            "tehh'",
                                            "wrodwrodwrodwrodwrodwrod",
                                            "caf\xc3\xa8x",
                                            "\xc3\xa9tset",
                                            "http://exmaple.com/teh",
                                            "teh@wrod.com"};
        std::string w = chance(35) ? oneOf(wrong) : oneOf(correct);
        // The braced list lives only until the end of this statement and oneOf returns a reference
        // into it, so the item is used at once.
        if (chance(10)) w += oneOf({",", ".", "!", "?", ";"});
        // Comes after the punctuation, so "teh," becomes "(teh,)".
        if (chance(4)) w = "(" + w + ")";
        return w;
    }
    std::string separator() {
        // Repeats act as weights: six picks in ten are a single blank.
        static const char* const seps[] = {" ", " ", " ", " ", " ", " ", "  ", "\t", " \t ", "   "};
        return oneOf(seps);
    }
    std::string paragraphBreak() {
        static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n"};
        return oneOf(breaks);
    }
    std::string letters(int length, bool blanks) {
        std::string s;
        // Blanks fall only between the first and last letter, so a replacement of one or two
        // letters has none.
        for (int i = 0; i < length; ++i)
            s += (blanks && i > 0 && i + 1 < length && chance(15)) ? ' '
                                                                   : static_cast<char>('a' + pick(0, 25));
        return s;
    }
    std::string replacement() {
        static const char* const fixed[] = {"", "a", "the", "there", "word", "a lot", "x y z", "teh"};
        const int k = pick(0, 99);
        if (k < 40) return oneOf(fixed);
        if (k < 75) return letters(pick(1, 60), true);
        // Unbroken runs of 30 to 120 letters can be longer than the widest wrap of 60, so the
        // replacement itself gets cut into display lines.
        if (k < 90) return letters(pick(30, 120), false);
        return "caf\xc3\xa9 " + letters(pick(1, 8), false);
    }
    std::vector<std::string> decision() {
        // 35 in 100 skip the stop, 55 replace once and 10 replace twice at the same stop.
        const int k = pick(0, 99);
        if (k < 35) return {};
        if (k < 90) return {replacement()};
        return {replacement(), replacement()};
    }

    std::mt19937_64 m_rng;
};

class WalkerProperty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.setUp()) << (errors.empty() ? "" : errors.front()); }

    ScopedHome home;
    std::vector<std::string> errors;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [this](const std::string& m) { errors.push_back(m); }};
};

TEST_F(WalkerProperty, EveryWordOnceAndEveryReplacementOnItsWordWhateverTheWrapping) {
    const std::uint64_t cases = envNumber("WALKER_PROPERTY_CASES", 3000);
    const std::uint64_t seed = envNumber("WALKER_PROPERTY_SEED", 20261218);
    int failures = 0;
    std::size_t stops = 0;
    std::size_t reflowed = 0;  // cases whose replacements changed a wrapped text
    // Ends early after three failing cases, so the totals below may then fall short as well.
    for (std::uint64_t i = 0; i < cases && failures < 3; ++i) {
        // A new maker for each case lets a reported seed be replayed alone, with
        // WALKER_PROPERTY_SEED set to it and WALKER_PROPERTY_CASES to 1; the totals may then fail
        // on their own.
        CaseMaker maker(seed + i);
        const RandomCase c = maker.make();
        const StopDecision decide = [&c](std::size_t k, std::string_view) {
            // With 3 decisions, stop 7 uses number 1. make() adds at least one, so the divisor is
            // not zero.
            return c.decisions[k % c.decisions.size()];
        };
        const WalkOutcome expected = referenceWalk(context.checker(), c.text, decide);
        const WalkOutcome actual =
            walkerWalk(context, c.text, c.width, decide, 2 * expected.stops.size() + 10);
        // Counted from the model, so the totals measure the random cases and not the walker.
        stops += expected.stops.size();
        if (c.width > 0 && expected.result != c.text) ++reflowed;
        if (actual == expected) continue;
        ++failures;
        std::ostringstream why;
        why << "seed " << seed + i << ", wrap width " << c.width << ", text \"" << printable(c.text)
            << "\"\n";
        // Runs to the longer of the two lists; a stop that one side lacks shows as "-".
        for (std::size_t k = 0; k < std::max(expected.stops.size(), actual.stops.size()); ++k) {
            const auto show = [](const std::vector<WalkStop>& v, std::size_t j) {
                if (j >= v.size()) return std::string("-");
                const auto& s = v[j];
                return printable(s.word) + " @" + std::to_string(s.start) + ".." + std::to_string(s.end) +
                       " '" + printable(s.highlighted) + "'";
            };
            why << "  stop " << k << ": expected " << show(expected.stops, k) << ", walker "
                << show(actual.stops, k) << "\n";
        }
        why << "  expected result \"" << printable(expected.result) << "\"\n  walker result   \""
            << printable(actual.result) << "\"" << (actual.finished ? "" : " (walk did not finish)");
        ADD_FAILURE() << why.str();
    }
    EXPECT_GT(stops, cases) << "the cases hardly stop anywhere";
    // With the default 3000 cases, more than 750 must change a wrapped text.
    EXPECT_GT(reflowed, cases / 4) << "too few cases replace words in wrapped text";
}

}  // namespace
}  // namespace checker_dialog_tests
