#include "platform/wayland/wl_kde_hotkeys.h"

namespace wldesk {

WlKdeHotkeys::WlKdeHotkeys(gtkdesk::GtkCore& core, std::string component, std::string friendlyName)
    : WlServiceHotkey(core), m_service(std::move(component), std::move(friendlyName)) {
    // The press is acted on when the combination is let go: keys typed while the user still
    // holds Meta would reach the application as Meta+Control+C, and a Wayland client cannot
    // see another keyboard's keys to wait for them as the X11 desktop does. A press that no
    // release follows (the shortcut run from KDE's settings or over D-Bus) is acted on when
    // the wait for the release runs out.
    m_service.setPressed([this] {
        if (!active() || m_releaseWait) return;
        m_releaseWait = g_timeout_add(kReleaseWaitMs, &WlKdeHotkeys::releaseWaitOver, this);
    });
    m_service.setReleased([this] {
        if (!m_releaseWait) return;
        g_source_remove(m_releaseWait);
        m_releaseWait = 0;
        postPress();
    });
}

gboolean WlKdeHotkeys::releaseWaitOver(gpointer data) {
    auto* self = static_cast<WlKdeHotkeys*>(data);
    self->m_releaseWait = 0;
    self->postPress();
    return G_SOURCE_REMOVE;
}

WlKdeHotkeys::~WlKdeHotkeys() {
    if (m_releaseWait) g_source_remove(m_releaseWait);
    if (active()) m_service.unbind();
}

}  // namespace wldesk
