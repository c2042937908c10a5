// On the Linux desktop's text view at the check dialog's width, with the real speller:
// checking a plain text whole agrees with walking the view's lines, and never puts the text
// into GTK's buffer.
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
        EXPECT_EQ(gtk_text_buffer_get_char_count(s.buffer), 0) << "checking whole filled GTK's buffer";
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

}  // namespace
