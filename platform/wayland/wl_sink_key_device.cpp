#include "platform/wayland/wl_sink_key_device.h"

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

namespace {

// kwin announces the seat's keyboard once the fake input device exists; mutter once its
// RemoteDesktop session has sent a key. Either is there at once or not at all.
constexpr unsigned kSeatKeymapWaitMs = 1000;

}  // namespace

bool WlSinkKeyDevice::start() {
    gtkdesk::timingMark("seat-keymap-wait");
    const bool seat = m_seat.start(kSeatKeymapWaitMs);
    gtkdesk::timingMark(seat ? "seat-keymap" : "seat-keymap-none");
    if (seat) return true;
    return m_keymap.loadDefault();
}

bool WlSinkKeyDevice::key(std::uint32_t keycode, bool down) {
    // xkb keycodes are the kernel's (evdev) codes + 8.
    if (keycode < 8 || !m_sink.key(keycode - 8, down)) return false;
    if (down)
        m_down.insert(keycode);
    else
        m_down.erase(keycode);
    return true;
}

}  // namespace wldesk
