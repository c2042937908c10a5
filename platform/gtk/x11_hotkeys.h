// Global hotkeys as passive key grabs on the root window, one for every combination of the
// lock modifiers (Caps Lock, Num Lock, Scroll Lock), since a grab matches its mask exactly.
#pragma once

#include <X11/Xlib.h>

#include <set>
#include <vector>

#include "platform/gtk/x11_core.h"
#include "platform/hotkeys.h"

namespace gtkdesk {

class X11Hotkeys final : public platform::Hotkeys {
public:
    explicit X11Hotkeys(X11Core& core) : m_core(core) {}
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    platform::HotkeyRegistration registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(WindowHandle window, int id) override;
    void discardPendingPresses(WindowHandle window) override;

    // A raw X event; true when it was a press or release of a registered hotkey.
    bool handleEvent(const XEvent& event);
    // The layout changed: keycodes and modifier bits may have moved.
    void keymapChanged();
    void windowDestroyed(WindowHandle window);

private:
    struct Registration {
        WindowHandle window;
        int id = 0;
        unsigned modifiers = 0;  // mod:: bits
        int virtualKey = 0;
        int keycode = 0;
        unsigned xmask = 0;
        bool grabbed = false;
    };
    bool grab(Registration& r);
    void ungrab(Registration& r);
    bool resolve(Registration& r);
    unsigned lockMask();

    X11Core& m_core;
    std::vector<Registration> m_registrations;
    std::set<int> m_down;  // grabbed keycodes pressed and not yet released
};

}  // namespace gtkdesk
