// The walker over the Linux desktop's own text view, at many widths, with replacements of
// every length (GTK lays the paragraphs out anew on screen) and paragraphs longer than the
// walker's buffer: it meets exactly the words the plain model meets, highlights each where
// it stands, and writes each replacement there.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <random>
#include <string>
#include <vector>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/speller_context.h"
#include "checker_dialog/text_view.h"
#include "platform/gtk/gtk_text_view.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"
#include "tests/checker_dialog/walker_reference.h"
#include "tests/gtk/gtk_state_text_view.h"

namespace {

using checker_dialog_tests::WalkOutcome;
using checker_dialog_tests::WalkStop;
using gtkdesk::TextViewState;

using GtkView = gtk_tests::GtkStateTextView;

// Answers each stop at once with the case's replacements, as the user pressing Change.
class ReplacingOwner final : public checker_dialog::CheckWalkerOwner {
public:
    ReplacingOwner(TextViewState& s, const std::vector<std::vector<std::string>>& decisions)
        : m_s(s), m_decisions(decisions) {}
    void showMisspelling(std::string_view word) override {
        const auto [start, end] = gtkdesk::textGetSel(m_s);
        const std::string& text = gtkdesk::textGet(m_s);
        if (m_s.filled) {
            // Shown: GTK's buffer holds the window around the stop, the stop highlighted in it.
            GtkTextIter a, b;
            gtk_text_buffer_get_selection_bounds(m_s.buffer, &a, &b);
            gchar* selected = gtk_text_buffer_get_text(m_s.buffer, &a, &b, TRUE);
            shownInWindow.push_back(
                m_s.windowStart <= start && end <= m_s.windowEnd &&
                std::string(selected) ==
                    text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
            g_free(selected);
        }
        stops.push_back(
            {start, end, std::string(word),
             text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))});
        pending = true;
    }
    void endWalk() override {}
    std::vector<std::string> decision(std::size_t k) const { return m_decisions[k % m_decisions.size()]; }

    std::vector<WalkStop> stops;
    std::vector<bool> shownInWindow;
    bool pending = false;

private:
    TextViewState& m_s;
    // Held by reference, as the view state is: both must outlive the owner.
    const std::vector<std::vector<std::string>>& m_decisions;
};

// With blanks, about one inner character in six is a space, but never the first or the last, so
// the replacement has a letter at both ends.
std::string letters(std::mt19937& rng, int length, bool blanks) {
    std::string s;
    for (int i = 0; i < length; ++i)
        s +=
            (blanks && i > 0 && i + 1 < length && rng() % 6 == 0) ? ' ' : static_cast<char>('a' + rng() % 26);
    return s;
}

TEST(GtkWalkerReflow, ReplacementsLandOnTheirWordsAndEveryWordIsMetOnce) {
    checker_dialog_tests::ScopedHome home;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [](const std::string&) {}};
    ASSERT_TRUE(context.setUp());
    static const char* const words[] = {"the",  "cat",   "sat",         "on",         "mat",          "a",
                                        "teh",  "wrod",  "tset",        "recieve",    "speling",      "isn't",
                                        "end.", "(yes)", "caf\xc3\xa9", "well-known", "WWWWWWWWWWWW", "x"};
    // The fixed seed gives the same texts, widths and decisions on each run, so a failing round
    // can be repeated.
    std::mt19937 rng(20261218);
    int replaced = 0, long_ = 0;
    for (int round = 0; round < 120; ++round) {
        TextViewState s;
        GtkWidget* window = gtk_tests::laidOutTextView(s, 120 + static_cast<int>(rng() % 340));

        std::string text;
        // Every twentieth text has paragraphs of several thousand bytes, mostly of one correct
        // word (after a replacement GTK lays out the whole paragraph again).
        const bool longParagraphs = round % 20 == 0;
        const int count =
            longParagraphs ? 1500 + static_cast<int>(rng() % 500) : 1 + static_cast<int>(rng() % 60);
        for (int i = count; i > 0; --i) {
            text += longParagraphs && rng() % 10 != 0 ? "the" : words[rng() % std::size(words)];
            // A short text breaks its paragraph after about one word in six. In a long one each
            // kind of break has a chance of 1 in 1500 per word, so 1500 to 1999 words make only a
            // few paragraphs.
            const unsigned r = rng() % (longParagraphs ? 1500 : 12);
            text += r == 0 ? "\n" : r == 1 ? "\r\n" : r == 2 ? "  " : r == 3 ? "\t" : " ";
        }
        // An empty list leaves the word as it is, while a list holding one empty string deletes
        // it. Two strings mean two replacements in a row at the same stop, the second much longer
        // than the first.
        std::vector<std::vector<std::string>> decisions;
        for (int i = 1 + static_cast<int>(rng() % 8); i > 0; --i) {
            const unsigned k = rng() % 10;
            if (k < 3)
                decisions.push_back({});
            else if (k < 4)
                decisions.push_back({""});
            else if (k < 7)
                decisions.push_back({letters(rng, 1 + static_cast<int>(rng() % 12), false)});
            else if (k < 9)
                decisions.push_back({letters(rng, 10 + static_cast<int>(rng() % 60), true)});
            else
                decisions.push_back({letters(rng, 3, false), letters(rng, 80, false)});
        }

        gtkdesk::textSet(s, text);
        GtkView view(s);
        ReplacingOwner owner(s, decisions);
        checker_dialog::CheckWalker walker{view, context, owner};
        walker.startWalk();
        // The limit of 5000 stops ends a walk that would go on for ever, which the check of
        // finished() below then reports.
        while (owner.pending && !walker.finished() && owner.stops.size() < 5000) {
            // Cleared before the walker moves on, so that it is set again only if another word is
            // shown; otherwise the loop ends.
            owner.pending = false;
            for (const std::string& r : owner.decision(owner.stops.size() - 1)) walker.replaceSelection(r);
            walker.nextMisspelling();
        }
        ASSERT_TRUE(walker.finished()) << "'" << text << "'";
        // The reference walks the original text, not the view's edited one, and applies the same
        // decisions itself.
        const WalkOutcome expected = checker_dialog_tests::referenceWalk(
            context.checker(), text, [&owner](std::size_t k, std::string_view) { return owner.decision(k); });
        ASSERT_NE(walker.result(), nullptr);
        EXPECT_EQ(owner.stops, expected.stops) << "'" << text << "'";
        EXPECT_EQ(std::string(walker.result()), expected.result) << "'" << text << "'";
        if (expected.result != text) ++replaced;
        if (longParagraphs && text.size() > std::size_t{6000}) ++long_;
        gtk_widget_destroy(window);
    }
    EXPECT_GT(replaced, 60) << "too few cases replaced words";
    // Rounds 0, 20, 40, 60, 80 and 100 are the long ones, hence six.
    EXPECT_EQ(long_, 6) << "a text meant to have long paragraphs is short";
}

// The walker over a long text shown in a window of GTK's buffer (the view is filled, as on
// screen): every stop lies in the window and is highlighted there, replacements of other
// lengths and multi-byte words near the window's edges included, and the result is the
// whole text with every replacement.
TEST(GtkWalkerReflow, AWindowedViewShowsEveryStopAndYieldsTheWholeText) {
    checker_dialog_tests::ScopedHome home;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [](const std::string&) {}};
    ASSERT_TRUE(context.setUp());
    std::mt19937 rng(20270104);
    static const char* const words[] = {"the",          "cat",          "sat",       "on",
                                        "\xe2\x82\xac", "\xe2\x80\x94", "well-known"};
    std::string text;
    while (text.size() < 300000) {
        text += rng() % 300 == 0 ? (rng() % 2 ? "teh" : "wrod") : words[rng() % std::size(words)];
        const unsigned r = rng() % 14;
        text += r == 0 ? "\n" : r == 1 ? "\r\n" : " ";
    }
    const std::vector<std::vector<std::string>> decisions = {
        {}, {"the"}, {"considerably longer words"}, {""}, {"\xe2\x82\xac \xe2\x80\x94 the"}};
    TextViewState s;
    GtkWidget* window = gtk_tests::laidOutTextView(s, 300);
    gtkdesk::textSet(s, text);
    gtkdesk::textFill(s);
    GtkView view(s);
    ReplacingOwner owner(s, decisions);
    checker_dialog::CheckWalker walker{view, context, owner};
    walker.startWalk();
    while (owner.pending && !walker.finished() && owner.stops.size() < 5000) {
        owner.pending = false;
        for (const std::string& r : owner.decision(owner.stops.size() - 1)) walker.replaceSelection(r);
        walker.nextMisspelling();
    }
    ASSERT_TRUE(walker.finished()) << owner.stops.size() << " stops";
    const WalkOutcome expected = checker_dialog_tests::referenceWalk(
        context.checker(), text, [&owner](std::size_t k, std::string_view) { return owner.decision(k); });
    EXPECT_GT(expected.stops.size(), 100u);
    EXPECT_EQ(owner.stops, expected.stops);
    EXPECT_EQ(owner.shownInWindow, std::vector<bool>(owner.stops.size(), true));
    ASSERT_NE(walker.result(), nullptr);
    EXPECT_EQ(std::string(walker.result()), expected.result);
    EXPECT_LE(gtk_text_buffer_get_char_count(s.buffer), TextViewState::kWindowSize);
    gtk_widget_destroy(window);
}

}  // namespace
