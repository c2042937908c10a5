// The check dialog's text view, addressed as a multi-line edit control whose lines are the
// paragraphs of GTK's buffer: its table of paragraph starts, patched where the text changes,
// must always equal what GTK's buffer holds; GTK's buffer holds a window of a long text that
// follows the selection.
#include "platform/gtk/gtk_text_view.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gtk/gtk_utf8.h"
#include "tests/gtk/gtk_state_text_view.h"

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
    explicit View(int width = 260) { m_window = gtk_tests::laidOutTextView(m_state, width); }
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

// The buffer's lines from scratch, as GTK divides the text: each line's text stops at its
// break; a text ending in a break has an empty line after it.
std::vector<Line> referenceLines(TextViewState& s) {
    const std::string text = bufferText(s);
    auto byteOf = [&](const GtkTextIter& it) {
        return static_cast<int>(g_utf8_offset_to_pointer(text.c_str(), gtk_text_iter_get_offset(&it)) -
                                text.c_str());
    };
    std::vector<Line> lines;
    for (int n = 0; n < gtk_text_buffer_get_line_count(s.buffer); ++n) {
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_line(s.buffer, &start, n);
        end = start;
        if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
        const int from = byteOf(start);
        lines.push_back({from, text.substr(static_cast<std::size_t>(from),
                                           static_cast<std::size_t>(byteOf(end) - from))});
    }
    return lines;
}

// What the walker sees through the edit control's operations.
std::vector<Line> viewLines(TextViewState& s) {
    std::vector<Line> lines;
    const int count = gtkdesk::textLineCount(s);
    for (int n = 0; n < count; ++n) {
        char buffer[8192];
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

TEST(GtkTextView, LinesEqualGtkBufferLinesAfterRandomReplacements) {
    LogWatch log;
    std::mt19937 rng(20261218);
    for (int round = 0; round < 40; ++round) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, randomText(rng, static_cast<int>(rng() % 120)));
        gtkdesk::textFill(s);
        expectLinesMatch(s, "round " + std::to_string(round) + " set");
        for (int step = 0; step < 25; ++step) {
            const int size = static_cast<int>(gtkdesk::textGet(s).size());
            const int a = size ? static_cast<int>(rng() % static_cast<unsigned>(size + 1)) : 0;
            const int b = std::min(size, a + static_cast<int>(rng() % 12));
            gtkdesk::textSetSel(s, a, b);
            gtkdesk::textReplaceSel(s, randomText(rng, static_cast<int>(rng() % 4)));
            // Patched where it changed, not dropped and rebuilt.
            ASSERT_TRUE(s.paragraphsValid) << "round " << round << " step " << step;
            // Sometimes the walker asks nothing between two replacements.
            if (rng() % 3 == 0) continue;
            expectLinesMatch(s, "round " + std::to_string(round) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
        expectLinesMatch(s, "round " + std::to_string(round) + " end");
        // The same text set anew in a fresh view gives the same lines.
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

// GTK shows a paragraph on as many rows as the width needs; the view's lines stay the
// paragraphs whatever the width, so reading one costs no layout of the text before it.
TEST(GtkTextView, LinesAreParagraphsAtEveryWidth) {
    const std::string text = paragraphsOf(40) + "\r\n\r\nlast";
    std::vector<Line> narrow;
    for (const int width : {120, 600}) {
        View view(width);
        TextViewState& s = view.state();
        gtkdesk::textSet(s, text);
        gtkdesk::textFill(s);
        const std::vector<Line> lines = viewLines(s);
        ASSERT_EQ(lines.size(), 43u) << width;
        EXPECT_EQ(lines[0].text, "Paragraph 0 has enough words in it to wrap onto a second line here.");
        EXPECT_EQ(lines[40], (Line{static_cast<int>(paragraphsOf(40).size()), ""}));
        EXPECT_EQ(lines[42], (Line{static_cast<int>(text.size()) - 4, "last"}));
        if (narrow.empty()) {
            narrow = lines;
            // On screen that width wraps each paragraph.
            GtkTextIter it;
            gtk_text_buffer_get_start_iter(s.buffer, &it);
            ASSERT_TRUE(gtk_text_view_forward_display_line(s.view, &it));
            EXPECT_EQ(gtk_text_iter_get_line(&it), 0) << "the first paragraph did not wrap";
        } else {
            EXPECT_EQ(lines, narrow);
        }
    }
}

// A paragraph longer than the walker's buffer is read in parts from any position.
TEST(GtkTextView, ALongParagraphIsReadFromAnyPosition) {
    View view;
    TextViewState& s = view.state();
    std::string text;
    while (text.size() < 20000) text += "word" + std::to_string(text.size()) + " ";
    text += "\nnext";
    gtkdesk::textSet(s, text);
    ASSERT_EQ(gtkdesk::textLineCount(s), 2);
    std::vector<char> buffer(text.size());
    EXPECT_EQ(gtkdesk::textGetLine(s, 0, buffer.data(), 4096), 4096);
    EXPECT_EQ(std::string(buffer.data(), 4096), text.substr(0, 4096));
    for (const int from : {0, 1, 4096, 12345, static_cast<int>(text.size()) - 3}) {
        const int got = gtkdesk::textGetTextFrom(s, from, buffer.data(), 4096);
        const std::string expected = text.substr(static_cast<std::size_t>(from), 4096);
        ASSERT_EQ(got, static_cast<int>(expected.size())) << from;
        EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(got)), expected) << from;
    }
    EXPECT_EQ(gtkdesk::textGetTextFrom(s, static_cast<int>(text.size()), buffer.data(), 10), 0);
    EXPECT_EQ(gtkdesk::textGetTextFrom(s, -1, buffer.data(), 10), 0);
}

// The caret never sits between CR and LF: a position there means the pair's start.
TEST(GtkTextView, APositionInsideCrLfIsThePairsStart) {
    LogWatch log;
    View view;
    TextViewState& s = view.state();
    gtkdesk::textSet(s, "ab\r\ncd");
    gtkdesk::textFill(s);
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
        gtkdesk::textFill(s);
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
        if (inBuffer) gtkdesk::textFill(s);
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

// Whether the caret lies in the part of the text the view shows, once GTK has handled what
// is pending (within five seconds).
bool caretInSight(TextViewState& s) {
    const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    for (;;) {
        while (gtk_events_pending()) gtk_main_iteration();
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(s.buffer, &caret, gtk_text_buffer_get_insert(s.buffer));
        GdkRectangle at{}, visible{};
        gtk_text_view_get_iter_location(s.view, &caret, &at);
        gtk_text_view_get_visible_rect(s.view, &visible);
        if (at.y >= visible.y && at.y + at.height <= visible.y + visible.height) return true;

        if (g_get_monotonic_time() > deadline) return false;
        g_usleep(1000);
    }
}

// A selection far into the text is brought into sight, as an edit control scrolls to it,
// whether it was made before the view was shown or after.
TEST(GtkTextView, ASelectionIsBroughtIntoSight) {
    const std::string text = paragraphsOf(2000);
    const int late = static_cast<int>(text.size()) - 30;
    for (const bool beforeShown : {true, false}) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, text);
        if (beforeShown) gtkdesk::textSetSel(s, late, late + 4);
        gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(s.view)));
        if (!beforeShown) {
            ASSERT_TRUE(caretInSight(s));  // at the start
            gtkdesk::textSetSel(s, late, late + 4);
        }
        EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(late, late + 4)) << beforeShown;
        EXPECT_TRUE(caretInSight(s)) << "the selection near the end is out of sight, " << beforeShown;
        gtkdesk::textSetSel(s, 10, 14);
        EXPECT_TRUE(caretInSight(s)) << "the selection at the start is out of sight, " << beforeShown;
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
    gtkdesk::textSetSel(s, 10, 20);
    gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(s.view)));
    EXPECT_EQ(bufferText(s), text);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(10, 20));
}

// What the buffer must hold of a text it shows a window of: exactly the window's bytes, its
// lines the text's lines cut to the window, and of the selection the part inside it.
void expectWindowMatches(TextViewState& s, const std::string& context) {
    ASSERT_TRUE(s.filled) << context;
    const std::string& text = gtkdesk::textGet(s);
    const int ws = s.windowStart, we = s.windowEnd;
    ASSERT_TRUE(0 <= ws && ws <= we && we <= static_cast<int>(text.size())) << context;
    const std::string window = text.substr(static_cast<std::size_t>(ws), static_cast<std::size_t>(we - ws));
    ASSERT_TRUE(g_utf8_validate(window.data(), static_cast<gssize>(window.size()), nullptr)) << context;
    ASSERT_EQ(bufferText(s), window) << context;
    // The buffer's lines as GTK divides them, each start counted in bytes from the last.
    std::vector<Line> lines;
    int bufferByte = 0;
    for (int n = 0; n < gtk_text_buffer_get_line_count(s.buffer); ++n) {
        GtkTextIter lineStart, lineEnd;
        gtk_text_buffer_get_iter_at_line(s.buffer, &lineStart, n);
        lineEnd = lineStart;
        if (!gtk_text_iter_ends_line(&lineEnd)) gtk_text_iter_forward_to_line_end(&lineEnd);
        gchar* slice = gtk_text_iter_get_slice(&lineStart, &lineEnd);
        lines.push_back({bufferByte, slice});
        g_free(slice);
        bufferByte += gtk_text_iter_get_bytes_in_line(&lineStart);
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int p = s.windowFirstLine + static_cast<int>(n);
        const int start = gtkdesk::textLineIndex(s, p);
        ASSERT_GE(start, 0) << context << " line " << n;
        const int from = std::max(start, ws);
        const int next = gtkdesk::textLineIndex(s, p + 1);
        int end = next < 0 ? static_cast<int>(text.size()) : next;
        if (next >= 0) {
            // The line's own end, as the view reads it: before its break.
            std::string rest(static_cast<std::size_t>(next - start), '\0');
            end = start + gtkdesk::textGetLine(s, p, rest.data(), static_cast<int>(rest.size()));
        }
        end = std::min(end, we);
        ASSERT_EQ(lines[n].start, from - ws) << context << " line " << n;
        ASSERT_EQ(lines[n].text, text.substr(static_cast<std::size_t>(from),
                                             static_cast<std::size_t>(std::max(0, end - from))))
            << context << " line " << n;
    }
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(s.buffer, &a, &b);
    gchar* selected = gtk_text_buffer_get_text(s.buffer, &a, &b, TRUE);
    const auto [selFrom, selTo] = gtkdesk::textGetSel(s);
    const int clipFrom = std::clamp(selFrom, ws, we), clipTo = std::clamp(selTo, ws, we);
    EXPECT_EQ(std::string(selected),
              text.substr(static_cast<std::size_t>(clipFrom), static_cast<std::size_t>(clipTo - clipFrom)))
        << context;
    g_free(selected);
}

// Paragraphs of words with accents, euro signs and every kind of break, and one paragraph of
// 100 KB with no blank in it, all of euro signs, where a window edge must fall between two
// characters of three bytes each.
std::string longMixedText() {
    std::string text;
    std::mt19937 rng(20270104);
    static const char* const words[] = {"word", "caf\xc3\xa9", "na\xc3\xafve", "\xe2\x82\xac", "teh", "x"};
    static const char* const breaks[] = {"\n", "\r\n", "\r", "\xe2\x80\xa9"};
    while (text.size() < 150000) {
        text += words[rng() % std::size(words)];
        text += rng() % 12 == 0 ? breaks[rng() % std::size(breaks)] : " ";
    }
    text += "\n";
    for (int i = 0; i < 34000; ++i) text += "\xe2\x82\xac";
    text += "\r\n";
    while (text.size() < 400000) {
        text += words[rng() % std::size(words)];
        text += rng() % 9 == 0 ? breaks[rng() % std::size(breaks)] : " ";
    }
    return text;
}

// A long text enters GTK's buffer only as a window around the selection, which follows
// it: a stop at or past the window's edge is shown with its context around it, a
// replacement of another length inside the window or outside it keeps buffer and text in
// step, and the whole text, read back, is the original with every replacement.
TEST(GtkTextView, AWindowOfALongTextFollowsTheSelection) {
    LogWatch log;
    View view;
    TextViewState& s = view.state();
    std::string expected = longMixedText();
    gtkdesk::textSet(s, expected);
    gtkdesk::textFill(s);
    expectWindowMatches(s, "set");
    EXPECT_LE(gtk_text_buffer_get_char_count(s.buffer), TextViewState::kWindowSize);
    std::mt19937 rng(7);
    static const char* const replacements[] = {
        "", "a", "longer words here", "caf\xc3\xa9 \xe2\x82\xac", "\n", "x\r\ny", "\xe2\x80\xa9z"};
    for (int step = 0; step < 120; ++step) {
        const int size = static_cast<int>(expected.size());
        // Anywhere, then just inside the window's end margin, at its end, just past it, just
        // before its start and just inside its start margin.
        const int choices[] = {static_cast<int>(rng() % static_cast<unsigned>(size + 1)),
                               s.windowEnd - TextViewState::kWindowMargin + 1,
                               s.windowEnd,
                               s.windowEnd + 3,
                               s.windowStart - 1 - static_cast<int>(rng() % 5),
                               s.windowStart + TextViewState::kWindowMargin - 2};
        const int at = choices[step % 6];
        const int len = static_cast<int>(rng() % 8);
        gtkdesk::textSetSel(s, at, at + len);
        const std::string context = "step " + std::to_string(step) + " at " + std::to_string(at);
        expectWindowMatches(s, context + " selected");
        const auto [from, to] = gtkdesk::textGetSel(s);
        // In its context: inside the window, away from an edge that is not the text's own.
        EXPECT_TRUE(s.windowStart == 0 || from - s.windowStart >= TextViewState::kWindowMargin) << context;
        EXPECT_TRUE(s.windowEnd == size || s.windowEnd - to >= TextViewState::kWindowMargin) << context;
        if (rng() % 2) {
            const std::string with = replacements[rng() % std::size(replacements)];
            gtkdesk::textReplaceSel(s, with);
            expected.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), with);
            ASSERT_EQ(gtkdesk::textGet(s), expected) << context;
            expectWindowMatches(s, context + " replaced");
        }
        if (HasFatalFailure()) return;
    }
    // The lines are those of the same text set anew.
    View fresh;
    gtkdesk::textSet(fresh.state(), expected);
    EXPECT_EQ(viewLines(s), viewLines(fresh.state()));
    std::string all(expected.size() + 1, '\0');
    gtkdesk::textSetSel(s, 0, -1);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(0, static_cast<int>(expected.size())));
    all.resize(static_cast<std::size_t>(gtkdesk::textGetText(s, all.data(), static_cast<int>(all.size()))));
    EXPECT_EQ(all, expected);
    EXPECT_EQ(log.count, 0) << log.last;
}

// A long text that replacements make short is held whole again once a selection falls
// outside the window it had.
TEST(GtkTextView, ATextMadeShortIsHeldWhole) {
    View view;
    TextViewState& s = view.state();
    const std::string text = paragraphsOf(1000);  // about 75 KB
    ASSERT_GT(static_cast<int>(text.size()), TextViewState::kWindowSize);
    gtkdesk::textSet(s, text);
    gtkdesk::textFill(s);
    gtkdesk::textSetSel(s, static_cast<int>(text.size()) - 30, static_cast<int>(text.size()) - 20);
    ASSERT_GT(s.windowStart, 0);
    gtkdesk::textSetSel(s, s.windowStart + 10, s.windowStart + 20000);
    gtkdesk::textReplaceSel(s, "");
    ASSERT_LT(static_cast<int>(gtkdesk::textGet(s).size()), TextViewState::kWindowSize);
    gtkdesk::textSetSel(s, 10, 14);
    EXPECT_EQ(s.windowStart, 0);
    EXPECT_EQ(s.windowEnd, static_cast<int>(gtkdesk::textGet(s).size()));
    expectWindowMatches(s, "short");
}

// What the user selects in a window (a click) is the control's selection in the whole text.
TEST(GtkTextView, ASelectionMadeInTheWindowIsOneInTheWholeText) {
    View view;
    TextViewState& s = view.state();
    const std::string text = paragraphsOf(6000);
    gtkdesk::textSet(s, text);
    const int far = static_cast<int>(text.size()) / 2;
    gtkdesk::textSetSel(s, far, far + 4);
    gtkdesk::textFill(s);
    ASSERT_GT(s.windowStart, 0);
    GtkTextIter a, b;
    gtk_text_buffer_get_iter_at_offset(s.buffer, &a, 100);
    gtk_text_buffer_get_iter_at_offset(s.buffer, &b, 110);
    gtk_text_buffer_select_range(s.buffer, &a, &b);
    EXPECT_EQ(gtkdesk::textGetSel(s), std::make_pair(s.windowStart + 100, s.windowStart + 110));
}

// Pumps GTK's events until `done` holds, within five seconds.
template <typename Done>
bool waitFor(Done done) {
    const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    for (;;) {
        while (gtk_events_pending()) gtk_main_iteration();
        if (done()) return true;
        if (g_get_monotonic_time() > deadline) return false;
        g_usleep(1000);
    }
}

// The view's context menu as the user opens it (the menu key), GTK's items in it.
GtkMenu* openContextMenu(TextViewState& s) {
    GtkMenu* menu = nullptr;
    const gulong handler = g_signal_connect(
        s.view, "populate-popup", G_CALLBACK(+[](GtkTextView*, GtkWidget* popup, gpointer data) {
            *static_cast<GtkMenu**>(data) = GTK_IS_MENU(popup) ? GTK_MENU(popup) : nullptr;
        }),
        &menu);
    // The menu key; GTK warns it has no event to place the menu by, and shows it anyway.
    gboolean shown = FALSE;
    g_signal_emit_by_name(s.view, "popup-menu", &shown);
    waitFor([&] { return menu != nullptr; });
    g_signal_handler_disconnect(s.view, handler);
    return menu;
}

GtkMenuItem* menuItem(GtkMenu* menu, const char* gtkLabel) {
    const std::string wanted = g_dgettext("gtk30", gtkLabel);
    GtkMenuItem* found = nullptr;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* i = items; i; i = i->next)
        if (GTK_IS_MENU_ITEM(i->data)) {
            const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data));
            if (label && wanted == label) found = GTK_MENU_ITEM(i->data);
        }
    g_list_free(items);
    return found;
}

// The bytes a data set holds as they came (GTK's text reading turns CR LF into LF).
std::string bytesOf(const GtkSelectionData* data) {
    const int length = gtk_selection_data_get_length(data);
    if (length < 0) return "(nothing)";
    return std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)),
                       static_cast<std::size_t>(length));
}

std::string clipboardText(GtkWidget* view) {
    GtkSelectionData* data =
        gtk_clipboard_wait_for_contents(gtk_widget_get_clipboard(view, GDK_SELECTION_CLIPBOARD),
                                        gdk_atom_intern_static_string("UTF8_STRING"));
    if (!data) return "(nothing)";
    std::string out = bytesOf(data);
    gtk_selection_data_free(data);
    return out;
}

// What a drop of the view's selection receives as text.
std::string draggedText(TextViewState& s) {
    GtkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(s.view), GDK_SELECTION_CLIPBOARD);
    GtkSelectionData* data =
        gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern_static_string("UTF8_STRING"));
    if (!data) return "(no selection data)";
    g_signal_emit_by_name(s.view, "drag-data-get", static_cast<GdkDragContext*>(nullptr), data,
                          static_cast<guint>(GTK_TEXT_BUFFER_TARGET_INFO_TEXT), 0u);
    std::string out = bytesOf(data);
    gtk_selection_data_free(data);
    return out;
}

// Select All and Copy act on the whole of a long text, not on the window of it GTK holds:
// whichever way the user selects (Control+A, the context menu, a selection the dialog made
// wider than the window) and takes the selection out (Control+C, the menu's Copy, Control+X,
// a drag), the clipboard gets the selected bytes exactly, and the buffer shows the part of
// the selection inside its window selected.
TEST(GtkTextView, SelectAllAndCopyTakeTheWholeSelection) {
    enum class Select { ControlA, MenuSelectAll, WiderThanWindow };
    enum class Take { ControlC, MenuCopy, ControlX, Drag };
    struct Case {
        const char* name;
        Select select;
        Take take;
    };
    const Case cases[] = {
        {"Control+A, Control+C", Select::ControlA, Take::ControlC},
        {"menu Select All, menu Copy", Select::MenuSelectAll, Take::MenuCopy},
        {"menu Select All, Control+C", Select::MenuSelectAll, Take::ControlC},
        {"Control+A, Control+X", Select::ControlA, Take::ControlX},
        {"Control+A, drag", Select::ControlA, Take::Drag},
        {"wide selection, Control+C", Select::WiderThanWindow, Take::ControlC},
        {"wide selection, menu Copy", Select::WiderThanWindow, Take::MenuCopy},
    };
    LogWatch log;
    const std::string text = longMixedText();
    const int size = static_cast<int>(text.size());
    // Inside the paragraph of euro signs, up to near the text's end.
    const int wideFrom = static_cast<int>(text.find("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac")) + 3 * 1000;
    for (const Case& c : cases) {
        View view;
        TextViewState& s = view.state();
        gtkdesk::textSet(s, text);
        gtkdesk::textSetSel(s, size / 2, size / 2 + 4);
        gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(s.view)));
        ASSERT_TRUE(waitFor([&] { return s.filled; })) << c.name;
        ASSERT_GT(s.windowStart, 0) << c.name;
        GtkWidget* widget = GTK_WIDGET(s.view);
        gtk_clipboard_set_text(gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD), "stale", -1);
        std::pair<int, int> expected{0, size};
        switch (c.select) {
            case Select::ControlA:
                ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(s.view), GDK_KEY_a, GDK_CONTROL_MASK));
                break;
            case Select::MenuSelectAll: {
                GtkMenu* menu = openContextMenu(s);
                ASSERT_NE(menu, nullptr) << c.name;
                GtkMenuItem* item = menuItem(menu, "Select _All");
                ASSERT_NE(item, nullptr) << c.name;
                gtk_menu_item_activate(item);
                gtk_menu_popdown(menu);
                break;
            }
            case Select::WiderThanWindow:
                expected = {wideFrom, size - 5};
                gtkdesk::textSetSel(s, expected.first, expected.second);
                break;
        }
        EXPECT_EQ(gtkdesk::textGetSel(s), expected) << c.name;
        expectWindowMatches(s, c.name);
        const std::string want = text.substr(static_cast<std::size_t>(expected.first),
                                             static_cast<std::size_t>(expected.second - expected.first));
        std::string got;
        switch (c.take) {
            case Take::ControlC:
                ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(s.view), GDK_KEY_c, GDK_CONTROL_MASK));
                got = clipboardText(widget);
                break;
            case Take::ControlX:
                ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(s.view), GDK_KEY_x, GDK_CONTROL_MASK));
                got = clipboardText(widget);
                break;
            case Take::MenuCopy: {
                GtkMenu* menu = openContextMenu(s);
                ASSERT_NE(menu, nullptr) << c.name;
                GtkMenuItem* item = menuItem(menu, "_Copy");
                ASSERT_NE(item, nullptr) << c.name;
                EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(item))) << c.name;
                gtk_menu_item_activate(item);
                gtk_menu_popdown(menu);
                got = clipboardText(widget);
                break;
            }
            case Take::Drag:
                got = draggedText(s);
                break;
        }
        // Compared by size and place first: a 400 KB text in a failure message says nothing.
        EXPECT_EQ(got.size(), want.size()) << c.name;
        if (got.size() != want.size()) continue;
        EXPECT_TRUE(got == want) << c.name << ": first difference at "
                                 << std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
        // Read-only: Control+X took nothing out.
        EXPECT_EQ(gtkdesk::textGet(s).size(), text.size()) << c.name;
        EXPECT_TRUE(gtkdesk::textGet(s) == text) << c.name;
        // Control+backslash (GTK's key to select nothing) leaves nothing selected, in the text and on screen.
        ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(s.view), GDK_KEY_backslash, GDK_CONTROL_MASK));
        const auto [from, to] = gtkdesk::textGetSel(s);
        EXPECT_EQ(from, to) << c.name;
        EXPECT_FALSE(gtk_text_buffer_get_has_selection(s.buffer)) << c.name;
    }
    EXPECT_EQ(log.count, 0) << log.last;
}

// A text taken over is held as a text set is: valid UTF-8 as it stands, other bytes mended.
TEST(GtkTextView, ATextTakenOverIsHeldAsATextSet) {
    for (const std::string& text :
         {std::string("caf\xc3\xa9\r\nline two\n"), std::string("bad \xff byte\n\xc3")}) {
        View set, taken;
        gtkdesk::textSet(set.state(), text);
        std::string handed = text;
        gtkdesk::textTake(taken.state(), std::move(handed));
        EXPECT_EQ(gtkdesk::textGet(taken.state()), gtkdesk::textGet(set.state()));
        EXPECT_EQ(viewLines(taken.state()), viewLines(set.state()));
    }
}

// The quick validation says what GLib's says, wherever in an eight-byte step a byte above
// ASCII, a NUL or a broken sequence falls.
TEST(GtkUtf8, QuickValidationAgreesWithGlib) {
    std::mt19937 rng(11);
    const std::string pieces[] = {"a",    "b c",  "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                  "\xff", "\xc3", "\xe2\x82", "\x80",         std::string(1, '\0')};
    int valid = 0, invalid = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text(static_cast<std::size_t>(rng() % 20), 'x');
        const int extra = static_cast<int>(rng() % 3);
        for (int i = 0; i < extra; ++i) {
            text.insert(rng() % (text.size() + 1), pieces[rng() % std::size(pieces)]);
        }
        text.append(static_cast<std::size_t>(rng() % 12), 'y');
        const bool glib = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
        ASSERT_EQ(gtkdesk::isValidUtf8(text), glib) << round;
        ++(glib ? valid : invalid);
    }
    EXPECT_GT(valid, 500);
    EXPECT_GT(invalid, 500);
}

}  // namespace
