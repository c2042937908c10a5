// A key device over a provider that takes evdev codes and applies the compositor's own
// keymap and modifier state (kwin fake input, Mutter's RemoteDesktop keyboard): the layout
// is the session's, as the compositor reads it, and the device remembers what it holds.
#pragma once

#include <set>

#include "platform/wayland/wl_key_device.h"
#include "platform/wayland/wl_provider_roles.h"

namespace wldesk {

class WlSinkKeyDevice final : public WlKeyDevice {
public:
    explicit WlSinkKeyDevice(WlKeySink& sink) : m_sink(sink) {}

    // Loads the layout; false when none compiles.
    bool start() { return m_keymap.loadDefault(); }

    const WlKeymap& keymap() const override { return m_keymap; }
    bool key(std::uint32_t keycode, bool down) override;
    bool isDown(std::uint32_t keycode) const override { return m_down.count(keycode) != 0; }
    bool anyDown() const override { return !m_down.empty(); }
    bool sharesModifierState() const override { return true; }

private:
    WlKeySink& m_sink;
    WlKeymap m_keymap;
    std::set<std::uint32_t> m_down;
};

}  // namespace wldesk
