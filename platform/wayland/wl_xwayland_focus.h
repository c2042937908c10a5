// X11 windows shown through XWayland: the compositor says such a window is active before
// XWayland has moved X's input focus to it (the window manager's focus request, and GTK's
// answer to WM_TAKE_FOCUS, travel over X while the keys come over Wayland), and keys that
// arrive in between go nowhere. This waits, bounded, for X's focus to be in the window.
#pragma once

#include <string>

struct xcb_connection_t;

namespace wldesk {

class WlXwaylandFocus {
public:
    WlXwaylandFocus() = default;
    ~WlXwaylandFocus();
    WlXwaylandFocus(const WlXwaylandFocus&) = delete;
    WlXwaylandFocus& operator=(const WlXwaylandFocus&) = delete;

    // Returns once X's input focus is in the X11 window titled `title`, or `timeoutMs` has
    // passed; at once when no X11 window has that title (a native window) or there is no
    // X display. Whether the focus is there (true for a native window).
    bool waitForFocus(const std::string& title, unsigned timeoutMs);
    // Whether an XWayland serves the session's DISPLAY (X is asked nothing otherwise).
    bool present() { return connection() != nullptr; }

private:
    // The X connection, opened at the first need; nullptr when there is no X display.
    xcb_connection_t* connection();

    xcb_connection_t* m_x = nullptr;
    bool m_tried = false;
};

}  // namespace wldesk
