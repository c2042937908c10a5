#include "platform/gtk/x11_keyboard.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/vk_keysym.h"

namespace gtkdesk {

namespace {

// The generic Shift, Control and Alt codes stand for either side's key.
bool sideKeys(int vk, unsigned long& left, unsigned long& right) {
    switch (vk) {
        case platform::vk::shift:
            left = XK_Shift_L;
            right = XK_Shift_R;
            return true;
        case platform::vk::control:
            left = XK_Control_L;
            right = XK_Control_R;
            return true;
        case platform::vk::menu:
            left = XK_Alt_L;
            right = XK_Alt_R;
            return true;
        default:
            return false;
    }
}

}  // namespace

X11Keyboard::~X11Keyboard() {
    if (m_forget) g_source_remove(m_forget);
}

X11Keyboard::Snapshot& X11Keyboard::snapshot() {
    if (!m_forget) m_forget = g_idle_add_full(G_PRIORITY_HIGH, &X11Keyboard::forgetSnapshot, this, nullptr);
    return m_snapshot;
}

bool X11Keyboard::down(int keycode) {
    if (keycode < 8 || keycode > 255) return false;
    Snapshot& s = snapshot();
    if (!s.keys) {
        s.keys.emplace();
        XQueryKeymap(m_core.x.display(), s.keys->data());
    }
    return ((*s.keys)[static_cast<std::size_t>(keycode / 8)] & (1 << (keycode % 8))) != 0;
}

unsigned X11Keyboard::group() {
    Snapshot& s = snapshot();
    if (!s.group) s.group = m_core.x.keys().activeGroup();
    return *s.group;
}

gboolean X11Keyboard::forgetSnapshot(gpointer self) {
    auto* keyboard = static_cast<X11Keyboard*>(self);
    keyboard->m_snapshot = {};
    keyboard->m_forget = 0;
    return G_SOURCE_REMOVE;
}

int X11Keyboard::keycodeFor(int virtualKey) {
    // The key with the symbol in any group: applications match Control+C by key.
    const auto at = m_core.x.keys().table().find(keysymForVirtualKey(virtualKey & 0xFF), group());
    return at ? static_cast<int>(at->keycode) : 0;
}

void X11Keyboard::waitForHotkeyRelease() {
    // Keys injected while the hotkey is held would reach our own passive grab, and a held
    // modifier would turn Control+C into another chord: wait, bounded, for both to be up.
    if (!m_core.waitForHotkeyRelease) return;
    m_core.waitForHotkeyRelease = false;
    // The keys that follow the press go in the layout it was made in.
    snapshot().group = m_core.hotkeyGroup;
    X11Context& x = m_core.x;
    const std::vector<int> modifiers = x.heldModifierKeycodes();
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.releaseWaitMs} * 1000;
    while (true) {
        const int queued = XEventsQueued(x.display(), QueuedAfterReading);
        snapshot().keys.reset();
        bool held = down(m_core.hotkeyKeycode);
        for (const int code : modifiers) held = held || down(code);
        if (!held || g_get_monotonic_time() >= deadline) break;
        // The hotkey's release comes to its grab as an event: wake for it (or any event)
        // at once rather than at the end of the pause. One read with the query's answer is
        // already queued, and the connection would stay quiet.
        if (XEventsQueued(x.display(), QueuedAfterReading) > queued) continue;
        pollfd p{ConnectionNumber(x.display()), POLLIN, 0};
        poll(&p, 1, static_cast<int>(m_timings.pollMs));
    }
    timingMark("hotkey-released");
}

void X11Keyboard::fake(int keycode, bool down) {
    Display* dpy = m_core.x.display();
    XTestFakeKeyEvent(dpy, static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
    if (keycode >= 8 && keycode < 256 && snapshot().keys) {
        char& byte = (*snapshot().keys)[static_cast<std::size_t>(keycode / 8)];
        byte = static_cast<char>(down ? byte | (1 << (keycode % 8)) : byte & ~(1 << (keycode % 8)));
    }
    XFlush(dpy);
    if (m_timings.eventDelayMs) g_usleep(gulong{m_timings.eventDelayMs} * 1000);
}

void X11Keyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) {
    waitForHotkeyRelease();
    X11Context& x = m_core.x;
    const bool up = (flags & platform::kKeyEventKeyUp) != 0;
    unsigned long left = 0, right = 0;
    if (up && sideKeys(virtualKey, left, right)) {
        // A key-up of a key that is not down has no effect; it is not sent.
        for (const unsigned long sym : {left, right}) {
            const int code = XKeysymToKeycode(x.display(), sym);
            if (code && down(code)) fake(code, false);
        }
        return;
    }
    int keycode = keycodeFor(virtualKey);
    if (!keycode && scanCode) keycode = scanCode + 8;  // the scan code names the key itself
    if (!keycode) {
        // No group of the layout has the letter (Russian alone): the cycle says so at once
        // rather than wait for a copy that cannot come.
        if (!up) m_untypedPress = true;
        return;
    }
    if (up) {
        if (down(keycode)) fake(keycode, false);
        return;
    }
    if (virtualKey == 'C') timingMark("copy-key");
    if (virtualKey == 'V') timingMark("paste-key");
    fake(keycode, true);
}

unsigned X11Keyboard::mapVirtualKey(int virtualKey) {
    const int keycode = keycodeFor(virtualKey);
    // evdev keycodes are the kernel's key codes + 8, and those are the PC scan codes.
    return keycode >= 8 ? static_cast<unsigned>(keycode - 8) : 0;
}

std::int16_t X11Keyboard::vkKeyScan(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned long keysym = 0;
    switch (c) {
        case '\b':
            keysym = XK_BackSpace;
            break;
        case '\t':
            keysym = XK_Tab;
            break;
        case '\r':
        case '\n':
            keysym = XK_Return;
            break;
        case 0x1B:
            keysym = XK_Escape;
            break;
        default:
            if (c >= 0x20 && c < 0x7F) keysym = c;  // Latin-1 keysyms are the characters
            break;
    }
    if (!keysym) return -1;
    // In the active group first, else in any other: a Latin letter of a layout whose active
    // group is Cyrillic is still on its key.
    X11KeyTable& keys = m_core.x.keys();
    const auto at = keys.table().find(static_cast<xkb_keysym_t>(keysym), group());
    if (!at || at->level > 3) return -1;
    // The key's own code is that of its unshifted symbol; AltGr reads as Control+Alt.
    const int vk = keys.table().virtualKeyOf(at->keycode, at->group);
    if (!vk) return -1;
    static constexpr int kShiftState[] = {0, 1, 6, 7};
    return static_cast<std::int16_t>(vk | (kShiftState[at->level] << 8));
}

bool X11Keyboard::anyKeyDown() {
    std::array<char, 32> keys{};
    XQueryKeymap(m_core.x.display(), keys.data());
    snapshot().keys = keys;
    for (const char byte : keys)
        if (byte) return true;
    return false;
}

std::int16_t X11Keyboard::getKeyState(int virtualKey) {
    X11Context& x = m_core.x;
    bool isDown = false;
    unsigned long left = 0, right = 0;
    if (sideKeys(virtualKey, left, right)) {
        isDown = down(XKeysymToKeycode(x.display(), left)) || down(XKeysymToKeycode(x.display(), right));
    } else {
        isDown = down(keycodeFor(virtualKey));
    }
    int toggled = 0;
    if (virtualKey == 0x14 || virtualKey == 0x90) {  // Caps Lock, Num Lock
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(x.display(), x.root(), &root, &child, &rx, &ry, &wx, &wy, &mask);
        toggled = (mask & (virtualKey == 0x14 ? LockMask : x.numLockMask())) ? 1 : 0;
    }
    return static_cast<std::int16_t>(isDown ? (0xFF80 | toggled) : toggled);
}

}  // namespace gtkdesk
