#include "platform/gtk/x11_hotkeys.h"

#include <X11/XKBlib.h>

#include <algorithm>

#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/vk_keysym.h"

namespace gtkdesk {

X11Hotkeys::~X11Hotkeys() {
    for (auto& r : m_registrations) ungrab(r);
}

unsigned X11Hotkeys::lockMask() {
    return LockMask | m_core.x.numLockMask() | m_core.x.scrollLockMask();
}

bool X11Hotkeys::resolve(Registration& r) {
    X11Context& x = m_core.x;
    // The key with the symbol in any group: a grab holds a key whatever group is active.
    const auto at = x.keys().table().find(keysymForVirtualKey(r.virtualKey & 0xFF), x.keys().activeGroup());
    r.keycode = at ? static_cast<int>(at->keycode) : 0;
    unsigned mask = 0;
    if (r.modifiers & platform::mod::shift) mask |= ShiftMask;
    if (r.modifiers & platform::mod::control) mask |= ControlMask;
    if (r.modifiers & platform::mod::alt) {
        const unsigned alt = x.altMask();
        if (!alt) return false;
        mask |= alt;
    }
    if (r.modifiers & platform::mod::win) {
        const unsigned super = x.superMask();
        if (!super) return false;
        mask |= super;
    }
    r.xmask = mask;
    return r.keycode != 0 && (r.modifiers & ~0x0Fu) == 0;
}

bool X11Hotkeys::grab(Registration& r) {
    X11Context& x = m_core.x;
    // Every on/off combination of the lock bits that are bound to a modifier.
    std::vector<unsigned> lockBits;
    const unsigned locks = lockMask();
    for (unsigned bit = 1; bit <= 0x80; bit <<= 1)
        if ((locks & bit) && !(r.xmask & bit)) lockBits.push_back(bit);
    std::vector<unsigned> masks;
    // Each bit of combo switches one lock bit. With Caps Lock (2) and Num Lock (16) bound, a
    // hotkey on Control (4) is grabbed with 4, 6, 20 and 22.
    for (unsigned combo = 0; combo < (1u << lockBits.size()); ++combo) {
        unsigned m = r.xmask;
        for (std::size_t i = 0; i < lockBits.size(); ++i)
            if (combo & (1u << i)) m |= lockBits[i];
        masks.push_back(m);
    }
    // A combination another client holds fails asynchronously with BadAccess.
    const int error = x.trapped([&] {
        for (const unsigned m : masks)
            XGrabKey(x.display(), r.keycode, m, x.root(), False, GrabModeAsync, GrabModeAsync);
    });
    if (error) {
        // The error does not tell which mask was refused, so all are released; ungrabbing one we
        // do not hold has no effect.
        x.trapped([&] {
            for (const unsigned m : masks) XUngrabKey(x.display(), r.keycode, m, x.root());
        });
        r.grabbed = false;
        return false;
    }
    r.grabbed = true;
    return true;
}

void X11Hotkeys::ungrab(Registration& r) {
    if (!r.grabbed) return;
    X11Context& x = m_core.x;
    std::vector<unsigned> lockBits;
    // The masks are computed again, not stored, so they match the grab only while the lock bits
    // and r's keycode and xmask are still those that grab() used.
    const unsigned locks = lockMask();
    for (unsigned bit = 1; bit <= 0x80; bit <<= 1)
        if ((locks & bit) && !(r.xmask & bit)) lockBits.push_back(bit);
    x.trapped([&] {
        for (unsigned combo = 0; combo < (1u << lockBits.size()); ++combo) {
            unsigned m = r.xmask;
            for (std::size_t i = 0; i < lockBits.size(); ++i)
                if (combo & (1u << i)) m |= lockBits[i];
            XUngrabKey(x.display(), r.keycode, m, x.root());
        }
    });
    r.grabbed = false;
}

platform::HotkeyRegistration X11Hotkeys::registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                        int virtualKey) {
    using platform::HotkeyRegistration;
    if (!m_core.registry.dialog(window)) return HotkeyRegistration::taken;
    // Registering an identifier again replaces its earlier combination.
    unregisterHotKey(window, id);
    Registration r{window, id, modifiers, virtualKey};
    // A key no group of the layout has, or a modifier the server lacks, cannot be grabbed.
    if (!resolve(r)) return HotkeyRegistration::taken;
    // One program cannot hold one combination twice either.
    for (const auto& other : m_registrations)
        if (other.grabbed && other.keycode == r.keycode && other.xmask == r.xmask)
            return HotkeyRegistration::taken;
    if (!grab(r)) return HotkeyRegistration::taken;
    m_registrations.push_back(r);
    return HotkeyRegistration::registered;
}

bool X11Hotkeys::unregisterHotKey(WindowHandle window, int id) {
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [&](const Registration& r) { return r.window == window && r.id == id; });
    if (it == m_registrations.end()) return false;
    ungrab(*it);
    m_registrations.erase(it);
    return true;
}

void X11Hotkeys::discardPendingPresses(WindowHandle window) {
    X11Context& x = m_core.x;
    // Every press the server has taken by now is then in Xlib's queue, or was handled
    // and waits in the dispatcher's.
    XSync(x.display(), False);
    struct Match {
        X11Hotkeys* self;
        WindowHandle window;
    } match{this, window};
    auto pending = [](Display*, XEvent* e, XPointer arg) -> Bool {
        const auto* m = reinterpret_cast<const Match*>(arg);
        if (e->type != KeyPress || e->xkey.window != m->self->m_core.x.root()) return False;
        const unsigned state = e->xkey.state & ~m->self->lockMask() & 0xFF;
        for (const auto& r : m->self->m_registrations)
            if (r.window == m->window && r.keycode == static_cast<int>(e->xkey.keycode) && r.xmask == state)
                return True;
        return False;
    };
    XEvent event;
    while (XCheckIfEvent(x.display(), &event, pending, reinterpret_cast<XPointer>(&match))) {
    }
    for (const auto& r : m_registrations)
        if (r.window == window) m_core.dispatcher.dropMessage(window, platform::msg::hotkey, r.id);
}

bool X11Hotkeys::handleEvent(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return false;
    if (event.xkey.window != m_core.x.root()) return false;
    const int keycode = static_cast<int>(event.xkey.keycode);
    const unsigned state = event.xkey.state & ~lockMask() & 0xFF;
    if (event.type == KeyRelease) {
        const bool ours = m_down.erase(keycode) > 0;
        return ours || std::any_of(m_registrations.begin(), m_registrations.end(),
                                   [&](const Registration& r) { return r.keycode == keycode; });
    }
    for (const auto& r : m_registrations) {
        if (!r.grabbed || r.keycode != keycode || r.xmask != state) continue;
        // Auto-repeat sends presses without releases: one press starts one check.
        // A release missed meanwhile shows in the server's key state.
        if (!m_down.insert(keycode).second && m_core.x.keyDown(keycode)) return true;
        timingMark("hotkey-press");
        m_core.waitForHotkeyRelease = true;
        m_core.hotkeyKeycode = keycode;
        m_core.hotkeyGroup = XkbGroupForCoreState(event.xkey.state);
        m_core.dispatcher.postMessage(r.window, platform::msg::hotkey, static_cast<platform::WParam>(r.id),
                                      static_cast<platform::LParam>(platform::makeWParam(
                                          r.modifiers, static_cast<unsigned>(r.virtualKey))));
        return true;
    }
    return false;
}

void X11Hotkeys::keymapChanged() {
    // Release with the old keycodes and bits, then grab anew with the new ones.
    for (auto& r : m_registrations) ungrab(r);
    m_core.x.keymapChanged();
    // An entry that cannot be resolved or grabbed now stays in the list ungrabbed and gets another
    // try at the next keymap change.
    for (auto& r : m_registrations)
        if (resolve(r)) grab(r);
}

void X11Hotkeys::windowDestroyed(WindowHandle window) {
    // Ungrabbing comes before erasing, since the entries hold the keycode and mask needed to
    // release the grabs.
    for (auto& r : m_registrations)
        if (r.window == window) ungrab(r);
    std::erase_if(m_registrations, [&](const Registration& r) { return r.window == window; });
}

}  // namespace gtkdesk
