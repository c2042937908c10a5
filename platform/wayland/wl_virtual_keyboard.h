// One virtual keyboard on the seat (zwp_virtual_keyboard_v1) with the user's layout: key
// presses and releases by xkb keycode, with the modifier state the keys held make.
// Made once at start and kept: a headless seat has no keyboard before it exists, and the
// first keys after making one can be lost.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_key_device.h"
#include "platform/wayland/wl_keymap.h"

struct zwp_virtual_keyboard_v1;

namespace wldesk {

class WlVirtualKeyboard final : public WlKeyDevice {
public:
    explicit WlVirtualKeyboard(WlConnection& connection) : m_connection(connection) {}
    ~WlVirtualKeyboard() override;
    WlVirtualKeyboard(const WlVirtualKeyboard&) = delete;
    WlVirtualKeyboard& operator=(const WlVirtualKeyboard&) = delete;

    // Makes the keyboard and announces the keymap; false when the compositor offers no
    // virtual keyboard or the layout cannot be compiled.
    bool create();
    bool ready() const { return m_keyboard != nullptr; }
    const WlKeymap& keymap() const override { return m_keymap; }

    // Sends one key event and the modifier state that follows it; false when not ready.
    bool key(std::uint32_t keycode, bool down) override;
    bool isDown(std::uint32_t keycode) const override { return m_down.count(keycode) != 0; }
    bool anyDown() const override { return !m_down.empty(); }

private:
    void sendModifiers();

    WlConnection& m_connection;
    WlKeymap m_keymap;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    std::set<std::uint32_t> m_down;
    std::map<std::uint32_t, std::uint32_t> m_modifierKeys;  // keycode -> the modifier bits it sets
    std::uint32_t m_time = 0;
};

}  // namespace wldesk
