#include "platform/gtk/gtk_text_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gtk/gtk_utf8.h"

namespace gtkdesk {

namespace {

char byteAt(const std::string& text, int i) {
    return text[static_cast<std::size_t>(i)];
}

// Where a line break starting at `i` ends, or `i` when none starts there: LF, CR, CR LF and
// U+2029, the paragraph boundaries Pango finds for GTK's buffer.
int breakEnd(const std::string& text, int i) {
    const int size = static_cast<int>(text.size());
    const char c = byteAt(text, i);
    if (c == '\n') return i + 1;
    if (c == '\r') return i + 1 < size && byteAt(text, i + 1) == '\n' ? i + 2 : i + 1;
    if (c == '\xe2' && i + 2 < size && byteAt(text, i + 1) == '\x80' && byteAt(text, i + 2) == '\xa9')
        return i + 3;
    return i;
}

// Where the next byte `c` at or after `from` is, or `size`.
int nextByte(const std::string& text, char c, int from) {
    const int size = static_cast<int>(text.size());
    if (from >= size) return size;
    const void* found = std::memchr(text.data() + from, c, static_cast<std::size_t>(size - from));
    return found ? static_cast<int>(static_cast<const char*>(found) - text.data()) : size;
}

// Line starts after `from`, appended to `out` until the position `stopAt` is reached (that
// start not included; -1: to the end); the position reached, the text's size at its end.
// The three bytes a break starts with are each looked for by memchr, a scan of 10 MB byte
// by byte took four times as long.
int scanLines(const std::string& text, int from, int stopAt, std::vector<int>& out) {
    const int size = static_cast<int>(text.size());
    int lf = -1, cr = -1, e2 = -1;
    for (int i = from;;) {
        if (lf < i) lf = nextByte(text, '\n', i);
        if (cr < i) cr = nextByte(text, '\r', i);
        if (e2 < i) e2 = nextByte(text, '\xe2', i);
        while (e2 < size && breakEnd(text, e2) == e2) e2 = nextByte(text, '\xe2', e2 + 1);
        const int at = std::min({lf, cr, e2});
        if (at >= size) return size;
        const int end = breakEnd(text, at);
        if (stopAt >= 0 && end >= stopAt) return end;
        out.push_back(end);
        i = end;
    }
}

// A position the way GTK would place it: clamped to the text, moved back to the start of
// its character, and out of a CR LF pair to the pair's start.
int snapped(const std::string& text, int byte) {
    const int size = static_cast<int>(text.size());
    byte = std::clamp(byte, 0, size);
    if (byte > 0 && byte < size && byteAt(text, byte - 1) == '\r' && byteAt(text, byte) == '\n') --byte;
    while (byte > 0 && byte < size && (static_cast<unsigned char>(byteAt(text, byte)) & 0xC0) == 0x80) --byte;
    return byte;
}

const std::vector<int>& paragraphs(TextViewState& s) {
    if (!s.paragraphsValid) {
        s.paragraphs.clear();
        s.paragraphs.push_back(0);
        scanLines(s.text, 0, -1, s.paragraphs);
        s.paragraphsValid = true;
    }
    return s.paragraphs;
}

// The line holding a byte position: the last one starting at or before it.
int paragraphAt(TextViewState& s, int byte) {
    const auto& ps = paragraphs(s);
    const auto it = std::upper_bound(ps.begin(), ps.end(), byte);
    return it == ps.begin() ? 0 : static_cast<int>(it - ps.begin()) - 1;
}

int lineStart(TextViewState& s, int p) {
    return paragraphs(s)[static_cast<std::size_t>(p)];
}

// Where line p's characters end: before its line break, if it has one.
int contentEnd(TextViewState& s, int p) {
    const std::string& text = s.text;
    const auto& ps = paragraphs(s);
    if (static_cast<std::size_t>(p) + 1 >= ps.size()) return static_cast<int>(text.size());
    const int start = ps[static_cast<std::size_t>(p)];
    const int next = ps[static_cast<std::size_t>(p) + 1];
    const char last = byteAt(text, next - 1);
    if (last == '\n') return next - 2 >= start && byteAt(text, next - 2) == '\r' ? next - 2 : next - 1;
    if (last == '\r') return next - 1;
    return next - 3;  // U+2029
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// How far a window edge may move to a line start, or back to a blank, to cut no word.
constexpr int kSnapToLine = 2048;
constexpr int kSnapToBlank = 256;

// The window's first byte near `pos`: the start of its line when that is near, else just
// after a blank before it, else the start of its character.
int windowStartNear(TextViewState& s, int pos) {
    const int p = paragraphAt(s, pos);
    if (pos - lineStart(s, p) <= kSnapToLine) return lineStart(s, p);
    for (int i = pos; i > pos - kSnapToBlank && i > lineStart(s, p); --i)
        if (isBlank(byteAt(s.text, i - 1))) return i;
    return snapped(s.text, pos);
}

// The window's end near `pos`: the next line start when that is near, else just after a
// blank before it, else the start of its character.
int windowEndNear(TextViewState& s, int pos) {
    const auto& ps = paragraphs(s);
    const auto p = static_cast<std::size_t>(paragraphAt(s, pos));
    if (p + 1 < ps.size() && ps[p + 1] - pos <= kSnapToLine) return ps[p + 1];
    for (int i = pos; i > pos - kSnapToBlank && i > ps[p]; --i)
        if (isBlank(byteAt(s.text, i - 1))) return i;
    return snapped(s.text, pos);
}

// The buffer's place for a position inside the window.
GtkTextIter bufferIter(TextViewState& s, int byte) {
    byte = std::clamp(byte, s.windowStart, s.windowEnd);
    const int p = paragraphAt(s, byte);
    const int start = std::max(lineStart(s, p), s.windowStart);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line_index(s.buffer, &it, p - s.windowFirstLine, byte - start);
    return it;
}

// The position in the whole text of a place in the buffer.
int byteOf(TextViewState& s, const GtkTextIter& it) {
    const int line = gtk_text_iter_get_line(&it);
    const int p = s.windowFirstLine + line;
    const int start = line == 0 ? s.windowStart : lineStart(s, p);
    return start + gtk_text_iter_get_line_index(&it);
}

// As an edit control does on EM_SETSEL: the caret is brought into sight, so a highlighted
// word far into the text is shown, not only selected.
void caretIntoSight(GtkTextView* view) {
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(gtk_text_view_get_buffer(view)));
}

gboolean caretIntoSightOnceShown(gpointer data) {
    auto* view = GTK_TEXT_VIEW(data);
    if (gtk_widget_get_mapped(GTK_WIDGET(view))) caretIntoSight(view);
    return G_SOURCE_REMOVE;
}

// A scroll asked just after the view was mapped or given a new text lands where GTK's first
// estimate of the line heights puts the caret: it is asked again once GTK has laid out
// what it shows.
void caretIntoSightAgainOnceLaidOut(GtkTextView* view) {
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, caretIntoSightOnceShown, g_object_ref(view), g_object_unref);
}

// The selection's part inside the window, selected in the buffer.
void showSelection(TextViewState& s) {
    const GtkTextIter anchor = bufferIter(s, s.anchor);
    const GtkTextIter caret = bufferIter(s, s.caret);
    s.ownEdit = true;
    gtk_text_buffer_select_range(s.buffer, &caret, &anchor);
    s.ownEdit = false;
}

// Puts the window that holds `around` (a short text whole) into the buffer.
void placeWindow(TextViewState& s, int around) {
    const int size = static_cast<int>(s.text.size());
    int start = 0, end = size;
    if (size > TextViewState::kWindowSize) {
        start = std::clamp(around - TextViewState::kWindowBefore, 0, size - TextViewState::kWindowSize);
        end = start + TextViewState::kWindowSize;
        if (start > 0) start = windowStartNear(s, start);
        if (end < size) end = windowEndNear(s, end);
    }
    s.windowStart = start;
    s.windowEnd = end;
    s.windowFirstLine = paragraphAt(s, start);
    s.ownEdit = true;
    gtk_text_buffer_set_text(s.buffer, s.text.data() + start, end - start);
    s.ownEdit = false;
    s.filled = true;
    showSelection(s);
    if (gtk_widget_get_mapped(GTK_WIDGET(s.view))) caretIntoSightAgainOnceLaidOut(s.view);
}

// Whether a selection of [from, to) lies too near an inner edge of the window, or outside
// it, to be shown in its context. A selection wider than the window leaves it in place.
bool windowMustMove(TextViewState& s, int from, int to) {
    const int size = static_cast<int>(s.text.size());
    // A text that became short is held whole.
    if (size <= TextViewState::kWindowSize) return s.windowStart != 0 || s.windowEnd != size;
    if (to - from > TextViewState::kWindowSize - 2 * TextViewState::kWindowMargin) return false;
    const int low = s.windowStart == 0 ? 0 : s.windowStart + TextViewState::kWindowMargin;
    const int high = s.windowEnd == size ? size : s.windowEnd - TextViewState::kWindowMargin;
    return from < low || to > high;
}

void fill(TextViewState& s) {
    if (s.filled) return;
    placeWindow(s, std::min(s.anchor, s.caret));
    caretIntoSight(s.view);
}

void onMap(GtkWidget* view, gpointer data) {
    fill(*static_cast<TextViewState*>(data));
    caretIntoSightAgainOnceLaidOut(GTK_TEXT_VIEW(view));
}

// The user's own selection (a click, a drag) becomes the control's.
void onMarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (s->ownEdit || !s->filled) return;
    if (mark != gtk_text_buffer_get_insert(buffer) && mark != gtk_text_buffer_get_selection_bound(buffer))
        return;
    GtkTextIter caret, anchor;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &anchor, gtk_text_buffer_get_selection_bound(buffer));
    s->caret = byteOf(*s, caret);
    s->anchor = byteOf(*s, anchor);
}

// Brings the line starts up to date after [from, to) of the text became `inserted`: the
// lines the change touched are found anew, later starts shift.
void replaceText(TextViewState& s, int from, int to, const std::string& inserted) {
    if (!s.paragraphsValid) {
        s.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
        return;
    }
    const int delta = static_cast<int>(inserted.size()) - (to - from);
    auto& ps = s.paragraphs;
    int first = paragraphAt(s, from);
    // A change at a line's start may join the break before it (CR, then LF).
    if (first > 0 && ps[static_cast<std::size_t>(first)] == from && byteAt(s.text, from - 1) == '\r') --first;
    s.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
    const auto after = std::upper_bound(ps.begin(), ps.end(), to);
    const auto rest = static_cast<std::size_t>(after - ps.begin());
    const int stopAt = rest < ps.size() ? ps[rest] + delta : -1;
    std::vector<int> fresh;
    const int reached = scanLines(s.text, ps[static_cast<std::size_t>(first)], stopAt, fresh);
    if (stopAt >= 0 && reached != stopAt) {
        s.paragraphsValid = false;  // divided otherwise than expected: start over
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
void onUnrealize(GtkWidget* view, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    s->ownEdit = true;
    gtk_text_buffer_place_cursor(buffer, &caret);
    s->ownEdit = false;
    gtk_text_buffer_add_selection_clipboard(buffer, gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
}

// GTK's own commands act on its buffer, which holds only the window of a long text: those
// that select or take the selection out of the view act on the whole text here instead.

// The selection's bytes, exactly as they stand in the whole text.
std::string selectedText(TextViewState& s) {
    const auto [from, to] = textGetSel(s);
    return s.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// As GTK does it: the caret at the start, the whole text selected (Control+A, the menu).
void selectWhole(TextViewState& s) {
    s.caret = 0;
    s.anchor = static_cast<int>(s.text.size());
    if (s.filled) showSelection(s);
}

void onSelectAll(GtkTextView* view, gboolean select, gpointer data) {
    auto* s = static_cast<TextViewState*>(data);
    if (select) {
        selectWhole(*s);
    } else {
        s->anchor = s->caret;
        if (s->filled) showSelection(*s);
    }
    g_signal_stop_emission_by_name(view, "select-all");
}

// Control+C and the menu's Copy; Control+X too, which in a read-only view only copies.
void copySelection(GtkTextView* view, TextViewState& s, const char* signal) {
    const std::string selected = selectedText(s);
    if (!selected.empty())
        gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view), GDK_SELECTION_CLIPBOARD),
                               selected.data(), static_cast<gint>(selected.size()));
    g_signal_stop_emission_by_name(view, signal);
}

void onCopy(GtkTextView* view, gpointer data) {
    copySelection(view, *static_cast<TextViewState*>(data), "copy-clipboard");
}

void onCut(GtkTextView* view, gpointer data) {
    copySelection(view, *static_cast<TextViewState*>(data), "cut-clipboard");
}

// A selection dragged out of the view carries the whole selected text, not its part in
// the window GTK put there.
void onDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer user) {
    if (static_cast<int>(info) != GTK_TEXT_BUFFER_TARGET_INFO_TEXT) return;
    const std::string selected = selectedText(*static_cast<TextViewState*>(user));
    if (!selected.empty())
        gtk_selection_data_set_text(data, selected.data(), static_cast<gint>(selected.size()));
}

void onMenuSelectAll(GtkMenuItem*, gpointer data) {
    selectWhole(*static_cast<TextViewState*>(data));
}

// The context menu's Select All calls GTK's function, not the signal: it is rewired here,
// found by its label in GTK's own translation; Copy is offered when the whole text's
// selection is not empty.
void onPopulatePopup(GtkTextView* view, GtkWidget* popup, gpointer data) {
    if (!GTK_IS_MENU(popup)) return;
    auto* s = static_cast<TextViewState*>(data);
    const std::string selectAll = g_dgettext("gtk30", "Select _All");
    const std::string copy = g_dgettext("gtk30", "_Copy");
    GList* items = gtk_container_get_children(GTK_CONTAINER(popup));
    for (GList* i = items; i; i = i->next) {
        if (!GTK_IS_MENU_ITEM(i->data)) continue;
        auto* item = GTK_MENU_ITEM(i->data);
        const char* label = gtk_menu_item_get_label(item);
        if (!label) continue;
        if (selectAll == label) {
            g_signal_handlers_disconnect_matched(item, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, view);
            g_signal_connect(item, "activate", G_CALLBACK(onMenuSelectAll), s);
            gtk_widget_set_sensitive(GTK_WIDGET(item), !s->text.empty());
        } else if (copy == label) {
            const auto [from, to] = textGetSel(*s);
            gtk_widget_set_sensitive(GTK_WIDGET(item), from != to);
        }
    }
    g_list_free(items);
}

// A new text, valid UTF-8, shown from its start.
void adopt(TextViewState& s, std::string&& text) {
    s.text = std::move(text);
    s.paragraphsValid = false;
    s.paragraphs.clear();
    s.anchor = s.caret = 0;
    s.filled = false;
    if (gtk_widget_get_mapped(GTK_WIDGET(s.view))) fill(s);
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
    g_signal_connect(state.buffer, "mark-set", G_CALLBACK(onMarkSet), &state);
    g_signal_connect(view, "map", G_CALLBACK(onMap), &state);
    g_signal_connect_after(view, "realize", G_CALLBACK(onRealize), nullptr);
    g_signal_connect(view, "unrealize", G_CALLBACK(onUnrealize), &state);
    g_signal_connect(view, "select-all", G_CALLBACK(onSelectAll), &state);
    g_signal_connect(view, "copy-clipboard", G_CALLBACK(onCopy), &state);
    g_signal_connect(view, "cut-clipboard", G_CALLBACK(onCut), &state);
    g_signal_connect_after(view, "drag-data-get", G_CALLBACK(onDragDataGet), &state);
    g_signal_connect(view, "populate-popup", G_CALLBACK(onPopulatePopup), &state);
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
    adopt(s, validUtf8(text));
}

void textTake(TextViewState& s, std::string&& text) {
    if (isValidUtf8(text))
        adopt(s, std::move(text));
    else
        adopt(s, validUtf8(text));
}

const std::string& textGet(TextViewState& s) {
    return s.text;
}

int textLineCount(TextViewState& s) {
    return static_cast<int>(paragraphs(s).size());
}

int textLineIndex(TextViewState& s, int line) {
    // -1: the line holding the caret
    if (line < 0) return lineStart(s, paragraphAt(s, textGetSel(s).second));
    const auto& ps = paragraphs(s);
    return static_cast<std::size_t>(line) < ps.size() ? ps[static_cast<std::size_t>(line)] : -1;
}

int textGetLine(TextViewState& s, int line, char* buffer, int capacity) {
    if (capacity <= 0 || !buffer || line < 0 || line >= textLineCount(s)) return 0;
    const int start = lineStart(s, line);
    const int count = std::min(contentEnd(s, line) - start, capacity);
    if (count <= 0) return 0;
    std::memcpy(buffer, s.text.data() + start, static_cast<std::size_t>(count));
    return count;
}

std::pair<int, int> textGetSel(TextViewState& s) {
    return std::minmax(s.anchor, s.caret);
}

void textSetSel(TextViewState& s, int start, int end) {
    if (start < 0) {  // deselects, the caret stays
        s.anchor = s.caret;
    } else {
        s.anchor = snapped(s.text, start);
        s.caret = snapped(s.text, end < 0 ? static_cast<int>(s.text.size()) : end);
    }
    if (!s.filled) return;
    const auto [from, to] = textGetSel(s);
    if (start >= 0 && windowMustMove(s, from, to))
        placeWindow(s, from);
    else
        showSelection(s);
    if (start >= 0) caretIntoSight(s.view);
}

void textReplaceSel(TextViewState& s, const std::string& text) {
    paragraphs(s);
    const std::string valid = validUtf8(text);
    auto [from, to] = textGetSel(s);
    // GTK keeps a CR that ends one line and an LF that starts the next as two breaks,
    // while a CR LF pair is one: where the replacement brings the two together, the pair
    // is written in one piece, as a text set anew would hold it.
    const std::string& old = s.text;
    const bool crBefore = from > 0 && byteAt(old, from - 1) == '\r';
    const bool lfAfter = to < static_cast<int>(old.size()) && byteAt(old, to) == '\n';
    const bool joinBefore = crBefore && (valid.empty() ? lfAfter : valid.front() == '\n');
    const bool joinAfter = lfAfter && (valid.empty() ? crBefore : valid.back() == '\r');
    std::string written = valid;
    if (joinBefore) {
        written.insert(0, "\r");
        --from;
    }
    if (joinAfter) {
        written += '\n';
        ++to;
    }
    const bool inWindow = s.filled && from >= s.windowStart && to <= s.windowEnd;
    if (inWindow) {
        GtkTextIter a = bufferIter(s, from);
        GtkTextIter b = bufferIter(s, to);
        s.ownEdit = true;
        gtk_text_buffer_delete(s.buffer, &a, &b);
        gtk_text_buffer_insert(s.buffer, &a, written.c_str(), static_cast<gint>(written.size()));
        s.ownEdit = false;
    }
    replaceText(s, from, to, written);
    // The caret goes after the replacement itself.
    s.caret = s.anchor = snapped(s.text, from + (joinBefore ? 1 : 0) + static_cast<int>(valid.size()));
    if (inWindow) {
        s.windowEnd += static_cast<int>(written.size()) - (to - from);
        showSelection(s);
    } else if (s.filled) {
        placeWindow(s, s.caret);  // the window no longer matches the text: shown anew there
    }
}

void textScrollCaret(TextViewState& s) {
    fill(s);
    caretIntoSight(s.view);
}

int textGetText(TextViewState& s, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const int count = std::min(static_cast<int>(s.text.size()), capacity - 1);
    std::memcpy(buffer, s.text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int textGetTextFrom(TextViewState& s, int start, char* buffer, int capacity) {
    const std::string& text = s.text;
    if (!buffer || capacity <= 0 || start < 0 || start >= static_cast<int>(text.size())) return 0;
    const int count = std::min(static_cast<int>(text.size()) - start, capacity);
    std::memcpy(buffer, text.data() + start, static_cast<std::size_t>(count));
    return count;
}

void textFill(TextViewState& s) {
    fill(s);
}

}  // namespace gtkdesk
