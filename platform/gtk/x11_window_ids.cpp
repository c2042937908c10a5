/*
 * Translates between the registry's window handles and X window ids, with id 0 standing for no
 * window, so that a dialog not yet realized is never matched by a search.
 */
#include "platform/gtk/x11_window_ids.h"

#include <gdk/gdkx.h>

namespace gtkdesk {

unsigned long xidOf(const Node& dialog) {
    if (!dialog.window) return 0;
    GdkWindow* gw = gtk_widget_get_window(dialog.window);
    return gw ? gdk_x11_window_get_xid(gw) : 0;
}

WindowHandle ownDialogWithXid(Registry& registry, unsigned long xid) {
    if (!xid) return platform::kNoWindow;
    for (Node* node : registry.dialogs())
        if (xidOf(*node) == xid) return node->handle;
    return platform::kNoWindow;
}

WindowHandle handleForXid(Registry& registry, unsigned long xid) {
    if (!xid) return platform::kNoWindow;
    // Own dialogs are tried first: one reported by the X server must get its registry handle, not
    // a foreign one.
    if (const WindowHandle own = ownDialogWithXid(registry, xid)) return own;
    return Registry::foreignHandle(xid);
}

guint32 x11PresentTime(GtkWidget* window) {
    GdkWindow* gw = gtk_widget_get_window(window);
    return gw && GDK_IS_X11_WINDOW(gw) ? gdk_x11_get_server_time(gw) : GDK_CURRENT_TIME;
}

}  // namespace gtkdesk
