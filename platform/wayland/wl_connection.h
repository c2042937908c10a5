// The program's own connection to the Wayland compositor, apart from GDK's: the privileged
// protocols (clipboard, keys, other clients' windows) are bound on it. It keeps the
// registry's globals, binds them on request and dispatches its events from the GLib main
// loop. Shared by every Wayland provider (wlroots, KDE).
#pragma once

#include <glib.h>
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wldesk {

class WlConnection {
public:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    WlConnection() = default;
    ~WlConnection();
    WlConnection(const WlConnection&) = delete;
    WlConnection& operator=(const WlConnection&) = delete;

    // Connects to WAYLAND_DISPLAY and reads the registry; false when there is no compositor.
    bool connect();
    // Dispatches the connection's events from the default GLib main context.
    void attachToMainLoop();
    wl_display* display() const { return m_display; }
    bool connected() const { return m_display != nullptr; }

    // Whether the compositor offers the interface (any version).
    bool has(const char* interface) const;
    // Binds the global at the lower of its version and `maxVersion`; nullptr when absent.
    void* bind(const wl_interface* interface, std::uint32_t maxVersion);
    // The first seat (the one the virtual keyboard and activation use); nullptr when none.
    wl_seat* seat();

    // Sends what is queued; false when the connection is broken.
    bool flush();
    // One round trip: every request sent has been handled and its events dispatched.
    bool roundtrip();
    // Dispatches events until `done` holds or `timeoutMs` passed; false on timeout or a
    // broken connection. For the waits a role must make inside one call.
    bool dispatchUntil(const std::function<bool()>& done, unsigned timeoutMs);
    // True once the compositor has gone away.
    bool broken() const;
    // Runs when the main loop finds the compositor gone (not for a protocol error of ours).
    void setLost(std::function<void()> lost) { m_lost = std::move(lost); }

private:
    struct Source;
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    // Reads what has arrived within `timeoutMs` and dispatches it; false on error.
    bool dispatchOnce(int timeoutMs);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::vector<Global> m_globals;
    GSource* m_source = nullptr;
    std::function<void()> m_lost;
};

}  // namespace wldesk
