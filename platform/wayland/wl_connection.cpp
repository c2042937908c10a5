/*
 * Runs one Wayland client connection: connect fills m_globals from the registry, bind looks
 * interfaces up there, and events then arrive in one of two ways. Code that must wait inside a
 * call uses roundtrip or dispatchUntil; otherwise the GLib source from attachToMainLoop reads and
 * dispatches. Both ways follow libwayland's rule that a successful wl_display_prepare_read is
 * paired with a read or a cancel. connect must come first: without it bind finds nothing and
 * attachToMainLoop does nothing.
 */
#include "platform/wayland/wl_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wldesk {

// The connection's fd in the GLib loop: read before polling is prepared, events dispatched
// after; it may recurse, since a handler reached from here can run a modal loop.
struct WlConnection::Source {
    GSource base;
    WlConnection* owner;
    GPollFD fd;
    bool reading;
};

// The source goes first, as its callbacks use m_display; the proxies go before the display they
// belong to.
WlConnection::~WlConnection() {
    if (m_source) {
        g_source_destroy(m_source);
        g_source_unref(m_source);
    }
    if (m_seat) wl_seat_destroy(m_seat);
    if (m_registry) wl_registry_destroy(m_registry);
    if (m_display) wl_display_disconnect(m_display);
}

void WlConnection::onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                            std::uint32_t version) {
    static_cast<WlConnection*>(data)->m_globals.push_back({name, interface, version});
}

void WlConnection::onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    std::erase_if(static_cast<WlConnection*>(data)->m_globals,
                  [name](const Global& g) { return g.name == name; });
}

bool WlConnection::connect() {
    m_display = wl_display_connect(nullptr);
    if (!m_display) return false;
    static const wl_registry_listener listener{&WlConnection::onGlobal, &WlConnection::onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    // This round trip brings the registry's announcements, so m_globals is filled when connect
    // returns. On failure everything is undone and connected() stays false.
    if (wl_display_roundtrip(m_display) < 0) {
        wl_registry_destroy(m_registry);
        m_registry = nullptr;
        wl_display_disconnect(m_display);
        m_display = nullptr;
        return false;
    }
    return true;
}

bool WlConnection::has(const char* interface) const {
    return std::any_of(m_globals.begin(), m_globals.end(),
                       [&](const Global& g) { return g.interface == interface; });
}

void* WlConnection::bind(const wl_interface* interface, std::uint32_t maxVersion) {
    // The first match wins, which for wl_seat is the first seat announced. A global at version 3
    // with a maxVersion of 1 is bound at 1; one at version 1 is never asked for more than it has.
    for (const Global& g : m_globals)
        if (g.interface == interface->name)
            return wl_registry_bind(m_registry, g.name, interface, std::min(g.version, maxVersion));
    return nullptr;
}

wl_seat* WlConnection::seat() {
    if (!m_seat) m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    return m_seat;
}

bool WlConnection::flush() {
    if (!m_display) return false;
    // EAGAIN means the socket has no room: wait up to a second for some, then go on sending.
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN) return false;
        pollfd p{wl_display_get_fd(m_display), POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0) return false;
    }
    return true;
}

bool WlConnection::roundtrip() {
    return m_display && wl_display_roundtrip(m_display) >= 0;
}

bool WlConnection::broken() const {
    return !m_display || wl_display_get_error(m_display) != 0;
}

bool WlConnection::dispatchOnce(int timeoutMs) {
    // prepare_read refuses while events are queued, so these are dispatched first; otherwise the
    // poll could wait for data that has already been read.
    while (wl_display_prepare_read(m_display) != 0)
        if (wl_display_dispatch_pending(m_display) < 0) return false;
    if (!flush()) {
        wl_display_cancel_read(m_display);
        return false;
    }
    pollfd p{wl_display_get_fd(m_display), POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready > 0) {
        if (wl_display_read_events(m_display) < 0) return false;
    } else {
        wl_display_cancel_read(m_display);
        if (ready < 0 && errno != EINTR) return false;
    }
    return wl_display_dispatch_pending(m_display) >= 0;
}

bool WlConnection::dispatchUntil(const std::function<bool()>& done, unsigned timeoutMs) {
    if (!m_display) return false;
    const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
    // Events read earlier may already satisfy done, so they are dispatched before it is first
    // asked.
    if (wl_display_dispatch_pending(m_display) < 0) return false;
    while (!done()) {
        const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
        if (left <= 0) return false;
        // Slices of at most 50 ms let done be asked again even when no event arrives: with 120 ms
        // left, quiet polls last about 50, 50 and 20.
        if (!dispatchOnce(static_cast<int>(std::min<gint64>(left, 50)))) return false;
    }
    return true;
}

void WlConnection::attachToMainLoop() {
    if (!m_display || m_source) return;
    static GSourceFuncs funcs{
        // prepare: dispatch what an earlier read queued, send what is pending, then read.
        [](GSource* base, gint* timeout) -> gboolean {
            auto* s = reinterpret_cast<Source*>(base);
            *timeout = -1;
            wl_display* d = s->owner->m_display;
            // A read announced by an earlier prepare is still open; announcing another would leave
            // one of them without its read or cancel.
            if (s->reading) return FALSE;
            if (wl_display_prepare_read(d) != 0) return TRUE;  // events queued: dispatch them
            s->reading = true;
            wl_display_flush(d);
            return FALSE;
        },
        [](GSource* base) -> gboolean {
            auto* s = reinterpret_cast<Source*>(base);
            wl_display* d = s->owner->m_display;
            if (s->reading) {
                s->reading = false;
                if (s->fd.revents & G_IO_IN)
                    wl_display_read_events(d);
                else
                    wl_display_cancel_read(d);
            }
            // An error or hang-up goes on to dispatch, which reports the loss and removes the
            // source.
            if (s->fd.revents & (G_IO_ERR | G_IO_HUP)) return TRUE;
            // prepare_read serves as a test here: failure means events are queued for dispatch,
            // and success is cancelled straight away.
            return wl_display_prepare_read(d) != 0 ? TRUE : (wl_display_cancel_read(d), FALSE);
        },
        [](GSource* base, GSourceFunc, gpointer) -> gboolean {
            auto* s = reinterpret_cast<Source*>(base);
            wl_display* d = s->owner->m_display;
            if (wl_display_dispatch_pending(d) < 0 || (s->fd.revents & (G_IO_ERR | G_IO_HUP))) {
                // The compositor went away: nothing more will come on this connection.
                if (wl_display_get_error(d) != EPROTO && s->owner->m_lost) s->owner->m_lost();
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        nullptr,
        nullptr,
        nullptr};
    m_source = g_source_new(&funcs, sizeof(Source));
    auto* s = reinterpret_cast<Source*>(m_source);
    s->owner = this;
    s->reading = false;
    s->fd.fd = wl_display_get_fd(m_display);
    s->fd.events = G_IO_IN | G_IO_ERR | G_IO_HUP;
    s->fd.revents = 0;
    g_source_add_poll(m_source, &s->fd);
    g_source_set_can_recurse(m_source, TRUE);
    g_source_attach(m_source, nullptr);
}

}  // namespace wldesk
