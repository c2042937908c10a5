#include "platform/gtk/x11_context.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>

// Last: it defines macros (min, max) that the standard headers must not see.
#include <X11/Xlibint.h>

namespace gtkdesk {

X11Context::X11Context()
    : m_display(gdk_x11_display_get_xdisplay(gdk_display_get_default())),
      m_root(DefaultRootWindow(m_display)) {}

bool X11Context::sameClient(XID a, XID b) {
    const XID mask = m_display->resource_mask;
    return (a & ~mask) == (b & ~mask);
}

Atom X11Context::atom(const char* name) {
    return gdk_x11_get_xatom_by_name(name);
}

void X11Context::pushErrorTrap() {
    gdk_x11_display_error_trap_push(gdk_display_get_default());
}

int X11Context::popErrorTrap() {
    return gdk_x11_display_error_trap_pop(gdk_display_get_default());
}

void X11Context::loadModmap() {
    // Reset first, so that a failed read still leaves eight empty lists for the callers to index;
    // m_modmapValid then stays false and the next call tries again.
    m_modmap.assign(8, {});
    XModifierKeymap* map = XGetModifierMapping(m_display);
    if (!map) return;
    for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k) {
            // The map is one flat array with max_keypermod slots per modifier: with 4 slots,
            // modifier 2 (Control) has entries 8 to 11. Unused slots hold 0.
            const KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
            if (code) m_modmap[mod].push_back(code);
        }
    XFreeModifiermap(map);
    m_modmapValid = true;
}

// Turns each keysym into a keycode and looks that up in the eight lists; a hit in list i sets bit
// 1 << i. With the Num Lock key in list 4 the result is 16, which is Mod2Mask. A name without a
// key is skipped, so 0 means that none of them is bound to a modifier.
unsigned X11Context::modifierMaskFor(std::initializer_list<const char*> keysymNames) {
    if (!m_modmapValid) loadModmap();
    unsigned mask = 0;
    for (const char* name : keysymNames) {
        const KeySym sym = XStringToKeysym(name);
        const KeyCode code = sym ? XKeysymToKeycode(m_display, sym) : 0;
        if (!code) continue;
        for (int mod = 0; mod < 8; ++mod)
            if (std::find(m_modmap[mod].begin(), m_modmap[mod].end(), code) != m_modmap[mod].end())
                mask |= 1u << mod;
    }
    return mask;
}

std::vector<int> X11Context::heldModifierKeycodes() {
    if (!m_modmapValid) loadModmap();
    const unsigned locks = LockMask | numLockMask() | scrollLockMask();
    std::vector<int> codes;
    for (int mod = 0; mod < 8; ++mod) {
        // The modifier is skipped as a whole, so a key that shares its bit with a lock key is left
        // out too.
        if (locks & (1u << mod)) continue;
        codes.insert(codes.end(), m_modmap[mod].begin(), m_modmap[mod].end());
    }
    return codes;
}

bool X11Context::keyDown(int keycode) {
    // X keycodes run from 8 to 255. The check also turns away the 0 of a failed keysym lookup and
    // keeps the index inside the 32 bytes.
    if (keycode < 8 || keycode > 255) return false;
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    // One bit per keycode: keycode 37 is byte 4, bit 5.
    return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}

std::vector<unsigned long> X11Context::cardinalProperty(Window w, Atom property, Atom type) {
    std::vector<unsigned long> out;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pushErrorTrap();
    const int rc = XGetWindowProperty(m_display, w, property, 0, 1 << 16, False, type, &actualType, &format,
                                      &count, &after, &data);
    const int err = popErrorTrap();
    if (rc == Success && !err && data && format == 32) {
        // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so a cast to a
        // 32-bit type would read halves.
        const auto* items = reinterpret_cast<unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

bool X11Context::hasEwmhActiveWindow() {
    // GDK follows the window manager's check window itself (it notices when the manager
    // goes): asking the server here cost three round trips on every question.
    GdkScreen* screen = gdk_screen_get_default();
    return screen && gdk_x11_screen_supports_net_wm_hint(
                         screen, gdk_x11_xatom_to_atom_for_display(gdk_display_get_default(),
                                                                   atom("_NET_ACTIVE_WINDOW")));
}

Window X11Context::activeWindowProperty() {
    const auto v = cardinalProperty(m_root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return v.empty() ? 0 : v[0];
}

std::vector<Window> X11Context::clientList() {
    const auto v = cardinalProperty(m_root, atom("_NET_CLIENT_LIST"), XA_WINDOW);
    return {v.begin(), v.end()};
}

std::optional<std::string> X11Context::windowTitle(Window w) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pushErrorTrap();
    int rc = XGetWindowProperty(m_display, w, atom("_NET_WM_NAME"), 0, 4096, False, atom("UTF8_STRING"),
                                &actualType, &format, &count, &after, &data);
    int err = popErrorTrap();
    // An absent property is no X error, so an error here is taken to mean that the window is gone.
    // An existing but empty _NET_WM_NAME counts as the title; WM_NAME is read only when the UTF-8
    // name is absent or of another type.
    if (err) return std::nullopt;
    if (rc == Success && data && format == 8 && actualType == atom("UTF8_STRING")) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    if (data) XFree(data);
    XTextProperty prop{};
    pushErrorTrap();
    const Status ok = XGetWMName(m_display, w, &prop);
    err = popErrorTrap();
    if (err) return std::nullopt;
    std::string title;
    if (ok && prop.value) {
        char** list = nullptr;
        int n = 0;
        // A positive result counts characters that could not be converted, and the text is still
        // usable; only negative codes fall back to the raw bytes.
        if (Xutf8TextPropertyToTextList(m_display, &prop, &list, &n) >= Success && list && n > 0)
            title = list[0];
        else
            title.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
        if (list) XFreeStringList(list);
        XFree(prop.value);
    }
    return title;
}

bool X11Context::windowExists(Window w) {
    if (!w) return false;
    XWindowAttributes attrs{};
    pushErrorTrap();
    const Status ok = XGetWindowAttributes(m_display, w, &attrs);
    const int err = popErrorTrap();
    return ok && !err;
}

bool X11Context::isIconic(Window w) {
    const auto state = cardinalProperty(w, atom("WM_STATE"), atom("WM_STATE"));
    // The window manager's WM_STATE decides when present. Without it any window that is not
    // viewable counts as iconic, even a mapped one under an unmapped ancestor.
    if (!state.empty()) return state[0] == IconicState;
    XWindowAttributes attrs{};
    pushErrorTrap();
    const Status ok = XGetWindowAttributes(m_display, w, &attrs);
    const int err = popErrorTrap();
    return ok && !err && attrs.map_state != IsViewable;
}

bool X11Context::hasWmState(Window w) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pushErrorTrap();
    // A length of 0 asks for no content, only for the type, which stays 0 when the property is
    // absent or the call fails.
    XGetWindowProperty(m_display, w, atom("WM_STATE"), 0, 0, False, AnyPropertyType, &actualType, &format,
                       &count, &after, &data);
    popErrorTrap();
    if (data) XFree(data);
    return actualType != 0;
}

Window X11Context::topLevelOf(Window w) {
    // Walk up to the child of the root, remembering the innermost window that a
    // window manager marked as a client (WM_STATE); without one the root's child is it.
    Window client = 0;
    while (w && w != m_root) {
        if (!client && hasWmState(w)) client = w;
        Window rootRet = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        pushErrorTrap();
        const Status ok = XQueryTree(m_display, w, &rootRet, &parent, &children, &n);
        const int err = popErrorTrap();
        if (children) XFree(children);
        // A window that vanished midway ends the walk with the client found so far, or 0.
        if (!ok || err) return client;
        if (parent == m_root) return client ? client : w;
        w = parent;
    }
    return client;
}

bool X11Context::isWithin(Window w, Window ancestor) {
    while (w && w != m_root) {
        if (w == ancestor) return true;
        Window rootRet = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        pushErrorTrap();
        const Status ok = XQueryTree(m_display, w, &rootRet, &parent, &children, &n);
        const int err = popErrorTrap();
        if (children) XFree(children);
        if (!ok || err) return false;
        w = parent;
    }
    return false;
}

Window X11Context::clientWindowIn(Window frame) {
    std::vector<Window> level{frame};
    // Four levels are tested at most, the frame being the first, so a client is found up to three
    // windows below it.
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (const Window w : level) {
            if (hasWmState(w)) return w;
            Window rootRet = 0, parent = 0;
            Window* children = nullptr;
            unsigned n = 0;
            pushErrorTrap();
            const Status ok = XQueryTree(m_display, w, &rootRet, &parent, &children, &n);
            popErrorTrap();
            if (ok && children) next.insert(next.end(), children, children + n);
            if (children) XFree(children);
        }
        level = std::move(next);
    }
    return 0;
}

}  // namespace gtkdesk
