// The keyboard role on Wayland: injected keys through the compositor's key device (the
// program's virtual keyboard, kwin fake input, Mutter's RemoteDesktop keyboard), with
// virtual keys mapped to the user's layout (xkbcommon). Key state is what this keyboard
// holds: a Wayland client cannot see other keyboards' keys.
#pragma once

#include <utility>

#include "platform/keyboard.h"
#include "platform/wayland/wl_key_device.h"

namespace wldesk {

class WlKeyboard final : public platform::Keyboard {
public:
    explicit WlKeyboard(WlKeyDevice& keyboard) : m_keyboard(keyboard) {}

    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) override;
    unsigned mapVirtualKey(int virtualKey) override;
    std::int16_t vkKeyScan(char ch) override;
    std::int16_t getKeyState(int virtualKey) override;
    // Only this keyboard's keys: a Wayland client cannot see the user's keyboard.
    bool anyKeyDown() override { return m_keyboard.anyDown(); }
    bool takeUntypedPress() override { return std::exchange(m_untypedPress, false); }

private:
    // The xkb keycode for a virtual key; 0 when the layout has none.
    std::uint32_t keycodeFor(int virtualKey) const;

    WlKeyDevice& m_keyboard;
    // A press found no key in the device's layout.
    bool m_untypedPress = false;
};

}  // namespace wldesk
