#include "platform/wayland/wl_session_clipboard.h"

#include <algorithm>
#include <array>

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

namespace {

// The text types, best first; STRING is Latin-1.
constexpr std::array<const char*, 5> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                                "TEXT", "STRING"};

// Valid UTF-8 between the NULs: a NUL inside is the caller's to refuse, not an encoding fault.
bool isUtf8(const std::string& bytes) {
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        if (!g_utf8_validate(bytes.data() + start, static_cast<gssize>(end - start), nullptr)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

WlSessionClipboard::WlSessionClipboard(gtkdesk::GtkCore& core, WlSelection& selection,
                                       WlSessionClipboardTimings timings)
    : m_core(core), m_selection(selection), m_timings(timings) {
    m_selection.setOwnerChanged([this] {
        m_own = false;
        // An editor that copies again clears its own selection first, and mutter's clipboard
        // manager puts the text from before back until the new one is set: a clear is no
        // copy, and a press that took it for one read nothing (gnome-shell 43, gedit).
        if (!m_selection.offeredTypes().empty()) notifyViewers();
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
    const std::vector<std::string> offered = m_selection.offeredTypes();
    const char* type = nullptr;
    for (const char* candidate : kTextTypes)
        if (std::find(offered.begin(), offered.end(), candidate) != offered.end()) {
            type = candidate;
            break;
        }
    if (!type) return {};
    std::optional<std::string> bytes = m_selection.read(type, m_timings.readTimeoutMs);
    if (!bytes) return {Outcome::noAnswer, {}};
    if (std::string(type) == "STRING") {
        gsize written = 0;
        gchar* utf8 = g_convert(bytes->data(), static_cast<gssize>(bytes->size()), "UTF-8", "ISO-8859-1",
                                nullptr, &written, nullptr);
        if (!utf8) return {Outcome::undecodable, {}};
        bytes->assign(utf8, written);
        g_free(utf8);
    }
    if (!isUtf8(*bytes)) return {Outcome::undecodable, {}};
    gtkdesk::timingMark("clipboard-read");
    return {Outcome::text, std::move(*bytes)};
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
    if (!m_core.registry.dialog(viewer)) return platform::kNoWindow;
    if (std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
        m_viewers.insert(m_viewers.begin(), viewer);
    m_core.dispatcher.sendMessage(viewer, platform::msg::drawClipboard, 0, 0);
    return platform::kNoWindow;
}

bool WlSessionClipboard::changeClipboardChain(platform::WindowHandle viewer, platform::WindowHandle) {
    return std::erase(m_viewers, viewer) > 0;
}

void WlSessionClipboard::windowDestroyed(platform::WindowHandle window) {
    std::erase(m_viewers, window);
}

void WlSessionClipboard::notifyViewers() {
    gtkdesk::timingMark("clipboard-changed");
    const std::vector<platform::WindowHandle> viewers = m_viewers;
    for (const platform::WindowHandle w : viewers)
        m_core.dispatcher.deliver(w, platform::msg::drawClipboard, 0, 0);
}

}  // namespace wldesk
