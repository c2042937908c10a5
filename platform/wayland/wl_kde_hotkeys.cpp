#include "platform/wayland/wl_kde_hotkeys.h"

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

WlKdeHotkeys::WlKdeHotkeys(gtkdesk::GtkCore& core, std::string component, std::string friendlyName)
    : m_core(core), m_service(std::move(component), std::move(friendlyName)) {
    // The press is acted on when the combination is let go: keys typed while the user still
    // holds Meta would reach the application as Meta+Control+C, and a Wayland client cannot
    // see another keyboard's keys to wait for them as the X11 desktop does. A press that no
    // release follows (the shortcut run from KDE's settings or over D-Bus) is acted on when
    // the wait for the release runs out.
    m_service.setPressed([this] {
        if (!m_active || m_releaseWait) return;
        m_releaseWait = g_timeout_add(kReleaseWaitMs, &WlKdeHotkeys::releaseWaitOver, this);
    });
    m_service.setReleased([this] {
        if (!m_releaseWait) return;
        g_source_remove(m_releaseWait);
        m_releaseWait = 0;
        deliver();
    });
}

gboolean WlKdeHotkeys::releaseWaitOver(gpointer data) {
    auto* self = static_cast<WlKdeHotkeys*>(data);
    self->m_releaseWait = 0;
    self->deliver();
    return G_SOURCE_REMOVE;
}

void WlKdeHotkeys::deliver() {
    if (!m_active) return;
    gtkdesk::timingMark("hotkey-press");
    m_core.dispatcher.postMessage(m_window, platform::msg::hotkey, static_cast<platform::WParam>(m_id),
                                  static_cast<platform::LParam>(platform::makeWParam(
                                      m_modifiers, static_cast<unsigned>(m_virtualKey))));
}

WlKdeHotkeys::~WlKdeHotkeys() {
    if (m_releaseWait) g_source_remove(m_releaseWait);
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
            m_modifiers = modifiers;
            m_virtualKey = virtualKey;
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

void WlKdeHotkeys::discardPendingPresses(platform::WindowHandle window) {
    if (m_active && window == m_window)
        m_core.dispatcher.dropMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(m_id));
}

void WlKdeHotkeys::windowDestroyed(platform::WindowHandle window) {
    if (m_active && window == m_window) unregisterHotKey(window, m_id);
}

bool WlKdeHotkeys::registration(platform::WindowHandle& window, int& id, unsigned& modifiers,
                                int& virtualKey) const {
    if (!m_active) return false;
    window = m_window;
    id = m_id;
    modifiers = m_modifiers;
    virtualKey = m_virtualKey;
    return true;
}

}  // namespace wldesk
