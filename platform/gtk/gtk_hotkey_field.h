// The hotkey control: a field that takes one key as typed and shows it by name. The rules
// (HKM_SETRULES) say which modifier combinations are refused and what replaces them.
#pragma once

#include <gtk/gtk.h>

namespace gtkdesk {

struct HotkeyFieldState {
    int virtualKey = 0;
    unsigned flags = 0;  // hotkeyf:: bits
    unsigned invalidMask = 0;
    unsigned replacement = 0;
};

// A new field widget showing `state`; the caller keeps the state alive as long as the widget.
GtkWidget* createHotkeyField(HotkeyFieldState& state);
void showHotkey(GtkWidget* field, const HotkeyFieldState& state);
// Takes a key press into the field; false for keys the dialog handles (Tab, Esc, Enter).
bool hotkeyFieldKeyPress(GtkWidget* field, HotkeyFieldState& state, const GdkEventKey* event);
bool isHotkeyField(GtkWidget* widget);

}  // namespace gtkdesk
