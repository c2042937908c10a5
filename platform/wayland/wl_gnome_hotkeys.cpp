#include "platform/wayland/wl_gnome_hotkeys.h"

#include <glib.h>

namespace wldesk {

WlGnomeHotkeys::WlGnomeHotkeys(gtkdesk::GtkCore& core, std::string id, std::string name, std::string command)
    : m_core(core), m_binding(std::move(id), std::move(name), std::move(command)) {}

WlGnomeHotkeys::~WlGnomeHotkeys() {
    // An orderly exit leaves the user's settings without the program's binding.
    if (m_active) m_binding.unbind();
}

platform::HotkeyRegistration WlGnomeHotkeys::registerHotKey(platform::WindowHandle window, int id,
                                                            unsigned modifiers, int virtualKey) {
    if (m_active && (window != m_window || id != m_id)) return platform::HotkeyRegistration::taken;
    switch (m_binding.bind(modifiers, virtualKey)) {
        case WlGnomeKeybinding::Result::registered:
            m_window = window;
            m_id = id;
            m_modifiers = modifiers;
            m_virtualKey = virtualKey;
            m_active = true;
            return platform::HotkeyRegistration::registered;
        case WlGnomeKeybinding::Result::taken:
            return platform::HotkeyRegistration::taken;
        case WlGnomeKeybinding::Result::unavailable:
            break;
    }
    return platform::HotkeyRegistration::unavailable;
}

bool WlGnomeHotkeys::unregisterHotKey(platform::WindowHandle window, int id) {
    if (!m_active || window != m_window || id != m_id) return false;
    m_binding.unbind();
    m_active = false;
    return true;
}

void WlGnomeHotkeys::windowDestroyed(platform::WindowHandle window) {
    if (m_active && window == m_window) unregisterHotKey(window, m_id);
}

void WlGnomeHotkeys::discardPendingPresses(platform::WindowHandle window) {
    if (m_active && window == m_window)
        m_core.dispatcher.dropMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(m_id));
}

bool WlGnomeHotkeys::registration(platform::WindowHandle& window, int& id, unsigned& modifiers,
                                  int& virtualKey) const {
    if (!m_active) return false;
    window = m_window;
    id = m_id;
    modifiers = m_modifiers;
    virtualKey = m_virtualKey;
    return true;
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
