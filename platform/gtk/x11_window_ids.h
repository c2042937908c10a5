// The X window ids behind the program's dialogs, and the handles the logic sees for them.
#pragma once

#include "platform/gtk/gtk_registry.h"

namespace gtkdesk {

// X window of an own dialog; 0 before it is realized.
unsigned long xidOf(const Node& dialog);
// The own dialog with this X window; kNoWindow when none.
WindowHandle ownDialogWithXid(Registry& registry, unsigned long xid);
// The handle for an X window: an own dialog's, or a foreign one; kNoWindow for 0.
WindowHandle handleForXid(Registry& registry, unsigned long xid);
// A fresh X server time for presenting `window`: window managers refuse activation by a
// stale one. GDK_CURRENT_TIME before it is realized.
guint32 x11PresentTime(GtkWidget* window);

}  // namespace gtkdesk
