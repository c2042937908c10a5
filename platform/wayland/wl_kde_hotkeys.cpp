#include "platform/wayland/wl_kde_hotkeys.h"

namespace wldesk {

WlKdeHotkeys::WlKdeHotkeys(std::string component, std::string friendlyName, Deliver deliver)
    : m_service(std::move(component), std::move(friendlyName)), m_deliver(std::move(deliver)) {
    m_service.setPressed([this] {
        if (m_active && m_deliver) m_deliver(m_window, platform::msg::hotkey, m_id);
    });
}

WlKdeHotkeys::~WlKdeHotkeys() {
    if (m_active) m_service.unbind();
}

platform::HotkeyRegistration WlKdeHotkeys::registerHotKey(platform::WindowHandle window, int id,
                                                          unsigned modifiers, int virtualKey) {
    // The program has one action in the service: a registration under another id while one
    // is active would take its keys, where RegisterHotKey refuses the second.
    if (m_active && (window != m_window || id != m_id)) return platform::HotkeyRegistration::taken;
    switch (m_service.bind(modifiers, virtualKey)) {
        case WlKGlobalAccel::Result::registered:
            m_window = window;
            m_id = id;
            m_active = true;
            return platform::HotkeyRegistration::registered;
        case WlKGlobalAccel::Result::taken:
            return platform::HotkeyRegistration::taken;
        case WlKGlobalAccel::Result::unavailable:
            break;
    }
    return platform::HotkeyRegistration::unavailable;
}

bool WlKdeHotkeys::unregisterHotKey(platform::WindowHandle window, int id) {
    if (!m_active || window != m_window || id != m_id) return false;
    m_service.unbind();
    m_active = false;
    return true;
}

void WlKdeHotkeys::windowDestroyed(platform::WindowHandle window) {
    if (m_active && window == m_window) unregisterHotKey(window, m_id);
}

}  // namespace wldesk
