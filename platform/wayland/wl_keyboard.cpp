#include "platform/wayland/wl_keyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/vk_keysym.h"

namespace wldesk {

namespace {

// The generic Shift, Control and Alt codes stand for either side's key.
bool sideKeys(int vk, xkb_keysym_t& left, xkb_keysym_t& right) {
    switch (vk) {
        case platform::vk::shift:
            left = XKB_KEY_Shift_L;
            right = XKB_KEY_Shift_R;
            return true;
        case platform::vk::control:
            left = XKB_KEY_Control_L;
            right = XKB_KEY_Control_R;
            return true;
        case platform::vk::menu:
            left = XKB_KEY_Alt_L;
            right = XKB_KEY_Alt_R;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::uint32_t WlKeyboard::keycodeFor(int virtualKey) const {
    // X keysyms and xkb keysyms are the same numbers.
    const auto keysym = static_cast<xkb_keysym_t>(gtkdesk::keysymForVirtualKey(virtualKey & 0xFF));
    const auto key = m_keyboard.keymap().keyFor(keysym);
    return key ? key->keycode : 0;
}

void WlKeyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) {
    const bool up = (flags & platform::kKeyEventKeyUp) != 0;
    xkb_keysym_t left = 0, right = 0;
    // A key-up of a key this device does not hold has no effect on its own modifier state,
    // and is not sent; where the state is shared with the user's keyboard it lets go of
    // what the user still holds from the hotkey.
    const bool sendAnyUp = m_keyboard.sharesModifierState();
    if (up && sideKeys(virtualKey, left, right)) {
        for (const xkb_keysym_t sym : {left, right})
            if (const auto key = m_keyboard.keymap().keyFor(sym);
                key && (sendAnyUp || m_keyboard.isDown(key->keycode)))
                m_keyboard.key(key->keycode, false);
        return;
    }
    std::uint32_t keycode = keycodeFor(virtualKey);
    if (!keycode && scanCode) keycode = scanCode + 8u;  // the scan code names the key itself
    if (!keycode) {
        // kwin's and mutter's devices can press only the seat layout's keys: the cycle is
        // told, rather than waiting for a copy that cannot come.
        if (!up) m_untypedPress = true;
        return;
    }
    if (up) {
        if (sendAnyUp || m_keyboard.isDown(keycode)) m_keyboard.key(keycode, false);
        return;
    }
    if (virtualKey == 'C') gtkdesk::timingMark("copy-key");
    if (virtualKey == 'V') gtkdesk::timingMark("paste-key");
    m_keyboard.key(keycode, true);
}

unsigned WlKeyboard::mapVirtualKey(int virtualKey) {
    const std::uint32_t keycode = keycodeFor(virtualKey);
    // evdev keycodes are the kernel's key codes + 8, and those are the PC scan codes.
    return keycode >= 8 ? keycode - 8 : 0;
}

std::int16_t WlKeyboard::vkKeyScan(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    xkb_keysym_t keysym = 0;
    switch (c) {
        case '\b':
            keysym = XKB_KEY_BackSpace;
            break;
        case '\t':
            keysym = XKB_KEY_Tab;
            break;
        case '\r':
        case '\n':
            keysym = XKB_KEY_Return;
            break;
        case 0x1B:
            keysym = XKB_KEY_Escape;
            break;
        default:
            if (c >= 0x20 && c < 0x7F) keysym = c;  // Latin-1 keysyms are the characters
            break;
    }
    const auto key = m_keyboard.keymap().keyFor(keysym);
    if (!key) return -1;
    // The key's own code is the virtual key of the key itself (its unshifted symbol).
    int vk = gtkdesk::virtualKeyForKeysym(keysym);
    if (!vk || keycodeFor(vk) != key->keycode) {
        vk = 0;
        for (int candidate = 1; candidate < 256 && !vk; ++candidate)
            if (keycodeFor(candidate) == key->keycode) vk = candidate;
    }
    if (!vk) return -1;
    return static_cast<std::int16_t>(vk | ((key->shift ? 1 : 0) << 8));
}

std::int16_t WlKeyboard::getKeyState(int virtualKey) {
    bool down = false;
    xkb_keysym_t left = 0, right = 0;
    if (sideKeys(virtualKey, left, right)) {
        for (const xkb_keysym_t sym : {left, right})
            if (const auto key = m_keyboard.keymap().keyFor(sym))
                down = down || m_keyboard.isDown(key->keycode);
    } else {
        const std::uint32_t keycode = keycodeFor(virtualKey);
        down = keycode && m_keyboard.isDown(keycode);
    }
    return static_cast<std::int16_t>(down ? 0xFF80 : 0);
}

}  // namespace wldesk
