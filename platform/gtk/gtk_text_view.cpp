#include "platform/gtk/gtk_text_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/gtk/gtk_utf8.h"

namespace gtkdesk {

namespace {

using Paragraph = TextViewState::Paragraph;

void dropTable(TextViewState& s) {
    s.paragraphsValid = false;
    s.paragraphs.clear();
    s.firstLine.clear();
    s.linesKnown = 0;
}

void onChanged(GtkTextBuffer*, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (s->ownEdit) return;  // patched where the replacement happened
    s->textValid = false;
    dropTable(*s);
}

void forgetLayout(TextViewState& s) {
    for (Paragraph& p : s.paragraphs) {
        p.lines = 0;
        p.wraps.clear();
    }
    s.linesKnown = 0;
}

void onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (allocation->width == s->layoutWidth) return;
    s->layoutWidth = allocation->width;
    forgetLayout(*s);
}

// Paragraph starts from `line` on, as GTK's buffer divides them, appended to `out` until
// the byte position `stopAt` is reached (that start not included) or the text ends; the
// position reached.
int scanParagraphs(TextViewState& s, int line, int start, int stopAt, std::vector<Paragraph>& out) {
    const int count = gtk_text_buffer_get_line_count(s.buffer);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(s.buffer, &it, line);
    int pos = start;
    for (int n = line; n + 1 < count; ++n) {
        pos += gtk_text_iter_get_bytes_in_line(&it);
        if (stopAt >= 0 && pos >= stopAt) return pos;
        gtk_text_iter_forward_line(&it);
        out.push_back({pos, 0, {}});
    }
    return pos + gtk_text_iter_get_bytes_in_line(&it);
}

// A position the way GTK would place it (below), found in the bytes alone.
int snapped(const std::string& text, int byte) {
    const int size = static_cast<int>(text.size());
    byte = std::clamp(byte, 0, size);
    if (byte > 0 && byte < size && text[static_cast<std::size_t>(byte) - 1] == '\r' &&
        text[static_cast<std::size_t>(byte)] == '\n')
        --byte;
    while (byte > 0 && byte < size &&
           (static_cast<unsigned char>(text[static_cast<std::size_t>(byte)]) & 0xC0) == 0x80)
        --byte;
    return byte;
}

void selectRange(TextViewState& s, int anchorByte, int caretByte);

// Puts a text that was set into the buffer, with the selection made meanwhile.
void fill(TextViewState& s) {
    if (s.filled) return;
    s.filled = true;
    s.ownEdit = true;
    gtk_text_buffer_set_text(s.buffer, s.text.c_str(), static_cast<gint>(s.text.size()));
    s.ownEdit = false;
    dropTable(s);
    selectRange(s, s.pendingAnchor, s.pendingCaret);
}

void onMap(GtkWidget*, gpointer data) {
    fill(*static_cast<TextViewState*>(data));
}

void rebuildParagraphs(TextViewState& s) {
    fill(s);
    dropTable(s);
    s.paragraphs.push_back({0, 0, {}});
    scanParagraphs(s, 0, 0, -1, s.paragraphs);
    s.firstLine.assign(s.paragraphs.size() + 1, 0);
    s.paragraphsValid = true;
}

const std::vector<Paragraph>& paragraphs(TextViewState& s) {
    if (!s.paragraphsValid) rebuildParagraphs(s);
    return s.paragraphs;
}

// The paragraph holding a byte position: the last one starting at or before it.
int paragraphAt(TextViewState& s, int byte) {
    const auto& ps = paragraphs(s);
    const auto it =
        std::upper_bound(ps.begin(), ps.end(), byte, [](int b, const Paragraph& p) { return b < p.start; });
    return it == ps.begin() ? 0 : static_cast<int>(it - ps.begin()) - 1;
}

// Where paragraph p's characters end: before its line break, if it has one.
int contentEnd(TextViewState& s, int p) {
    const std::string& text = textGet(s);
    const auto& ps = paragraphs(s);
    if (static_cast<std::size_t>(p) + 1 >= ps.size()) return static_cast<int>(text.size());
    const int next = ps[static_cast<std::size_t>(p) + 1].start;
    const int start = ps[static_cast<std::size_t>(p)].start;
    int end = next;
    if (end - 3 >= start && text.compare(static_cast<std::size_t>(end - 3), 3, "\xe2\x80\xa9") == 0)
        return end - 3;
    if (end > start && (text[static_cast<std::size_t>(end - 1)] == '\n' ||
                        text[static_cast<std::size_t>(end - 1)] == '\r')) {
        --end;
        if (text[static_cast<std::size_t>(end)] == '\n' && end > start &&
            text[static_cast<std::size_t>(end - 1)] == '\r')
            --end;
    }
    return end;
}

// Bytes, not characters: the paragraph's start plus the byte index within its line.
int byteOf(TextViewState& s, const GtkTextIter& it) {
    const auto& ps = paragraphs(s);
    const auto line = static_cast<std::size_t>(gtk_text_iter_get_line(&it));
    const int base = line < ps.size() ? ps[line].start : ps.back().start;
    return base + gtk_text_iter_get_line_index(&it);
}

// The byte position GTK can place an iterator at: clamped to the text, moved back to the
// start of its character, and out of a CR LF pair to the pair's start.
int positionAt(TextViewState& s, int byte, int* paragraphOut) {
    const std::string& text = textGet(s);
    byte = std::clamp(byte, 0, static_cast<int>(text.size()));
    const int p = paragraphAt(s, byte);
    const int start = paragraphs(s)[static_cast<std::size_t>(p)].start;
    const int end = contentEnd(s, p);
    if (byte > end) byte = end;
    while (byte > start && (static_cast<unsigned char>(text[static_cast<std::size_t>(byte)]) & 0xC0) == 0x80)
        --byte;
    *paragraphOut = p;
    return byte;
}

GtkTextIter iterAt(TextViewState& s, int byte);

void selectRange(TextViewState& s, int anchorByte, int caretByte) {
    const GtkTextIter anchor = iterAt(s, anchorByte);
    const GtkTextIter caret = iterAt(s, caretByte);
    gtk_text_buffer_select_range(s.buffer, &caret, &anchor);
}

GtkTextIter iterAt(TextViewState& s, int byte) {
    int p = 0;
    byte = positionAt(s, byte, &p);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line_index(s.buffer, &it, p,
                                           byte - paragraphs(s)[static_cast<std::size_t>(p)].start);
    return it;
}

// Steps GTK's own display lines through one paragraph: the lines are exactly those shown.
void layOut(TextViewState& s, int p) {
    Paragraph& para = s.paragraphs[static_cast<std::size_t>(p)];
    para.wraps.clear();
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(s.buffer, &it, p);
    GtkTextIter next = it;
    while (gtk_text_view_forward_display_line(s.view, &next) && gtk_text_iter_get_line(&next) == p &&
           gtk_text_iter_compare(&next, &it) > 0) {
        para.wraps.push_back(gtk_text_iter_get_line_index(&next));
        it = next;
    }
    para.wraps.shrink_to_fit();
    para.lines = 1 + static_cast<int>(para.wraps.size());
    ++s.paragraphsLaidOut;
}

// Lays out paragraphs in order until display line `line` is known (-1: all of them).
void knowLinesUpTo(TextViewState& s, int line) {
    paragraphs(s);
    const int count = static_cast<int>(s.paragraphs.size());
    s.firstLine.resize(static_cast<std::size_t>(count) + 1);
    while (s.linesKnown < count &&
           (line < 0 || s.firstLine[static_cast<std::size_t>(s.linesKnown)] <= line)) {
        const auto p = static_cast<std::size_t>(s.linesKnown);
        if (s.paragraphs[p].lines == 0) layOut(s, s.linesKnown);
        s.firstLine[p + 1] = s.firstLine[p] + s.paragraphs[p].lines;
        ++s.linesKnown;
    }
}

struct DisplayLine {
    int start = -1;
    int length = 0;
};

// Display line n's start and length, or start -1 past the last line.
DisplayLine displayLine(TextViewState& s, int n) {
    if (n < 0) return {};
    knowLinesUpTo(s, n);
    const auto known = s.firstLine.begin() + s.linesKnown;
    if (n >= *known) return {};
    const int p = static_cast<int>(std::upper_bound(s.firstLine.begin(), known, n) - s.firstLine.begin()) - 1;
    const Paragraph& para = s.paragraphs[static_cast<std::size_t>(p)];
    const auto k = static_cast<std::size_t>(n - s.firstLine[static_cast<std::size_t>(p)]);
    const int start = para.start + (k == 0 ? 0 : para.wraps[k - 1]);
    const int end = k < para.wraps.size() ? para.start + para.wraps[k] : contentEnd(s, p);
    return {start, std::max(0, end - start)};
}

// Brings the mirror and the table up to date after [from, to) of the old text became
// `inserted`: the text is patched in place, the paragraphs the change touched are found
// anew and left to be laid out, later starts shift.
void patchTable(TextViewState& s, int from, int to, const std::string& inserted) {
    if (!s.textValid || !s.paragraphsValid) {
        s.textValid = false;
        dropTable(s);
        return;
    }
    const int delta = static_cast<int>(inserted.size()) - (to - from);
    auto& ps = s.paragraphs;
    int first = paragraphAt(s, from);
    // A change at a paragraph's start may join the break before it (CR, then LF).
    if (first > 0 && ps[static_cast<std::size_t>(first)].start == from &&
        s.text[static_cast<std::size_t>(from) - 1] == '\r')
        --first;
    s.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
    const auto after =
        std::upper_bound(ps.begin(), ps.end(), to, [](int b, const Paragraph& p) { return b < p.start; });
    const auto rest = static_cast<std::size_t>(after - ps.begin());
    const int stopAt = rest < ps.size() ? ps[rest].start + delta : -1;
    std::vector<Paragraph> fresh;
    const int reached = scanParagraphs(s, first, ps[static_cast<std::size_t>(first)].start, stopAt, fresh);
    if ((stopAt >= 0 && reached != stopAt) || (stopAt < 0 && reached != static_cast<int>(s.text.size()))) {
        // GTK divided the text otherwise than expected: start over from the buffer.
        s.textValid = false;
        dropTable(s);
        return;
    }
    for (std::size_t i = rest; i < ps.size(); ++i) ps[i].start += delta;
    ps[static_cast<std::size_t>(first)].lines = 0;
    ps[static_cast<std::size_t>(first)].wraps.clear();
    ps.erase(ps.begin() + first + 1, after);
    ps.insert(ps.begin() + first + 1, std::make_move_iterator(fresh.begin()),
              std::make_move_iterator(fresh.end()));
    s.firstLine.resize(ps.size() + 1);
    s.linesKnown = std::min(s.linesKnown, first);
}

// A selection here must not take the PRIMARY selection: GTK editors drop their own
// selection when they lose PRIMARY, and the paste would then go beside the text it
// should replace.
void onRealize(GtkWidget* view, gpointer) {
    gtk_text_buffer_remove_selection_clipboard(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)),
                                               gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
}

// GTK removes the clipboard again when the view goes: give it back first, with nothing
// selected, so that nothing claims PRIMARY on the way out either.
void onUnrealize(GtkWidget* view, gpointer) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_place_cursor(buffer, &caret);
    gtk_text_buffer_add_selection_clipboard(buffer, gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
}

}  // namespace

GtkWidget* createTextView(TextViewState& state, GtkWidget** scrolledOut, bool verticalScrollBar) {
    GtkWidget* view = gtk_text_view_new();
    state.view = GTK_TEXT_VIEW(view);
    state.buffer = gtk_text_view_get_buffer(state.view);
    gtk_text_view_set_wrap_mode(state.view, GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_editable(state.view, FALSE);
    gtk_text_view_set_cursor_visible(state.view, TRUE);
    gtk_text_view_set_left_margin(state.view, 2);
    gtk_text_view_set_right_margin(state.view, 2);
    g_signal_connect(state.buffer, "changed", G_CALLBACK(onChanged), &state);
    g_signal_connect(view, "size-allocate", G_CALLBACK(onSizeAllocate), &state);
    g_signal_connect(view, "map", G_CALLBACK(onMap), &state);
    g_signal_connect_after(view, "realize", G_CALLBACK(onRealize), nullptr);
    g_signal_connect(view, "unrealize", G_CALLBACK(onUnrealize), nullptr);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   verticalScrollBar ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    // A scroll bar that shows only under the pointer hides how much text there is.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    *scrolledOut = scrolled;
    return view;
}

void textSet(TextViewState& s, const std::string& text) {
    s.text = validUtf8(text);
    s.textValid = true;
    s.filled = false;
    s.pendingAnchor = s.pendingCaret = 0;
    dropTable(s);
    if (gtk_widget_get_mapped(GTK_WIDGET(s.view))) fill(s);
}

const std::string& textGet(TextViewState& s) {
    if (!s.textValid) {
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(s.buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(s.buffer, &start, &end, TRUE);
        s.text = text ? text : "";
        g_free(text);
        s.textValid = true;
    }
    return s.text;
}

int textLineCount(TextViewState& s) {
    knowLinesUpTo(s, -1);
    return s.firstLine[static_cast<std::size_t>(s.linesKnown)];
}

int textLineIndex(TextViewState& s, int line) {
    if (line >= 0) return displayLine(s, line).start;
    // -1: the line holding the caret
    const int caret = textGetSel(s).second;
    const int p = paragraphAt(s, caret);
    while (s.linesKnown <= p) knowLinesUpTo(s, s.firstLine[static_cast<std::size_t>(s.linesKnown)]);
    const Paragraph& para = s.paragraphs[static_cast<std::size_t>(p)];
    const auto k =
        std::upper_bound(para.wraps.begin(), para.wraps.end(), caret - para.start) - para.wraps.begin();
    return k == 0 ? para.start : para.start + para.wraps[static_cast<std::size_t>(k) - 1];
}

int textGetLine(TextViewState& s, int line, char* buffer, int capacity) {
    if (capacity <= 0 || !buffer) return 0;
    const DisplayLine l = displayLine(s, line);
    if (l.start < 0) return 0;
    const int count = std::min(l.length, capacity);
    std::memcpy(buffer, textGet(s).data() + l.start, static_cast<std::size_t>(count));
    return count;
}

std::pair<int, int> textGetSel(TextViewState& s) {
    if (!s.filled) return std::minmax(s.pendingAnchor, s.pendingCaret);
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(s.buffer, &a, &b);
    const int x = byteOf(s, a), y = byteOf(s, b);
    return {std::min(x, y), std::max(x, y)};
}

void textSetSel(TextViewState& s, int start, int end) {
    if (!s.filled) {
        const std::string& text = s.text;
        if (start < 0) {
            s.pendingAnchor = s.pendingCaret;
        } else {
            s.pendingAnchor = snapped(text, start);
            s.pendingCaret = snapped(text, end < 0 ? static_cast<int>(text.size()) : end);
        }
        return;
    }
    if (start < 0) {  // deselects, the caret stays
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(s.buffer, &caret, gtk_text_buffer_get_insert(s.buffer));
        gtk_text_buffer_place_cursor(s.buffer, &caret);
        return;
    }
    const int size = static_cast<int>(textGet(s).size());
    selectRange(s, start, end < 0 ? size : end);
}

void textReplaceSel(TextViewState& s, const std::string& text) {
    fill(s);
    paragraphs(s);
    const std::string valid = validUtf8(text);
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(s.buffer, &a, &b);
    int from = byteOf(s, a), to = byteOf(s, b);
    // GTK keeps a CR that ends one line and an LF that starts the next as two breaks,
    // while a CR LF pair is one: where the replacement brings the two together, the pair
    // is written in one piece, as a text set anew would hold it.
    const std::string& old = textGet(s);
    const bool crBefore = from > 0 && old[static_cast<std::size_t>(from) - 1] == '\r';
    const bool lfAfter = to < static_cast<int>(old.size()) && old[static_cast<std::size_t>(to)] == '\n';
    const bool joinBefore = crBefore && (valid.empty() ? lfAfter : valid.front() == '\n');
    const bool joinAfter = lfAfter && (valid.empty() ? crBefore : valid.back() == '\r');
    std::string written = valid;
    if (joinBefore) {
        written.insert(0, "\r");
        --from;
        a = iterAt(s, from);
    }
    if (joinAfter) {
        written += '\n';
        ++to;
        b = iterAt(s, to);
    }
    s.ownEdit = true;
    gtk_text_buffer_delete(s.buffer, &a, &b);
    gtk_text_buffer_insert(s.buffer, &a, written.c_str(), static_cast<gint>(written.size()));
    s.ownEdit = false;
    patchTable(s, from, to, written);
    // The caret goes after the replacement itself.
    const GtkTextIter caret = iterAt(s, from + (joinBefore ? 1 : 0) + static_cast<int>(valid.size()));
    gtk_text_buffer_place_cursor(s.buffer, &caret);
}

void textScrollCaret(TextViewState& s) {
    fill(s);
    gtk_text_view_scroll_mark_onscreen(s.view, gtk_text_buffer_get_insert(s.buffer));
}

int textGetText(TextViewState& s, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const std::string& text = textGet(s);
    const int count = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int textLongestUnbrokenRun(TextViewState& s) {
    GdkRectangle visible{};
    gtk_text_view_get_visible_rect(s.view, &visible);
    const int width =
        visible.width - gtk_text_view_get_left_margin(s.view) - gtk_text_view_get_right_margin(s.view);
    if (width == s.unbrokenRunWidth) return s.unbrokenRun;
    s.unbrokenRunWidth = width;
    s.unbrokenRun = 0;
    if (width <= 0) return 0;
    // Every character plain text may hold: printable ASCII and the Latin letters up to U+017F.
    std::string sample;
    for (char c = '!'; c <= '~'; ++c) sample += c;
    for (gunichar u = 0xC0; u <= 0x17F; ++u) {
        char utf8[6];
        sample.append(utf8, static_cast<std::size_t>(g_unichar_to_utf8(u, utf8)));
    }
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(s.view), sample.c_str());
    int widest = 1;
    for (const char* p = sample.c_str(); *p; p = g_utf8_next_char(p)) {
        PangoRectangle r;
        pango_layout_index_to_pos(layout, static_cast<int>(p - sample.c_str()), &r);
        widest = std::max(widest, PANGO_PIXELS_CEIL(std::abs(r.width)));
    }
    g_object_unref(layout);
    // A tenth to spare for kerning and rounding, and a byte for the widest in two bytes.
    s.unbrokenRun = std::max(0, width * 9 / 10 / widest - 1);
    return s.unbrokenRun;
}

}  // namespace gtkdesk
