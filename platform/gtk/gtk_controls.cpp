/*
 * Answers the dialog logic's requests to read or change a control by looking its handle up in the
 * registry and calling GTK on the node's inner widget. A handle that is unknown or of the wrong
 * kind yields a neutral result such as 0, -1 or an empty string, so callers need not check first.
 * Edit calls try the multi-line text view, then the single-line entry. Text offsets are bytes for
 * callers but characters for GtkEntry, so the entry branches convert them. Font and hotkey state
 * live beside the widgets, in this class and in the node.
 */
#include "platform/gtk/gtk_controls.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/gtk/gtk_dialog_builder.h"
#include "platform/gtk/gtk_dialog_units.h"
#include "platform/gtk/gtk_hotkey_field.h"
#include "platform/gtk/gtk_mnemonics.h"
#include "platform/gtk/gtk_text_view.h"
#include "platform/gtk/gtk_timing.h"

namespace gtkdesk {

using platform::ControlKind;

namespace {

// Marks the logic's own changes so no notice goes up for them, as BM_SETCHECK and
// LB_RESETCONTENT send none on Windows.
class Programmatic {
public:
    // The earlier value is kept and put back, not simply set to false, so a guard inside another
    // guard on the same node does not end the outer one early.
    explicit Programmatic(Node& n) : m_n(n), m_was(n.programmatic) { n.programmatic = true; }
    ~Programmatic() { m_n.programmatic = m_was; }
    Programmatic(const Programmatic&) = delete;
    Programmatic& operator=(const Programmatic&) = delete;

private:
    Node& m_n;
    bool m_was;
};

}  // namespace

// Reads back in Windows form, with GTK's underscore mnemonics turned into ampersand ones by
// windowsMnemonicText. A label with noPrefix was set without that conversion, so its plain text is
// returned.
std::string controlText(Node& c) {
    switch (c.controlKind) {
        case ControlKind::staticText:
            return (c.style & platform::cs::noPrefix)
                       ? gtk_label_get_text(GTK_LABEL(c.inner))
                       : windowsMnemonicText(gtk_label_get_label(GTK_LABEL(c.inner)));
        case ControlKind::pushButton:
        case ControlKind::checkBox:
            return windowsMnemonicText(gtk_button_get_label(GTK_BUTTON(c.inner)));
        case ControlKind::groupBox: {
            const char* label = gtk_frame_get_label(GTK_FRAME(c.inner));
            // GTK returns null for a frame without a label, and a std::string must not be built
            // from null.
            return label ? label : "";
        }
        case ControlKind::edit:
            return gtk_entry_get_text(GTK_ENTRY(c.inner));
        case ControlKind::multiLineEdit:
            return c.text ? textGet(*c.text) : std::string();
        default:
            return {};
    }
}

// False comes back only for a hotkey field, whose text is drawn from its key state by showHotkey.
// Kinds without a text of their own are left alone and still give true.
bool setControlText(Node& c, const std::string& text) {
    Programmatic guard(c);
    switch (c.controlKind) {
        case ControlKind::staticText:
            if (c.style & platform::cs::noPrefix)
                gtk_label_set_text(GTK_LABEL(c.inner), text.c_str());
            else
                gtk_label_set_text_with_mnemonic(GTK_LABEL(c.inner), mnemonicLabel(text).c_str());
            return true;
        case ControlKind::pushButton:
        case ControlKind::checkBox:
            gtk_button_set_label(GTK_BUTTON(c.inner), mnemonicLabel(text).c_str());
            // Without use-underline GTK would show the underscore in the converted label literally
            // instead of underlining the next letter.
            gtk_button_set_use_underline(GTK_BUTTON(c.inner), TRUE);
            return true;
        case ControlKind::groupBox:
            gtk_frame_set_label(GTK_FRAME(c.inner), text.c_str());
            return true;
        case ControlKind::edit:
            if (c.hotkey) return false;
            gtk_entry_set_text(GTK_ENTRY(c.inner), text.c_str());
            // Setting the text only queues a redraw, so a second mark waits for the next draw of
            // the widget; the two together show how long the new text took to appear.
            timingMark("field-set");
            timingMarkNextDraw(c.inner, "field-drawn");
            return true;
        case ControlKind::multiLineEdit:
            if (c.text) textSet(*c.text, text);
            return true;
        default:
            return true;
    }
}

WindowHandle GtkControls::dialogItem(WindowHandle dialog, int controlId) {
    Node* d = m_core.registry.dialog(dialog);
    if (!d) return platform::kNoWindow;
    // The controls are searched in the order they were added and the first match wins. Hotkey
    // fields are skipped because they all carry id 0 and would otherwise answer a search for a
    // template control with that id.
    for (const WindowHandle h : d->controls) {
        Node* c = m_core.registry.control(h);
        if (c && c->controlId == controlId && !c->hotkey) return h;
    }
    return platform::kNoWindow;
}

int GtkControls::buttonCheck(WindowHandle control) {
    Node* c = m_core.registry.control(control);
    // Answers from the stored state, not from the widget: GTK's active flag has two values and
    // could not give back a state such as 2.
    return c && c->controlKind == ControlKind::checkBox ? c->buttonState : 0;
}

void GtkControls::setButtonCheck(WindowHandle control, int state) {
    Node* c = m_core.registry.control(control);
    if (!c || c->controlKind != ControlKind::checkBox) return;
    Programmatic guard(*c);
    // Any nonzero state shows as active. The toggled signal runs inside this call, so the guard
    // must already be in place; the exact state is stored afterwards.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->inner), state != 0);
    c->buttonState = state;
}

Node* GtkControls::list(WindowHandle h) {
    Node* c = m_core.registry.control(h);
    return c && c->controlKind == ControlKind::listBox ? c : nullptr;
}

// Tests for the text state rather than the control kind, so the callers may dereference c->text
// without a further check.
Node* GtkControls::textView(WindowHandle h) {
    Node* c = m_core.registry.control(h);
    return c && c->text ? c : nullptr;
}

// A hotkey field also has the kind edit, so it is excluded here; otherwise the edit calls could
// change its text without changing its key.
Node* GtkControls::entry(WindowHandle h) {
    Node* c = m_core.registry.control(h);
    return c && c->controlKind == ControlKind::edit && !c->hotkey ? c : nullptr;
}

void GtkControls::listReset(WindowHandle h) {
    Node* c = list(h);
    if (!c) return;
    Programmatic guard(*c);
    gtk_list_store_clear(c->listStore);
    // No row is left, so the last reported selection is forgotten too; a stale row number could
    // match a row of the refilled list.
    c->notifiedSel = -1;
}

// Returns the row the text was put at, or -1 for a handle that is no list. In a sorted list a
// later insertion above it shifts that row.
int GtkControls::listAddString(WindowHandle h, const std::string& text) {
    Node* c = list(h);
    if (!c) return -1;
    Programmatic guard(*c);
    GtkTreeModel* model = GTK_TREE_MODEL(c->listStore);
    int index = gtk_tree_model_iter_n_children(model, nullptr);
    if (c->style & platform::cs::sorted) {
        // Stops at the first row that sorts after the new text, ignoring ASCII case. With rows
        // "Apple" and "cherry", "banana" gets index 1. Equal texts go after those already there,
        // and without a greater row the index stays at the end.
        for (int i = 0; i < index; ++i)
            if (g_ascii_strcasecmp(listText(h, i).c_str(), text.c_str()) > 0) {
                index = i;
                break;
            }
    }
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(c->listStore, &iter, index, 0, text.c_str(), -1);
    return index;
}

int GtkControls::listCurSel(WindowHandle h) {
    Node* c = list(h);
    if (!c) return -1;
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(c->inner)), &model, &iter))
        return -1;
    // The list is flat, so the first index of the path is the row number. The path is allocated by
    // GTK and must be freed after the index is read.
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

std::string GtkControls::listText(WindowHandle h, int index) {
    Node* c = list(h);
    GtkTreeIter iter;
    if (!c || index < 0 ||
        !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(c->listStore), &iter, nullptr, index))
        return {};
    // gtk_tree_model_get hands out a newly allocated copy of a string column, so it is freed once
    // copied into the result.
    gchar* text = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(c->listStore), &iter, 0, &text, -1);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

int GtkControls::listCount(WindowHandle h) {
    Node* c = list(h);
    return c ? gtk_tree_model_iter_n_children(GTK_TREE_MODEL(c->listStore), nullptr) : 0;
}

void GtkControls::listSetItemHeight(WindowHandle h, int pixels) {
    Node* c = list(h);
    if (!c || pixels <= 0) return;
    // The row's height includes the cell's padding and the view's separator.
    gint separator = 0;
    gtk_widget_style_get(c->inner, "vertical-separator", &separator, nullptr);
    // Vertical padding is set to 0 so that only the separator has to be subtracted: 16 pixels with
    // a separator of 2 give a cell 14 high. The lower bound of 1 matters because -1 would mean no
    // fixed height to GTK.
    gtk_cell_renderer_set_padding(c->listRenderer, 2, 0);
    gtk_cell_renderer_set_fixed_size(c->listRenderer, -1, std::max(1, pixels - separator));
}

platform::FontHandle GtkControls::createPointFont(int tenthsOfPoint, const std::string& face) {
    // Ids are not reused, so a handle kept after deleteFont finds nothing in setFont instead of
    // another font.
    const std::uint64_t id = m_nextFont++;
    m_fonts[id] = {tenthsOfPoint, face};
    return platform::FontHandle{id};
}

void GtkControls::deleteFont(platform::FontHandle font) {
    m_fonts.erase(font.value);
}

void GtkControls::setFont(WindowHandle control, platform::FontHandle font) {
    Node* c = m_core.registry.control(control);
    auto it = m_fonts.find(font.value);
    if (!c || it == m_fonts.end()) return;
    // Below 6 points nothing is readable; Windows' font mapper also stops at the face's
    // smallest size. The control keeps its own copy, so the font object may go first.
    const double points = std::max(6.0, it->second.tenths / 10.0);
    // The size is in tenths of a point: 85 becomes 8.5 points, while 40 would be 4 and is raised
    // to 6.
    const std::string css = fontCssRule("*", it->second.face, points);
    // One provider is made per control and reloaded for later fonts, since loading replaces its
    // former rules; adding a new one each time would pile them up. Its priority lies just above
    // application level so that it wins over rules set there.
    if (!c->fontCss) {
        c->fontCss = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(c->inner), GTK_STYLE_PROVIDER(c->fontCss),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    gtk_css_provider_load_from_data(c->fontCss, css.c_str(), -1, nullptr);
    gtk_widget_queue_resize(c->inner);
}

int GtkControls::editLineCount(WindowHandle h) {
    if (Node* c = textView(h)) return textLineCount(*c->text);
    return entry(h) ? 1 : 0;
}

int GtkControls::editLineIndex(WindowHandle h, int line) {
    if (Node* c = textView(h)) return textLineIndex(*c->text, line);
    return entry(h) && line <= 0 ? 0 : -1;
}

// Copies at most capacity bytes and adds no terminating zero, unlike editGetText, so the caller
// must use the returned count.
int GtkControls::editGetLine(WindowHandle h, int line, char* buffer, int capacity) {
    if (Node* c = textView(h)) return textGetLine(*c->text, line, buffer, capacity);
    Node* e = entry(h);
    if (!e || line != 0 || !buffer || capacity <= 0) return 0;
    const std::string text = gtk_entry_get_text(GTK_ENTRY(e->inner));
    const int count = std::min(static_cast<int>(text.size()), capacity);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    return count;
}

std::pair<int, int> GtkControls::editGetSel(WindowHandle h) {
    if (Node* c = textView(h)) return textGetSel(*c->text);
    Node* e = entry(h);
    if (!e) return {0, 0};
    gint start = 0, end = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(e->inner), &start, &end);
    const char* text = gtk_entry_get_text(GTK_ENTRY(e->inner));
    // GTK's character positions become byte offsets: in "née", with a two-byte é, the selected
    // characters 1 to 2 are bytes 1 to 3. The pair is returned in ascending order, whichever bound
    // GTK gives first.
    auto toByte = [&](gint chars) { return static_cast<int>(g_utf8_offset_to_pointer(text, chars) - text); };
    return {toByte(std::min(start, end)), toByte(std::max(start, end))};
}

void GtkControls::editSetSel(WindowHandle h, int start, int end) {
    if (Node* c = textView(h)) return textSetSel(*c->text, start, end);
    Node* e = entry(h);
    if (!e) return;
    const std::string text = gtk_entry_get_text(GTK_ENTRY(e->inner));
    auto toChars = [&](int byte) {
        // Clamping keeps the pointer inside the string: offset 9 in a five-byte text counts as 5.
        byte = std::clamp(byte, 0, static_cast<int>(text.size()));
        return static_cast<gint>(g_utf8_pointer_to_offset(text.c_str(), text.c_str() + byte));
    };
    // A negative start removes the selection, as with EM_SETSEL. A negative end below reaches to
    // the end of the text, so 0 and -1 select it all.
    if (start < 0) return gtk_editable_select_region(GTK_EDITABLE(e->inner), -1, -1);
    gtk_editable_select_region(GTK_EDITABLE(e->inner), toChars(start), end < 0 ? -1 : toChars(end));
}

void GtkControls::editReplaceSel(WindowHandle h, const std::string& text) {
    if (Node* c = textView(h)) return textReplaceSel(*c->text, text);
    Node* e = entry(h);
    if (!e) return;
    GtkEditable* editable = GTK_EDITABLE(e->inner);
    // The deletion comes before the position is read, because it moves the caret. The insertion
    // takes its length in bytes but advances pos in characters, which leaves the caret behind the
    // new text.
    gtk_editable_delete_selection(editable);
    gint pos = gtk_editable_get_position(editable);
    gtk_editable_insert_text(editable, text.c_str(), static_cast<gint>(text.size()), &pos);
    gtk_editable_set_position(editable, pos);
}

void GtkControls::editScrollCaret(WindowHandle h) {
    if (Node* c = textView(h)) textScrollCaret(*c->text);
}

bool GtkControls::editTakeText(WindowHandle h, std::string& text) {
    Node* c = textView(h);
    if (!c) return false;
    textTake(*c->text, std::move(text));
    // A moved-from string has no defined content, so it is emptied explicitly. When false is
    // returned above, the caller's text is untouched.
    text.clear();
    return true;
}

int GtkControls::editGetTextFrom(WindowHandle h, int start, char* buffer, int capacity) {
    if (Node* c = textView(h)) return textGetTextFrom(*c->text, start, buffer, capacity);
    return -1;
}

// The text view's lines are its paragraphs: it never breaks a line inside one.
int GtkControls::editLongestUnbrokenRun(WindowHandle h) {
    return textView(h) ? INT_MAX : 0;
}

// A multi-line edit template becomes a text view.
int GtkControls::editLongestUnbrokenRunOf(const platform::DialogTemplate&,
                                          const platform::ControlTemplate& control) {
    return control.kind == platform::ControlKind::multiLineEdit ? INT_MAX : 0;
}

int GtkControls::editGetText(WindowHandle h, char* buffer, int capacity) {
    if (Node* c = textView(h)) return textGetText(*c->text, buffer, capacity);
    Node* e = entry(h);
    if (!e || !buffer || capacity <= 0) return 0;
    const std::string text = gtk_entry_get_text(GTK_ENTRY(e->inner));
    // One byte is reserved for the terminating zero: with capacity 4, "hello" gives "hel" and
    // returns 3. With capacity 1 only the zero is written.
    const int count = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

WindowHandle GtkControls::createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                              int height) {
    Node* dialog = m_core.registry.dialog(parent);
    if (!dialog || width <= 0 || height <= 0) return platform::kNoWindow;
    Node& node = m_core.registry.add(Node::Kind::control);
    node.parent = parent;
    node.controlId = 0;
    node.controlKind = ControlKind::edit;
    node.style = platform::cs::visible;
    node.rect = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    // The node owns the key state, which must exist before createHotkeyField is given a reference
    // to it. Its presence is also what marks this edit node as a hotkey field elsewhere.
    node.hotkey = std::make_unique<HotkeyFieldState>();
    node.inner = node.outer = createHotkeyField(*node.hotkey);
    gtk_widget_set_size_request(node.outer, width, height);
    Registry::tag(node.outer, node.handle);
    gtk_fixed_put(GTK_FIXED(dialog->fixed), node.outer, topLeft.x, topLeft.y);
    gtk_widget_show(node.outer);
    // Joining the dialog's list makes the field one of its controls, though dialogItem passes over
    // it; the returned handle is the way to reach it.
    dialog->controls.push_back(node.handle);
    return node.handle;
}

void GtkControls::hotkeySetRules(WindowHandle control, unsigned invalidMask, unsigned replacementModifiers) {
    Node* c = m_core.registry.control(control);
    if (!c || !c->hotkey) return;
    c->hotkey->invalidMask = invalidMask;
    c->hotkey->replacement = replacementModifiers;
}

void GtkControls::hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) {
    Node* c = m_core.registry.control(control);
    if (!c || !c->hotkey) return;
    // Key and modifiers are cut to one byte each, the room hotkeyGet has for them, before the
    // field's display is refreshed.
    c->hotkey->virtualKey = virtualKey & 0xFF;
    c->hotkey->flags = modifierFlags & 0xFF;
    showHotkey(c->inner, *c->hotkey);
}

int GtkControls::hotkeyGet(WindowHandle control) {
    Node* c = m_core.registry.control(control);
    if (!c || !c->hotkey || c->hotkey->virtualKey == 0) return 0;
    // The key goes in the low byte and the modifiers in the next: key 0x41 with flags 0x02 gives
    // 0x0241. Without a key the result is 0, even if flags are set.
    return (c->hotkey->virtualKey & 0xFF) | static_cast<int>((c->hotkey->flags & 0xFF) << 8);
}

}  // namespace gtkdesk
