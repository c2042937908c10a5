// The keys the keyboard role types with: one device on the seat that presses and releases
// keys by xkb keycode in a known layout. A virtual keyboard of the program's own, kwin's
// fake input and Mutter's RemoteDesktop keyboard are each one.
#pragma once

#include <cstdint>

#include "platform/wayland/wl_keymap.h"

namespace wldesk {

class WlKeyDevice {
public:
    virtual ~WlKeyDevice() = default;
    // The layout that names the keycodes.
    virtual const WlKeymap& keymap() const = 0;
    // Sends one key event; false when the device is not ready or the event was refused.
    virtual bool key(std::uint32_t keycode, bool down) = 0;
    // Whether this device holds the key down now.
    virtual bool isDown(std::uint32_t keycode) const = 0;
    virtual bool anyDown() const = 0;
    // Whether the compositor keeps one modifier state for this device and the user's
    // keyboard (kwin, mutter): a key-up then also lets go of a modifier the user still
    // holds from the hotkey, so it is sent even when this device did not press the key.
    virtual bool sharesModifierState() const { return false; }
};

}  // namespace wldesk
