#include "platform/wayland/wl_session_clipboard.h"

#include "platform/gtk/gtk_timing.h"
#include "platform/wayland/wl_clipboard_text.h"

namespace wldesk {

WlSessionClipboard::WlSessionClipboard(gtkdesk::GtkCore& core, WlSelection& selection,
                                       WlSessionClipboardTimings timings)
    : m_selection(selection), m_timings(timings), m_viewers(core) {
    m_selection.setOwnerChanged([this] {
        m_own = false;
        // An editor that copies again clears its own selection first, and mutter's clipboard
        // manager puts the text from before back until the new one is set: a clear is no
        // copy, and a press that took it for one read nothing (gnome-shell 43, gedit).
        if (!m_selection.offeredTypes().empty()) m_viewers.notify();
    });
}

bool WlSessionClipboard::open(platform::WindowHandle) {
    if (m_open) return false;
    m_open = true;
    m_pendingSet = false;
    return true;
}

platform::ClipboardText WlSessionClipboard::getText() {
    using Outcome = platform::ClipboardText::Outcome;
    if (!m_open) return {};
    if (m_own) return {Outcome::text, m_ownText};
    const char* type = bestTextType(m_selection.offeredTypes());
    if (!type) return {};
    std::optional<std::string> bytes = m_selection.read(type, m_timings.readTimeoutMs);
    if (!bytes) return {Outcome::noAnswer, {}};
    platform::ClipboardText text = textFromBytes(type, std::move(*bytes));
    if (text.outcome == Outcome::text) gtkdesk::timingMark("clipboard-read");
    return text;
}

bool WlSessionClipboard::empty() {
    if (!m_open) return false;
    m_pendingSet = false;
    return true;
}

bool WlSessionClipboard::setText(const std::string& text) {
    if (!m_open) return false;
    m_pending = text;
    m_pendingSet = true;
    return true;
}

bool WlSessionClipboard::close() {
    if (!m_open) return false;
    m_open = false;
    if (m_pendingSet && m_selection.offer(m_pending)) {
        gtkdesk::timingMark("clipboard-owned");
        m_own = true;
        m_ownText = std::move(m_pending);
    }
    m_pending.clear();
    m_pendingSet = false;
    return true;
}

platform::WindowHandle WlSessionClipboard::setClipboardViewer(platform::WindowHandle viewer) {
    return m_viewers.add(viewer);
}

bool WlSessionClipboard::changeClipboardChain(platform::WindowHandle viewer, platform::WindowHandle) {
    return m_viewers.remove(viewer);
}

void WlSessionClipboard::windowDestroyed(platform::WindowHandle window) {
    m_viewers.remove(window);
}

}  // namespace wldesk
