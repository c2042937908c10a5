// The check dialog's text view, addressed as a word-wrapping multi-line edit control: its
// display-line table, kept up to date where the text changes, must always equal what
// stepping through GTK's own display lines of the whole text gives.
#include "platform/gtk/gtk_text_view.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using gtkdesk::TextViewState;

// GTK and Pango report misuse (an iterator inside a CR LF pair, say) as warnings and
// criticals; a test fails on any of them.
struct LogWatch {
    int count = 0;
    std::string last;
    guint handlers[4] = {};
    const char* domains[4] = {"Gtk", "Pango", "GLib", "GLib-GObject"};
    LogWatch() {
        for (int i = 0; i < 4; ++i)
            handlers[i] = g_log_set_handler(
                domains[i], static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                +[](const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
                    auto* self = static_cast<LogWatch*>(data);
                    ++self->count;
                    self->last = message ? message : "";
                },
                this);
    }
    ~LogWatch() {
        for (int i = 0; i < 4; ++i) g_log_remove_handler(domains[i], handlers[i]);
    }
};

// A text view in a window that is laid out at a fixed size but never shown, as the check
// dialog's view is while the walker reads it before the dialog appears.
class View {
public:
    explicit View(int width = 260) {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget* scrolled = nullptr;
        gtkdesk::createTextView(m_state, &scrolled, true);
        gtk_widget_set_size_request(scrolled, width, 120);
        gtk_container_add(GTK_CONTAINER(m_window), scrolled);
        gtk_widget_show_all(scrolled);
        gtk_widget_realize(m_window);
        GtkRequisition minimum{};
        gtk_widget_get_preferred_size(m_window, &minimum, nullptr);
        GtkAllocation allocation{0, 0, minimum.width, minimum.height};
        gtk_widget_size_allocate(m_window, &allocation);
    }
    ~View() { gtk_widget_destroy(m_window); }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    TextViewState& state() { return m_state; }

private:
    GtkWidget* m_window = nullptr;
    TextViewState m_state;
};

struct Line {
    int start;
    std::string text;
    bool operator==(const Line&) const = default;
};

std::string bufferText(TextViewState& s) {
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(s.buffer, &a, &b);
    gchar* t = gtk_text_buffer_get_text(s.buffer, &a, &b, TRUE);
    std::string out(t);
    g_free(t);
    return out;
}

// The display lines of the whole text from scratch, stepping GTK's display lines from the
// start: each line's text stops at its paragraph's break; a text ending in a break has an
// empty line after it.
std::vector<Line> referenceLines(TextViewState& s) {
    const std::string text = bufferText(s);
    auto byteOf = [&](const GtkTextIter& it) {
        return static_cast<int>(g_utf8_offset_to_pointer(text.c_str(), gtk_text_iter_get_offset(&it)) -
                                text.c_str());
    };
    std::vector<Line> lines;
    GtkTextIter it;
    gtk_text_buffer_get_start_iter(s.buffer, &it);
    int lastEnd = 0;
    for (;;) {
        GtkTextIter next = it;
        const bool more = gtk_text_view_forward_display_line(s.view, &next);
        GtkTextIter paraEnd = it;
        if (!gtk_text_iter_ends_line(&paraEnd)) gtk_text_iter_forward_to_line_end(&paraEnd);
        const GtkTextIter& end = gtk_text_iter_compare(&paraEnd, &next) < 0 ? paraEnd : next;
        const int start = byteOf(it);
        lastEnd = byteOf(end);
        lines.push_back({start, text.substr(static_cast<std::size_t>(start),
                                            static_cast<std::size_t>(std::max(0, lastEnd - start)))});
        if (!more || gtk_text_iter_compare(&next, &it) <= 0) break;
        it = next;
    }
    if (lastEnd < static_cast<int>(text.size())) lines.push_back({static_cast<int>(text.size()), ""});
    return lines;
}

// What the walker sees through the edit control's operations.
std::vector<Line> viewLines(TextViewState& s) {
    std::vector<Line> lines;
    const int count = gtkdesk::textLineCount(s);
    for (int n = 0; n < count; ++n) {
        char buffer[4096];
        const int got = gtkdesk::textGetLine(s, n, buffer, sizeof buffer);
        lines.push_back({gtkdesk::textLineIndex(s, n), std::string(buffer, static_cast<std::size_t>(got))});
    }
    return lines;
}

void expectLinesMatch(TextViewState& s, const std::string& context) {
    // The view's own answers first: GTK's buffer holds a text only once the view needs it.
    const std::vector<Line> actual = viewLines(s);
    const std::vector<Line> expected = referenceLines(s);
    ASSERT_EQ(actual.size(), expected.size()) << context;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].start, expected[i].start) << context << " line " << i;
        ASSERT_EQ(actual[i].text, expected[i].text) << context << " line " << i;
    }
    char buffer[8];
    EXPECT_EQ(gtkdesk::textGetLine(s, static_cast<int>(expected.size()), buffer, sizeof buffer), 0)
        << context;
    EXPECT_EQ(gtkdesk::textLineIndex(s, static_cast<int>(expected.size())), -1) << context;
    EXPECT_EQ(gtkdesk::textGet(s), bufferText(s)) << context;
}

std::string randomText(std::mt19937& rng, int words) {
    static const char* const pieces[] = {
        "the",
        "cat",
        "wrod",
        "sat",
        "on",
        "teh",
        "mat",
        "a",
        "caf\xc3\xa9",
        "na\xc3\xafve",
        "\xe2\x82\xac",
        "extraordinarilylongwordthatcannotfitonasinglelineofthisview",
        "x",
        "quick,",
        "(brown)",
        "fox.",
        "\t",
    };
    static const char* const breaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n", " \n"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        const unsigned r = rng() % 100;
        if (r < 8)
            text += breaks[rng() % std::size(breaks)];
        else if (!text.empty() && text.back() != '\n' && text.back() != '\r' && r < 90)
            text += ' ';
        text += pieces[rng() % std::size(pieces)];
    }
    if (rng() % 4 == 0) text += breaks[rng() % std::size(breaks)];
    return text;
}

TEST(GtkTextView, LinesEqualGtkDisplayLinesAfterRandomReplacements) {
    LogWatch log;
    std::mt19937 rng(20261218);
    for (int round = 0; round < 40; ++round) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, randomText(rng, static_cast<int>(rng() % 120)));
        expectLinesMatch(s, "round " + std::to_string(round) + " set");
        for (int step = 0; step < 25; ++step) {
            const int size = static_cast<int>(gtkdesk::textGet(s).size());
            const int a = size ? static_cast<int>(rng() % static_cast<unsigned>(size + 1)) : 0;
            const int b = std::min(size, a + static_cast<int>(rng() % 12));
            gtkdesk::textSetSel(s, a, b);
            gtkdesk::textReplaceSel(s, randomText(rng, static_cast<int>(rng() % 4)));
            // Patched where it changed, not dropped and rebuilt.
            ASSERT_TRUE(s.paragraphsValid && s.textValid) << "round " << round << " step " << step;
            // Sometimes the walker asks nothing between two replacements.
            if (rng() % 3 == 0) continue;
            expectLinesMatch(s, "round " + std::to_string(round) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
        expectLinesMatch(s, "round " + std::to_string(round) + " end");
        // The same text laid out from scratch in a fresh view gives the same lines.
        View fresh;
        gtkdesk::textSet(fresh.state(), gtkdesk::textGet(s));
        EXPECT_EQ(viewLines(fresh.state()), viewLines(s)) << "round " << round;
    }
    EXPECT_EQ(log.count, 0) << log.last;
}

std::string paragraphsOf(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text +=
            "Paragraph " + std::to_string(i) + " has enough words in it to wrap onto a second line here.\n";
    return text;
}

// No layout that nobody asked for: a line is found by laying out the paragraphs up to it,
// and a replacement lays out again only the paragraph it changed.
TEST(GtkTextView, LaysOutOnlyWhatIsAskedAndWhatChanged) {
    View view;
    TextViewState& s = view.state();
    gtkdesk::textSet(s, paragraphsOf(300));
    EXPECT_EQ(gtkdesk::textGet(s).size(), paragraphsOf(300).size());
    EXPECT_EQ(s.paragraphsLaidOut, 0);
    char buffer[256];
    ASSERT_GT(gtkdesk::textGetLine(s, 2, buffer, sizeof buffer), 0);
    EXPECT_LE(s.paragraphsLaidOut, 3);
    const int lines = gtkdesk::textLineCount(s);
    EXPECT_GT(lines, 300);
    EXPECT_EQ(s.paragraphsLaidOut, 301);  // and the empty one after the last break
    const int at = gtkdesk::textLineIndex(s, lines / 2);
    gtkdesk::textSetSel(s, at, at + 4);
    gtkdesk::textReplaceSel(s, "A much longer replacement that wraps the line once more,");
    EXPECT_GT(gtkdesk::textLineCount(s), lines);
    EXPECT_EQ(s.paragraphsLaidOut, 302);
    expectLinesMatch(s, "after the replacement");
}

TEST(GtkTextView, LinesFollowAWidthChange) {
    View view;
    TextViewState& s = view.state();
    std::mt19937 rng(7);
    gtkdesk::textSet(s, randomText(rng, 200));
    const int before = gtkdesk::textLineCount(s);
    GtkWidget* window = gtk_widget_get_toplevel(gtk_widget_get_parent(GTK_WIDGET(s.view)));
    GtkAllocation allocation{0, 0, 600, 200};
    gtk_widget_size_allocate(window, &allocation);
    expectLinesMatch(s, "wider");
    EXPECT_LT(gtkdesk::textLineCount(s), before);
}

// The caret never sits between CR and LF: a position there means the pair's start.
TEST(GtkTextView, APositionInsideCrLfIsThePairsStart) {
    LogWatch log;
    View view;
    TextViewState& s = view.state();
    gtkdesk::textSet(s, "ab\r\ncd");
    gtkdesk::textSetSel(s, 0, 3);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(0, 2));
    gtkdesk::textReplaceSel(s, "\r");
    EXPECT_EQ(gtkdesk::textGet(s), "\r\r\ncd");
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(1, 1));
    gtkdesk::textSetSel(s, 2, 5);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(1, 5));
    expectLinesMatch(s, "after");
    EXPECT_EQ(log.count, 0) << log.last;
}

// A replacement that brings a CR and an LF together leaves one line break, as the same text
// set anew has (GTK's buffer would keep a CR ending a line and an LF starting the next as
// two).
TEST(GtkTextView, AReplacementJoiningCrAndLfMakesOneBreak) {
    struct Case {
        const char* text;
        int from, to;
        const char* with;
    };
    const Case cases[] = {
        {"a\rX\nb", 2, 3, ""},
        {"a\rX b", 2, 3, "\nc"},
        {"a X\nb", 2, 3, "c\r"},
        {"a\rXY\nb", 2, 4, "\n\r"},
    };
    for (const Case& c : cases) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, c.text);
        gtkdesk::textSetSel(s, c.from, c.to);
        gtkdesk::textReplaceSel(s, c.with);
        View fresh;
        gtkdesk::textSet(fresh.state(), gtkdesk::textGet(s));
        EXPECT_EQ(viewLines(s), viewLines(fresh.state())) << c.text;
        expectLinesMatch(s, c.text);
        // After the replacement, or before the pair it ends inside.
        int caret = c.from + static_cast<int>(std::strlen(c.with));
        const std::string& now = gtkdesk::textGet(s);
        if (now[static_cast<std::size_t>(caret) - 1] == '\r' && now[static_cast<std::size_t>(caret)] == '\n')
            --caret;
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(caret, caret)) << c.text;
    }
}

// Byte positions inside a multi-byte character mean that character's start, whether the
// text is in GTK's buffer yet or not.
TEST(GtkTextView, APositionInsideACharacterIsItsStart) {
    for (const bool inBuffer : {false, true}) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, "caf\xc3\xa9 ok\r\n\xe2\x82\xac x");
        if (inBuffer) gtkdesk::textLineCount(s);
        ASSERT_EQ(s.filled, inBuffer);
        gtkdesk::textSetSel(s, 4, 11);
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(3, 10)) << inBuffer;
        gtkdesk::textSetSel(s, 9, 12);
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(8, 10)) << inBuffer;
        gtkdesk::textSetSel(s, 0, -1);
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(0, 15)) << inBuffer;
        gtkdesk::textSetSel(s, 100, 200);
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(15, 15)) << inBuffer;
    }
}

// A text that is only set, selected whole and read back (a check that finds nothing) never
// enters GTK's buffer; once the view is shown, it holds it with the selection made.
TEST(GtkTextView, ATextTakenAsItStandsNeverEntersTheBuffer) {
    View view;
    TextViewState& s = view.state();
    const std::string text = paragraphsOf(500);
    gtkdesk::textSet(s, text);
    gtkdesk::textSetSel(s, 0, -1);
    const int end = gtkdesk::textGetSel(s).second;
    std::string copy(static_cast<std::size_t>(end) + 1, '\0');
    gtkdesk::textGetText(s, copy.data(), end + 1);
    copy.resize(static_cast<std::size_t>(end));
    EXPECT_EQ(copy, text);
    EXPECT_EQ(gtk_text_buffer_get_char_count(s.buffer), 0);
    EXPECT_EQ(s.paragraphsLaidOut, 0);
    gtkdesk::textSetSel(s, 10, 20);
    gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(s.view)));
    EXPECT_EQ(bufferText(s), text);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(10, 20));
}

}  // namespace
