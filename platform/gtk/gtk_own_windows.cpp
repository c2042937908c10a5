/*
 * Title comparison and icon assignment for the program's own dialogs.
 */
#include "platform/gtk/gtk_own_windows.h"

namespace gtkdesk {

bool sameTitleIgnoringCase(const std::string& a, const std::string& b) {
    if (!g_utf8_validate(a.c_str(), -1, nullptr) || !g_utf8_validate(b.c_str(), -1, nullptr))
        return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0;
    gchar* fa = g_utf8_casefold(a.c_str(), -1);
    gchar* fb = g_utf8_casefold(b.c_str(), -1);
    const bool same = std::string(fa) == fb;
    g_free(fa);
    g_free(fb);
    return same;
}

bool setOwnWindowIcon(GtkCore& core, WindowHandle window, int iconId, bool big) {
    Node* d = core.registry.dialog(window);
    if (!d) return false;
    // get() hands over a reference, which the slot keeps. Fetching it before the old icon is
    // released leaves that icon in place when the id is unknown.
    GdkPixbuf* pixbuf = core.icons.get(iconId);
    if (!pixbuf) return false;
    GdkPixbuf*& slot = big ? d->bigIcon : d->smallIcon;
    if (slot) g_object_unref(slot);
    slot = pixbuf;
    // GTK replaces the whole icon list, so it is rebuilt from both slots each time, or setting one
    // size would lose the other.
    GList* list = nullptr;
    if (d->bigIcon) list = g_list_append(list, d->bigIcon);
    if (d->smallIcon) list = g_list_append(list, d->smallIcon);
    gtk_window_set_icon_list(GTK_WINDOW(d->window), list);
    g_list_free(list);
    return true;
}

}  // namespace gtkdesk
