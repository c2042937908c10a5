#include "platform/gtk/gtk_text_view.h"

#include <algorithm>
#include <cstring>

#include "platform/gtk/gtk_utf8.h"

namespace gtkdesk {

namespace {

void onChanged(GtkTextBuffer*, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    s->textValid = false;
    s->linesValid = false;
    s->paragraphStarts.clear();
}

void onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (allocation->width != s->layoutWidth) s->linesValid = false;
}

// Where each buffer line starts, found as GTK finds its paragraphs.
const std::vector<int>& paragraphStarts(TextViewState& s) {
    if (s.paragraphStarts.empty()) {
        const std::string& text = textGet(s);
        int start = 0;
        s.paragraphStarts.push_back(0);
        while (start < static_cast<int>(text.size())) {
            gint delimiter = 0, next = 0;
            pango_find_paragraph_boundary(text.c_str() + start, static_cast<gint>(text.size()) - start,
                                          &delimiter, &next);
            if (next <= 0 || delimiter == next) break;  // the last paragraph has no break
            start += next;
            s.paragraphStarts.push_back(start);
        }
    }
    return s.paragraphStarts;
}

// Bytes, not characters: the paragraph's start plus the byte index within its line.
int byteOf(TextViewState& s, const GtkTextIter& it) {
    const auto& starts = paragraphStarts(s);
    const auto line = static_cast<std::size_t>(gtk_text_iter_get_line(&it));
    const int base = line < starts.size() ? starts[line] : starts.back();
    return base + gtk_text_iter_get_line_index(&it);
}

// The iterator at a byte position, clamped to the text and moved back to a character start.
GtkTextIter iterAt(TextViewState& s, int byte) {
    const std::string& text = textGet(s);
    byte = std::clamp(byte, 0, static_cast<int>(text.size()));
    const gchar* p = g_utf8_find_prev_char(text.c_str(), text.c_str() + byte + 1);
    if (!p || p > text.c_str() + byte) p = text.c_str() + byte;
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_offset(s.buffer, &it,
                                       static_cast<gint>(g_utf8_pointer_to_offset(text.c_str(), p)));
    return it;
}

void computeLines(TextViewState& s) {
    s.lines.clear();
    s.layoutWidth = gtk_widget_get_allocated_width(GTK_WIDGET(s.view));
    const int size = static_cast<int>(textGet(s).size());
    GtkTextIter it;
    gtk_text_buffer_get_start_iter(s.buffer, &it);
    int lastEnd = 0;
    while (true) {
        GtkTextIter next = it;
        const bool more = gtk_text_view_forward_display_line(s.view, &next);
        // The line's characters stop at the paragraph's break, if that comes first.
        GtkTextIter paraEnd = it;
        if (!gtk_text_iter_ends_line(&paraEnd)) gtk_text_iter_forward_to_line_end(&paraEnd);
        const GtkTextIter& contentEnd = gtk_text_iter_compare(&paraEnd, &next) < 0 ? paraEnd : next;
        const int start = byteOf(s, it);
        lastEnd = byteOf(s, contentEnd);
        s.lines.push_back({start, std::max(0, lastEnd - start)});
        if (!more || gtk_text_iter_compare(&next, &it) <= 0) break;
        it = next;
    }
    // A text ending in a line break has an empty line after it.
    if (lastEnd < size) s.lines.push_back({size, 0});
    s.linesValid = true;
}

const std::vector<TextViewState::Line>& lines(TextViewState& s) {
    if (!s.linesValid) computeLines(s);
    return s.lines;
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
    const std::string valid = validUtf8(text);
    gtk_text_buffer_set_text(s.buffer, valid.c_str(), static_cast<gint>(valid.size()));
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(s.buffer, &start);
    gtk_text_buffer_place_cursor(s.buffer, &start);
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
    return static_cast<int>(lines(s).size());
}

int textLineIndex(TextViewState& s, int line) {
    const auto& l = lines(s);
    if (line < 0) {  // -1: the line holding the caret
        const int caret = textGetSel(s).second;
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if (it->start <= caret) return it->start;
        return 0;
    }
    return line < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(line)].start : -1;
}

int textGetLine(TextViewState& s, int line, char* buffer, int capacity) {
    const auto& l = lines(s);
    if (line < 0 || line >= static_cast<int>(l.size()) || capacity <= 0 || !buffer) return 0;
    const auto& entry = l[static_cast<std::size_t>(line)];
    const int count = std::min(entry.length, capacity);
    std::memcpy(buffer, textGet(s).data() + entry.start, static_cast<std::size_t>(count));
    return count;
}

std::pair<int, int> textGetSel(TextViewState& s) {
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(s.buffer, &a, &b);
    const int x = byteOf(s, a), y = byteOf(s, b);
    return {std::min(x, y), std::max(x, y)};
}

void textSetSel(TextViewState& s, int start, int end) {
    if (start < 0) {  // deselects, the caret stays
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(s.buffer, &caret, gtk_text_buffer_get_insert(s.buffer));
        gtk_text_buffer_place_cursor(s.buffer, &caret);
        return;
    }
    const int size = static_cast<int>(textGet(s).size());
    if (end < 0) end = size;
    const GtkTextIter anchor = iterAt(s, start);
    const GtkTextIter caret = iterAt(s, end);
    gtk_text_buffer_select_range(s.buffer, &caret, &anchor);
}

void textReplaceSel(TextViewState& s, const std::string& text) {
    const std::string valid = validUtf8(text);
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(s.buffer, &a, &b);
    gtk_text_buffer_delete(s.buffer, &a, &b);
    gtk_text_buffer_insert(s.buffer, &a, valid.c_str(), static_cast<gint>(valid.size()));
    gtk_text_buffer_place_cursor(s.buffer, &a);
}

void textScrollCaret(TextViewState& s) {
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

}  // namespace gtkdesk
