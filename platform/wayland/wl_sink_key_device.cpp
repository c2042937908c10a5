#include "platform/wayland/wl_sink_key_device.h"

namespace wldesk {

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
