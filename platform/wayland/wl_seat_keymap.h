// The keymap the compositor types with on its seat (kwin, mutter): the seat keyboard's
// keymap event, followed as the user changes the layout. Keys sent by evdev code through
// kwin's fake input or Mutter's RemoteDesktop are read in this keymap, not in the one
// the program's environment names.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_keymap.h"

struct wl_keyboard;

namespace wldesk {

class WlSeatKeymap {
public:
    // Loads each keymap the seat announces into `keymap`.
    WlSeatKeymap(WlConnection& connection, WlKeymap& keymap) : m_connection(connection), m_keymap(keymap) {}
    ~WlSeatKeymap();
    WlSeatKeymap(const WlSeatKeymap&) = delete;
    WlSeatKeymap& operator=(const WlSeatKeymap&) = delete;

    // Listens on the seat and waits at most `timeoutMs` for its keyboard's first keymap
    // (a headless seat has a keyboard only once some device exists); false when none came.
    // Later keymaps arrive through the connection's dispatch.
    bool start(unsigned timeoutMs);
    // How many keymaps have been taken from the seat.
    unsigned received() const { return m_received; }
    // Runs after each keymap taken once start() has returned (the user changed the layout).
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    static void onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void onName(void*, wl_seat*, const char*) {}
    static void onKeymap(void* data, wl_keyboard* keyboard, std::uint32_t format, int fd, std::uint32_t size);
    void releaseKeyboard();

    WlConnection& m_connection;
    WlKeymap& m_keymap;
    wl_seat* m_seat = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    unsigned m_received = 0;
    bool m_started = false;
    std::function<void()> m_changed;
};

}  // namespace wldesk
