// A key device over a provider that takes evdev codes and applies the compositor's own
// keymap and modifier state (kwin fake input, Mutter's RemoteDesktop keyboard): the layout
// is the one the compositor announces for its seat, and the device remembers what it holds.
#pragma once

#include <set>

#include "platform/wayland/wl_key_device.h"
#include "platform/wayland/wl_provider_roles.h"
#include "platform/wayland/wl_seat_keymap.h"

namespace wldesk {

class WlSinkKeyDevice final : public WlKeyDevice {
public:
    WlSinkKeyDevice(WlKeySink& sink, WlConnection& connection) : m_sink(sink), m_seat(connection, m_keymap) {}

    // Takes the seat's keymap, else (no seat keyboard announced in time) the one the
    // environment names; false when none compiles.
    bool start();
    // Whether the keys are read in the seat's own keymap.
    bool seatKeymap() const { return m_seat.received() > 0; }
    // Runs after the seat announced another keymap, which the keys are read in from then on.
    void setKeymapChanged(std::function<void()> changed) { m_seat.setChanged(std::move(changed)); }

    const WlKeymap& keymap() const override { return m_keymap; }
    bool key(std::uint32_t keycode, bool down) override;
    bool isDown(std::uint32_t keycode) const override { return m_down.count(keycode) != 0; }
    bool anyDown() const override { return !m_down.empty(); }
    bool sharesModifierState() const override { return true; }

private:
    WlKeySink& m_sink;
    WlKeymap m_keymap;
    WlSeatKeymap m_seat;
    std::set<std::uint32_t> m_down;
};

}  // namespace wldesk
