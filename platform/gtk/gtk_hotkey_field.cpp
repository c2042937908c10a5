/*
 * Makes a read-only GtkEntry pick a single key: a press is reduced to a Windows virtual key plus
 * modifier bits, stored in the caller's HotkeyFieldState, and the text is rebuilt from that state
 * by showHotkey. The signal handler holds a bare pointer to the state, and the text is never read
 * back, so code that changes the state must call showHotkey itself. hotkeyFieldKeyPress returns
 * false to let a key travel on to the dialog, and true to swallow it even when the state stays
 * unchanged.
 */
#include "platform/gtk/gtk_hotkey_field.h"

#include <string>

#include "platform/gtk/vk_keysym.h"
#include "platform/types.h"

namespace gtkdesk {

namespace {

constexpr const char* kFieldKey = "spell-hotkey-field";

// HKCOMB_* bit for a set of hotkeyf:: modifiers.
unsigned combinationBit(unsigned flags) {
    const bool s = flags & platform::hotkeyf::shift;
    const bool c = flags & platform::hotkeyf::control;
    const bool a = flags & platform::hotkeyf::alt;
    // Ordered from most modifiers to fewest because each test looks only at the bits it names.
    // Shift+Ctrl must reach 0x10 here; if the plain Ctrl test came first it would return 0x04.
    if (s && c && a) return 0x80;
    if (c && a) return 0x40;
    if (s && a) return 0x20;
    if (s && c) return 0x10;
    if (a) return 0x08;
    if (c) return 0x04;
    if (s) return 0x02;
    return 0x01;
}

bool isModifierKeyval(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
        case GDK_KEY_Meta_L:
        case GDK_KEY_Meta_R:
        case GDK_KEY_Super_L:
        case GDK_KEY_Super_R:
        case GDK_KEY_Hyper_L:
        case GDK_KEY_Hyper_R:
        case GDK_KEY_ISO_Level3_Shift:
        case GDK_KEY_Caps_Lock:
        case GDK_KEY_Num_Lock:
            return true;
        default:
            return false;
    }
}

gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    return hotkeyFieldKeyPress(widget, *static_cast<HotkeyFieldState*>(data), event) ? TRUE : FALSE;
}

}  // namespace

GtkWidget* createHotkeyField(HotkeyFieldState& state) {
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
    g_object_set_data(G_OBJECT(entry), kFieldKey, &state);
    g_signal_connect(entry, "key-press-event", G_CALLBACK(onKeyPress), &state);
    showHotkey(entry, state);
    return entry;
}

bool isHotkeyField(GtkWidget* widget) {
    return widget && g_object_get_data(G_OBJECT(widget), kFieldKey);
}

void showHotkey(GtkWidget* field, const HotkeyFieldState& state) {
    std::string text;
    if (state.virtualKey == 0) {
        text = "None";
    } else {
        if (state.flags & platform::hotkeyf::control) text += "Ctrl + ";
        if (state.flags & platform::hotkeyf::shift) text += "Shift + ";
        if (state.flags & platform::hotkeyf::alt) text += "Alt + ";
        const char* name = virtualKeyName(state.virtualKey);
        // A key whose name is an empty string is shown by its number, so code 200 without a name
        // reads "Key 200".
        text += *name ? std::string(name) : "Key " + std::to_string(state.virtualKey);
    }
    gtk_entry_set_text(GTK_ENTRY(field), text.c_str());
    gtk_editable_set_position(GTK_EDITABLE(field), -1);
}

bool hotkeyFieldKeyPress(GtkWidget* field, HotkeyFieldState& state, const GdkEventKey* event) {
    switch (event->keyval) {
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
        case GDK_KEY_Escape:
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_Menu:
            return false;
        // F10 alone or with other modifiers, such as Ctrl+F10, goes on to be taken as a hotkey.
        case GDK_KEY_F10:
            // Shift+F10 opens the window menu wherever the focus is, as in every other field.
            if ((event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) ==
                GDK_SHIFT_MASK)
                return false;
            break;
        default:
            break;
    }
    if (isModifierKeyval(event->keyval)) return true;  // waits for the key itself
    // The key's own symbol, whatever Shift makes of it: Shift+1 is the 1 key.
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    // Only Mod2, normally Num Lock, is passed on, so keypad digits remain distinct from keypad
    // arrows while Shift and Caps Lock cannot alter the symbol. If the translation fails, the
    // event's own symbol is used.
    if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                             static_cast<GdkModifierType>(event->state & GDK_MOD2_MASK),
                                             event->group, &keyval, nullptr, nullptr, nullptr))
        keyval = event->keyval;
    const unsigned modifiers = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
    // Only a bare Backspace clears; with Shift, Ctrl or Alt held it continues below like an
    // ordinary key.
    if (keyval == GDK_KEY_BackSpace && modifiers == 0) {  // clears the field, as on Windows
        state.virtualKey = 0;
        state.flags = 0;
        showHotkey(field, state);
        return true;
    }
    const int vk = virtualKeyForKeysym(keyval);
    if (vk == 0) return true;  // a key with no Windows code is not taken
    unsigned flags = 0;
    if (modifiers & GDK_SHIFT_MASK) flags |= platform::hotkeyf::shift;
    if (modifiers & GDK_CONTROL_MASK) flags |= platform::hotkeyf::control;
    if (modifiers & GDK_MOD1_MASK) flags |= platform::hotkeyf::alt;
    // With invalidMask 0x03, a bare key (0x01) and Shift alone (0x02) are refused and get the low
    // three bits of replacement as their modifiers, while Ctrl alone (0x04) is kept. The
    // replacement is not tested against the mask again.
    if (state.invalidMask & combinationBit(flags)) flags = state.replacement & 0x07;
    // Added after the rule above, which overwrites flags and would lose this bit.
    if (isExtendedKeysym(keyval)) flags |= platform::hotkeyf::ext;
    state.virtualKey = vk;
    state.flags = flags;
    showHotkey(field, state);
    return true;
}

}  // namespace gtkdesk
