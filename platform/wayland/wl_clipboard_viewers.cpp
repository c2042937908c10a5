/*
 * Keeps the list of windows that watch the clipboard and sends them the change message, once on
 * joining and again at each notify.
 */
#include "platform/wayland/wl_clipboard_viewers.h"

#include <algorithm>

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

platform::WindowHandle WlClipboardViewers::add(platform::WindowHandle viewer) {
    if (!m_core.registry.dialog(viewer)) return platform::kNoWindow;
    // A viewer that joins twice stays listed once but is still sent the message.
    if (std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
        m_viewers.insert(m_viewers.begin(), viewer);
    m_core.dispatcher.sendMessage(viewer, platform::msg::drawClipboard, 0, 0);
    return platform::kNoWindow;
}

bool WlClipboardViewers::remove(platform::WindowHandle viewer) {
    return std::erase(m_viewers, viewer) > 0;
}

void WlClipboardViewers::notify() {
    gtkdesk::timingMark("clipboard-changed");
    // The loop runs over a copy, so a viewer added or removed meanwhile cannot invalidate it.
    const std::vector<platform::WindowHandle> viewers = m_viewers;
    for (const platform::WindowHandle w : viewers)
        m_core.dispatcher.deliver(w, platform::msg::drawClipboard, 0, 0);
}

}  // namespace wldesk
