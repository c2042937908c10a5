/*
 * Valid text comes back as a plain copy; otherwise GLib allocates a repaired string, which is
 * copied and freed.
 */
#include "platform/gtk/gtk_utf8.h"

#include <glib.h>

namespace gtkdesk {

std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

}  // namespace gtkdesk
