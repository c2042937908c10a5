#include "platform/wayland/wl_gnome_hotkeys.h"

#include <glib.h>

namespace wldesk {

WlGnomeHotkeys::WlGnomeHotkeys(gtkdesk::GtkCore& core, std::string id, std::string name, std::string command)
    : WlServiceHotkey(core), m_binding(std::move(id), std::move(name), std::move(command)) {}

WlGnomeHotkeys::~WlGnomeHotkeys() {
    // An orderly exit leaves the user's settings without the program's binding.
    if (active()) m_binding.unbind();
}

std::string triggerCommandForSelf() {
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    if (!self) return {};
    gchar* quoted = g_shell_quote(self);
    std::string out = std::string(quoted) + " --check";
    g_free(quoted);
    g_free(self);
    return out;
}

}  // namespace wldesk
