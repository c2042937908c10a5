// What the X11 and Wayland window roles do alike for the program's own windows: titles
// compared as FindWindow compares them, and a window's big and small icons.
#pragma once

#include <string>

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

// The same title, letter case aside (UTF-8 case folding; ASCII for text that is not UTF-8).
bool sameTitleIgnoringCase(const std::string& a, const std::string& b);
// One of the program's dialogs gets the icon as its big or small one; false when the window
// is none of them or the icon is unknown.
bool setOwnWindowIcon(GtkCore& core, WindowHandle window, int iconId, bool big);

}  // namespace gtkdesk
