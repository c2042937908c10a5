#include "platform/wayland/wl_seat_keymap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace wldesk {

namespace {

// wl_keyboard.release came with version 3; the keymap needs none above 1.
constexpr std::uint32_t kSeatVersion = 5;

void ignoreEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void ignoreLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void ignoreKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void ignoreModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                     std::uint32_t) {}
void ignoreRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

}  // namespace

WlSeatKeymap::~WlSeatKeymap() {
    releaseKeyboard();
    if (m_seat) {
        if (wl_seat_get_version(m_seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(m_seat);
        else
            wl_seat_destroy(m_seat);
    }
}

bool WlSeatKeymap::start(unsigned timeoutMs) {
    if (!m_seat) {
        // A seat object of its own, so that its listener is this one's.
        m_seat = static_cast<wl_seat*>(m_connection.bind(&wl_seat_interface, kSeatVersion));
        if (!m_seat) return false;
        static const wl_seat_listener listener{&WlSeatKeymap::onCapabilities, &WlSeatKeymap::onName};
        wl_seat_add_listener(m_seat, &listener, this);
    }
    const bool received = m_connection.dispatchUntil([this] { return m_received > 0; }, timeoutMs);
    m_started = true;
    return received;
}

void WlSeatKeymap::releaseKeyboard() {
    if (!m_keyboard) return;
    if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(m_keyboard);
    else
        wl_keyboard_destroy(m_keyboard);
    m_keyboard = nullptr;
}

void WlSeatKeymap::onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<WlSeatKeymap*>(data);
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && !self->m_keyboard) {
        static const wl_keyboard_listener listener{
            &WlSeatKeymap::onKeymap, &ignoreEnter, &ignoreLeave, &ignoreKey, &ignoreModifiers, &ignoreRepeat};
        self->m_keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->m_keyboard, &listener, self);
    } else if (!keyboard) {
        // The keymap last announced stays: the keys still go through it when a keyboard returns.
        self->releaseKeyboard();
    }
}

void WlSeatKeymap::onKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* self = static_cast<WlSeatKeymap*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
        close(fd);
        return;
    }
    // Private: from seat version 7 on the compositor may hand out a read-only shared map.
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return;
    const char* bytes = static_cast<const char*>(map);
    // The text ends at its NUL, which the size includes.
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    munmap(map, size);
    if (!self->m_keymap.loadText(text)) return;
    ++self->m_received;
    if (self->m_started && self->m_changed) self->m_changed();
}

}  // namespace wldesk
