// On the Linux desktop's text view at the check dialog's width, with the real speller:
// checking a text whole agrees exactly with walking the view's lines, whatever the text
// holds (the view never breaks a paragraph), and never puts the text into GTK's buffer.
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

TEST(GtkWholeTextCheck, AgreesWithTheWalkOverTheViewsLines) {
    checker_dialog_tests::ScopedHome home;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [](const std::string&) {}};
    ASSERT_TRUE(context.setUp());
    static const char* const words[] = {
        "the",           "cat",   "sat",       "on",   "mat",          "remarkable",
        "extraordinary", "isn't", "(quietly)", "end.", "yes,",         "no;",
        "caf\xc3\xa9",   "wrod",  "teh",       "x",    "WWWWWWWWWWWW", "tab\tbed",
    };
    // Text a wrapping view could divide anywhere: long runs, marks inside words, quotation
    // marks and dashes, other scripts, an address.
    static const char* const tricky[] = {
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
        "well-known",
        "a!b",
        "50%",
        "1.5",
        "\xe2\x80\x9cquoted\xe2\x80\x9d",
        "it\xe2\x80\x99s",
        "\xe2\x80\x94",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
        "\xf0\x9f\x99\x82",
        "http://wrod.example/teh",
        "wrod\xe2\x80\x94teh",
    };
    std::mt19937 rng(1218);
    int takenWhole = 0, trickyWords = 0;
    for (int round = 0; round < 150; ++round) {
        // Widths around the check dialog's view (about 430 pixels) and narrower ones.
        TextViewState s;
        GtkWidget* window = gtk_tests::laidOutTextView(s, 200 + static_cast<int>(rng() % 260));

        std::string text;
        const bool clean = rng() % 2 == 0;
        for (int i = static_cast<int>(rng() % 40); i > 0; --i) {
            const bool odd = rng() % 20 == 0;
            std::string w = odd ? tricky[rng() % std::size(tricky)] : words[rng() % std::size(words)];
            trickyWords += odd;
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
        EXPECT_EQ(gtk_text_buffer_get_char_count(s.buffer), 0) << "checking whole filled GTK's buffer";
        Owner owner;
        checker_dialog::CheckWalker walker{view, context, owner};
        walker.startWalk();
        while (!walker.finished()) walker.nextMisspelling();
        EXPECT_EQ(whole, owner.stops == 0) << "'" << text << "'";
        takenWhole += whole;
        gtk_widget_destroy(window);
    }
    EXPECT_GT(takenWhole, 20);
    EXPECT_GT(trickyWords, 40);
}

}  // namespace
