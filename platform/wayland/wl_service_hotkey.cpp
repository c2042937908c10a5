#include "platform/wayland/wl_service_hotkey.h"

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

platform::HotkeyRegistration WlServiceHotkey::registerHotKey(platform::WindowHandle window, int id,
                                                             unsigned modifiers, int virtualKey) {
    // The program has one binding in the service: a registration under another id while one
    // is active would take its keys, where RegisterHotKey refuses the second.
    if (m_active && (window != m_window || id != m_id)) return platform::HotkeyRegistration::taken;
    const platform::HotkeyRegistration result = bindKeys(modifiers, virtualKey);
    if (result == platform::HotkeyRegistration::registered) {
        m_window = window;
        m_id = id;
        m_modifiers = modifiers;
        m_virtualKey = virtualKey;
        m_active = true;
    }
    return result;
}

bool WlServiceHotkey::unregisterHotKey(platform::WindowHandle window, int id) {
    if (!m_active || window != m_window || id != m_id) return false;
    unbindKeys();
    m_active = false;
    return true;
}

void WlServiceHotkey::discardPendingPresses(platform::WindowHandle window) {
    if (m_active && window == m_window)
        m_core.dispatcher.dropMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(m_id));
}

void WlServiceHotkey::windowDestroyed(platform::WindowHandle window) {
    if (m_active && window == m_window) unregisterHotKey(window, m_id);
}

bool WlServiceHotkey::registration(platform::WindowHandle& window, int& id, unsigned& modifiers,
                                   int& virtualKey) const {
    if (!m_active) return false;
    window = m_window;
    id = m_id;
    modifiers = m_modifiers;
    virtualKey = m_virtualKey;
    return true;
}

void WlServiceHotkey::postPress() {
    if (!m_active) return;
    gtkdesk::timingMark("hotkey-press");
    m_core.dispatcher.postMessage(m_window, platform::msg::hotkey, static_cast<platform::WParam>(m_id),
                                  static_cast<platform::LParam>(platform::makeWParam(
                                      m_modifiers, static_cast<unsigned>(m_virtualKey))));
}

}  // namespace wldesk
