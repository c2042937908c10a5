#include "platform/wayland/wl_virtual_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "virtual-keyboard-unstable-v1-client.h"

namespace wldesk {

namespace {

// The modifier a key sets while held, by its keysym; 0 for other keys.
const char* modifierOf(xkb_keysym_t sym) {
    switch (sym) {
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return XKB_MOD_NAME_SHIFT;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return XKB_MOD_NAME_CTRL;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
            return XKB_MOD_NAME_ALT;
        case XKB_KEY_Super_L:
        case XKB_KEY_Super_R:
            return XKB_MOD_NAME_LOGO;
        default:
            return nullptr;
    }
}

}  // namespace

WlVirtualKeyboard::~WlVirtualKeyboard() {
    if (m_keyboard) {
        for (const std::uint32_t code : std::set<std::uint32_t>(m_down)) key(code, false);
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_connection.flush();
    }
}

bool WlVirtualKeyboard::create() {
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        m_connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    wl_seat* seat = m_connection.seat();
    if (!manager || !seat || !m_keymap.loadDefault()) {
        if (manager) zwp_virtual_keyboard_manager_v1_destroy(manager);
        return false;
    }
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    // The keymap travels as a file the compositor maps, with its terminating NUL.
    const std::string& text = m_keymap.text();
    const int fd = memfd_create("spell-keymap", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(text.size() + 1)) != 0 ||
        write(fd, text.c_str(), text.size() + 1) != static_cast<ssize_t>(text.size() + 1)) {
        if (fd >= 0) close(fd);
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_keyboard = nullptr;
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(text.size() + 1));
    close(fd);
    for (const xkb_keysym_t sym :
         {XKB_KEY_Shift_L, XKB_KEY_Shift_R, XKB_KEY_Control_L, XKB_KEY_Control_R, XKB_KEY_Alt_L,
          XKB_KEY_Alt_R, XKB_KEY_Meta_L, XKB_KEY_Meta_R, XKB_KEY_Super_L, XKB_KEY_Super_R})
        if (const auto k = m_keymap.keyFor(sym))
            m_modifierKeys[k->keycode] |= m_keymap.modifierBit(modifierOf(sym));
    return m_connection.roundtrip() && !m_connection.broken();
}

void WlVirtualKeyboard::sendModifiers() {
    std::uint32_t depressed = 0;
    for (const std::uint32_t code : m_down)
        if (const auto it = m_modifierKeys.find(code); it != m_modifierKeys.end()) depressed |= it->second;
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, depressed, 0, 0, 0);
}

bool WlVirtualKeyboard::key(std::uint32_t keycode, bool down) {
    if (!m_keyboard || keycode < 8) return false;
    if (down)
        m_down.insert(keycode);
    else
        m_down.erase(keycode);
    // Clients order events by this time only; it needs to grow, not to match a clock.
    m_time += 1;
    zwp_virtual_keyboard_v1_key(m_keyboard, m_time, keycode - 8,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    sendModifiers();
    return m_connection.flush();
}

}  // namespace wldesk
