// A dialog window's own events: the close request, Esc and Enter, and the system menu
// (the window's context menu here: right-click, the Menu key or Shift+F10).
#pragma once

#include <string>

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

void connectDialogEvents(GtkCore& core, Node& dialog, bool systemMenu, bool minimizeBox);
// Adds a separator and a command item that sends WM_SYSCOMMAND; false without a system menu.
bool appendSystemMenuCommand(GtkCore& core, Node& dialog, unsigned commandId, const std::string& text);

}  // namespace gtkdesk
