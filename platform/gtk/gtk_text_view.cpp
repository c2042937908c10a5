#include "platform/gtk/gtk_text_view.h"

#include <algorithm>
#include <cstring>

#include "platform/gtk/gtk_utf8.h"

namespace gtkdesk {

namespace {

void dropTable(TextViewState& s) {
    s.paragraphsValid = false;
    s.paragraphs.clear();
}

void onChanged(GtkTextBuffer*, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (s->ownEdit) return;  // patched where the replacement happened
    s->textValid = false;
    dropTable(*s);
}

// Paragraph starts from `line` on, as GTK's buffer divides them, appended to `out` until
// the byte position `stopAt` is reached (that start not included) or the text ends; the
// position reached.
int scanParagraphs(TextViewState& s, int line, int start, int stopAt, std::vector<int>& out) {
    const int count = gtk_text_buffer_get_line_count(s.buffer);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(s.buffer, &it, line);
    int pos = start;
    for (int n = line; n + 1 < count; ++n) {
        pos += gtk_text_iter_get_bytes_in_line(&it);
        if (stopAt >= 0 && pos >= stopAt) return pos;
        gtk_text_iter_forward_line(&it);
        out.push_back(pos);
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

// As an edit control does on EM_SETSEL: the caret is brought into sight, so a highlighted
// word far into the text is shown, not only selected.
void caretIntoSight(GtkTextView* view) {
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(gtk_text_view_get_buffer(view)));
}

// Puts a text that was set into the buffer, with the selection made meanwhile.
void fill(TextViewState& s) {
    if (s.filled) return;
    s.filled = true;
    s.ownEdit = true;
    gtk_text_buffer_set_text(s.buffer, s.text.c_str(), static_cast<gint>(s.text.size()));
    s.ownEdit = false;
    dropTable(s);
    selectRange(s, s.pendingAnchor, s.pendingCaret);
    caretIntoSight(s.view);
}

gboolean caretIntoSightOnceShown(gpointer data) {
    auto* view = GTK_TEXT_VIEW(data);
    if (gtk_widget_get_mapped(GTK_WIDGET(view))) caretIntoSight(view);
    return G_SOURCE_REMOVE;
}

void onMap(GtkWidget* view, gpointer data) {
    fill(*static_cast<TextViewState*>(data));
    // A scroll asked while the view is being mapped lands where GTK's first estimate of the
    // line heights puts the caret: ask again once it has laid out what it shows.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, caretIntoSightOnceShown, g_object_ref(view), g_object_unref);
}

void rebuildParagraphs(TextViewState& s) {
    fill(s);
    dropTable(s);
    s.paragraphs.push_back(0);
    scanParagraphs(s, 0, 0, -1, s.paragraphs);
    s.paragraphsValid = true;
}

const std::vector<int>& paragraphs(TextViewState& s) {
    if (!s.paragraphsValid) rebuildParagraphs(s);
    return s.paragraphs;
}

// The paragraph holding a byte position: the last one starting at or before it.
int paragraphAt(TextViewState& s, int byte) {
    const auto& ps = paragraphs(s);
    const auto it = std::upper_bound(ps.begin(), ps.end(), byte);
    return it == ps.begin() ? 0 : static_cast<int>(it - ps.begin()) - 1;
}

// Where paragraph p's characters end: before its line break, if it has one.
int contentEnd(TextViewState& s, int p) {
    const std::string& text = textGet(s);
    const auto& ps = paragraphs(s);
    if (static_cast<std::size_t>(p) + 1 >= ps.size()) return static_cast<int>(text.size());
    const int next = ps[static_cast<std::size_t>(p) + 1];
    const int start = ps[static_cast<std::size_t>(p)];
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
    const int base = line < ps.size() ? ps[line] : ps.back();
    return base + gtk_text_iter_get_line_index(&it);
}

// The byte position GTK can place an iterator at: clamped to the text, moved back to the
// start of its character, and out of a CR LF pair to the pair's start.
int positionAt(TextViewState& s, int byte, int* paragraphOut) {
    const std::string& text = textGet(s);
    byte = std::clamp(byte, 0, static_cast<int>(text.size()));
    const int p = paragraphAt(s, byte);
    const int start = paragraphs(s)[static_cast<std::size_t>(p)];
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
                                           byte - paragraphs(s)[static_cast<std::size_t>(p)]);
    return it;
}

// Brings the mirror and the table up to date after [from, to) of the old text became
// `inserted`: the text is patched in place, the paragraphs the change touched are found
// anew in GTK's buffer, later starts shift.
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
    if (first > 0 && ps[static_cast<std::size_t>(first)] == from &&
        s.text[static_cast<std::size_t>(from) - 1] == '\r')
        --first;
    s.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
    const auto after = std::upper_bound(ps.begin(), ps.end(), to);
    const auto rest = static_cast<std::size_t>(after - ps.begin());
    const int stopAt = rest < ps.size() ? ps[rest] + delta : -1;
    std::vector<int> fresh;
    const int reached = scanParagraphs(s, first, ps[static_cast<std::size_t>(first)], stopAt, fresh);
    if ((stopAt >= 0 && reached != stopAt) || (stopAt < 0 && reached != static_cast<int>(s.text.size()))) {
        // GTK divided the text otherwise than expected: start over from the buffer.
        s.textValid = false;
        dropTable(s);
        return;
    }
    for (std::size_t i = rest; i < ps.size(); ++i) ps[i] += delta;
    ps.erase(ps.begin() + first + 1, after);
    ps.insert(ps.begin() + first + 1, fresh.begin(), fresh.end());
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
    return static_cast<int>(paragraphs(s).size());
}

int textLineIndex(TextViewState& s, int line) {
    // -1: the line holding the caret
    if (line < 0) return paragraphs(s)[static_cast<std::size_t>(paragraphAt(s, textGetSel(s).second))];
    const auto& ps = paragraphs(s);
    return static_cast<std::size_t>(line) < ps.size() ? ps[static_cast<std::size_t>(line)] : -1;
}

int textGetLine(TextViewState& s, int line, char* buffer, int capacity) {
    if (capacity <= 0 || !buffer || line < 0 || line >= textLineCount(s)) return 0;
    const int start = s.paragraphs[static_cast<std::size_t>(line)];
    const int count = std::min(contentEnd(s, line) - start, capacity);
    if (count <= 0) return 0;
    std::memcpy(buffer, textGet(s).data() + start, static_cast<std::size_t>(count));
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
    caretIntoSight(s.view);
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
    caretIntoSight(s.view);
}

int textGetText(TextViewState& s, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const std::string& text = textGet(s);
    const int count = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int textGetTextFrom(TextViewState& s, int start, char* buffer, int capacity) {
    const std::string& text = textGet(s);
    if (!buffer || capacity <= 0 || start < 0 || start >= static_cast<int>(text.size())) return 0;
    const int count = std::min(static_cast<int>(text.size()) - start, capacity);
    std::memcpy(buffer, text.data() + start, static_cast<std::size_t>(count));
    return count;
}

}  // namespace gtkdesk
