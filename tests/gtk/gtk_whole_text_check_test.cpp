// On the Linux desktop's text view at the check dialog's width, with the real speller:
// checking a plain text whole agrees with walking GTK's display lines, and costs no layout.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <random>
#include <string>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/speller_context.h"
#include "checker_dialog/text_view.h"
#include "checker_dialog/whole_text_check.h"
#include "platform/gtk/gtk_text_view.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"
#include "tests/gtk/gtk_state_text_view.h"

namespace {

using gtkdesk::TextViewState;

using GtkView = gtk_tests::GtkStateTextView;

struct Owner : checker_dialog::CheckWalkerOwner {
    int stops = 0;
    void showMisspelling(std::string_view) override { ++stops; }
    void endWalk() override {}
};

TEST(GtkWholeTextCheck, AgreesWithTheWalkOverGtkDisplayLines) {
    checker_dialog_tests::ScopedHome home;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [](const std::string&) {}};
    ASSERT_TRUE(context.setUp());
    static const char* const words[] = {
        "the",           "cat",   "sat",       "on",   "mat",          "remarkable",
        "extraordinary", "isn't", "(quietly)", "end.", "yes,",         "no;",
        "caf\xc3\xa9",   "wrod",  "teh",       "x",    "WWWWWWWWWWWW", "tab\tbed",
    };
    // Rarely, words that only the view can divide.
    static const char* const tricky[] = {
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "well-known", "a!b", "50%", "1.5",
    };
    std::mt19937 rng(1218);
    int agreed = 0, takenWhole = 0;
    for (int round = 0; round < 150; ++round) {
        // Widths around the check dialog's view (about 430 pixels) and narrower ones.
        TextViewState s;
        GtkWidget* window = gtk_tests::laidOutTextView(s, 200 + static_cast<int>(rng() % 260));

        std::string text;
        const bool clean = rng() % 2 == 0;
        for (int i = static_cast<int>(rng() % 40); i > 0; --i) {
            std::string w =
                rng() % 150 == 0 ? tricky[rng() % std::size(tricky)] : words[rng() % std::size(words)];
            if (clean && (w == "wrod" || w == "teh" || w[0] == 'W')) w = "word";
            text += w;
            const unsigned r = rng() % 10;
            text += r == 0 ? "\n" : r == 1 ? "\r\n" : r == 2 ? "  " : " ";
        }
        gtkdesk::textSet(s, text);
        GtkView view(s);
        ASSERT_GT(view.longestUnbrokenRun(), 0);
        const bool whole =
            checker_dialog::wholeTextHasNoMisspelling(text, context, view.longestUnbrokenRun());
        EXPECT_EQ(s.paragraphsLaidOut, 0) << "checking whole laid out the text";
        Owner owner;
        checker_dialog::CheckWalker walker{view, context, owner};
        walker.startWalk();
        while (!walker.finished()) walker.nextMisspelling();
        if (whole) {
            EXPECT_EQ(owner.stops, 0) << "'" << text << "'";
            ++takenWhole;
        }
        agreed += whole == (owner.stops == 0);
        gtk_widget_destroy(window);
    }
    EXPECT_GT(takenWhole, 20);
    EXPECT_GT(agreed, 100);
}

// The walk lays out only as far as it has read: a misspelling in the first paragraph of a
// long text with blank lines and paragraphs ending in full stops is shown after laying
// out a few paragraphs, and Skip and Change move on without laying out the rest.
TEST(GtkWholeTextCheck, TheWalkLaysOutOnlyWhatItReads) {
    checker_dialog_tests::ScopedHome home;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [](const std::string&) {}};
    ASSERT_TRUE(context.setUp());
    TextViewState s;
    GtkWidget* window = gtk_tests::laidOutTextView(s, 300);
    std::string text = "The wrod and teh cat.\n\nA recieve here.\n\n";
    for (int i = 0; i < 400; ++i)
        text += "Another paragraph of plain words that wraps in this view once or twice.\n\n";
    gtkdesk::textSet(s, text);
    GtkView view(s);
    Owner owner;
    checker_dialog::CheckWalker walker{view, context, owner};
    walker.startWalk();
    EXPECT_EQ(owner.stops, 1);
    EXPECT_LE(s.paragraphsLaidOut, 3);
    walker.replaceSelection("word");
    walker.nextMisspelling();
    EXPECT_EQ(owner.stops, 2);
    walker.nextMisspelling();
    EXPECT_EQ(owner.stops, 3);
    EXPECT_LE(s.paragraphsLaidOut, 6);
    gtk_widget_destroy(window);
}

// Text the plain-text rule accepts is broken by GTK only after a space or a tab.
TEST(GtkWholeTextCheck, PlainTextWrapsOnlyAfterBlanks) {
    static const char* const letters[] = {"a", "Z", "9", "W", "m", "i", "\xc3\xa9", "\xc5\x92"};
    static const char* const marks[] = {".", ",", ";", ":", "'", "\"", ")", "!", "?", "-"};
    static const char* const gaps[] = {" ", " ", " ", "  ", "\t", ""};
    std::mt19937 rng(99);
    TextViewState s;
    GtkWidget* window = gtk_tests::laidOutTextView(s, 300);
    const int longest = gtkdesk::textLongestUnbrokenRun(s);
    int checked = 0, wraps = 0;
    for (int round = 0; round < 3000 && checked < 300; ++round) {
        std::string paragraph;
        for (int words = static_cast<int>(rng() % 80); words > 0; --words) {
            if (rng() % 10 == 0) paragraph += rng() % 2 ? "(" : "\"";
            for (int i = 1 + static_cast<int>(rng() % 10); i > 0; --i)
                paragraph += letters[rng() % std::size(letters)];
            if (rng() % 3 == 0) paragraph += marks[rng() % std::size(marks)];
            paragraph += gaps[rng() % std::size(gaps)];
        }
        if (!checker_dialog::plainTextWrapsAtBlanks(paragraph, longest)) continue;
        ++checked;
        gtkdesk::textSet(s, paragraph);
        for (int line = 1; line < gtkdesk::textLineCount(s); ++line) {
            const int start = gtkdesk::textLineIndex(s, line);
            const char before = paragraph[static_cast<std::size_t>(start) - 1];
            EXPECT_TRUE(before == ' ' || before == '\t') << "'" << paragraph << "' broken at " << start;
            ++wraps;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(wraps, 150);
    gtk_widget_destroy(window);
}

}  // namespace
