// The X connection GTK opened, with the atoms, modifier bits and EWMH queries the roles share.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/x11_key_table.h"

namespace gtkdesk {

class X11Context {
public:
    X11Context();  // uses the default GDK display; gtk_init must have succeeded

    Display* display() const { return m_display; }
    Window root() const { return m_root; }
    Atom atom(const char* name);

    // Runs `fn` with X errors trapped; the first error code, 0 when none (syncs).
    template <class Fn>
    int trapped(Fn&& fn) {
        pushErrorTrap();
        fn();
        return popErrorTrap();
    }
    void pushErrorTrap();
    int popErrorTrap();

    // Real modifier bits, looked up in the modifier map (they vary between servers).
    unsigned altMask() { return modifierMaskFor({"Alt_L", "Alt_R", "Meta_L", "Meta_R"}); }
    unsigned superMask() { return modifierMaskFor({"Super_L", "Super_R"}); }
    unsigned numLockMask() { return modifierMaskFor({"Num_Lock"}); }
    unsigned scrollLockMask() { return modifierMaskFor({"Scroll_Lock"}); }
    // Keycodes bound to any modifier except the lock keys.
    std::vector<int> heldModifierKeycodes();
    // Whether the server has the key down now (XQueryKeymap).
    bool keyDown(int keycode);
    // The layout's keys in every group (xkbcommon), and the group active now.
    X11KeyTable& keys() { return m_keys; }
    // Forget cached modifier and layout data after a keymap change.
    void keymapChanged() {
        m_modmapValid = false;
        m_keys.layoutChanged();
    }

    // EWMH: true when a window manager announces _NET_ACTIVE_WINDOW support.
    bool hasEwmhActiveWindow();
    Window activeWindowProperty();     // None when unset
    std::vector<Window> clientList();  // empty without a window manager
    // A window's title: _NET_WM_NAME as UTF-8, else WM_NAME; nullopt when the window is gone.
    std::optional<std::string> windowTitle(Window w);
    bool windowExists(Window w);
    // Whether two resource ids belong to one client (the bits above Xlib's resource mask).
    bool sameClient(XID a, XID b);
    bool isIconic(Window w);
    // The top-level client window that contains `w` (itself, or an ancestor below the root
    // or the WM frame); None for the root.
    Window topLevelOf(Window w);
    // Whether `w` is `ancestor` or lies inside it.
    bool isWithin(Window w, Window ancestor);
    // The window inside a frame that a window manager marked as a client (WM_STATE),
    // searched breadth first; None when there is none.
    Window clientWindowIn(Window frame);
    // Reads a window property of 32-bit items; empty when absent.
    std::vector<unsigned long> cardinalProperty(Window w, Atom property, Atom type);

private:
    unsigned modifierMaskFor(std::initializer_list<const char*> keysymNames);
    void loadModmap();
    bool hasWmState(Window w);

    Display* m_display = nullptr;
    Window m_root = 0;
    bool m_modmapValid = false;
    std::vector<std::vector<int>> m_modmap;  // 8 modifiers, keycodes each
    X11KeyTable m_keys{m_display};
};

}  // namespace gtkdesk
