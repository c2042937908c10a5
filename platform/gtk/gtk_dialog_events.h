// A dialog window's own events: the close request, Esc and Enter, and the system menu
// (the window's context menu here: right-click, the Menu key or Shift+F10).
#pragma once

#include <string>
#include <vector>

#include "platform/gtk/gtk_core.h"
#include "platform/window_system.h"

namespace gtkdesk {

void connectDialogEvents(GtkCore& core, Node& dialog, bool systemMenu, bool minimizeBox);
// Adds a separator and a command item that sends WM_SYSCOMMAND; false without a system menu.
bool appendSystemMenuCommand(GtkCore& core, Node& dialog, unsigned commandId, const std::string& text);
// Adds a separator and an item opening a submenu of check items; false without a system menu.
bool appendSystemSubmenu(GtkCore& core, Node& dialog, const std::string& text,
                         const std::vector<platform::MenuEntry>& entries);
// Sets a command's check mark without sending the command; false when there is no such item.
bool checkSystemMenuCommand(Node& dialog, unsigned commandId, bool checked);

}  // namespace gtkdesk
