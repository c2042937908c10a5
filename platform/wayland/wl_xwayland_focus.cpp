#include "platform/wayland/wl_xwayland_focus.h"

#include <glib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string textProperty(xcb_connection_t* x, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(x, xcb_get_property(x, 0, w, property, type, 0, 4096), nullptr));
    if (!r || r->type != type) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

// The X windows titled `title`: the root's children, and theirs where a window manager
// put its frames between (kwin does; sway's does not), three levels deep at most.
std::vector<xcb_window_t> windowsTitled(xcb_connection_t* x, const std::string& title) {
    std::vector<xcb_window_t> out;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    if (!screen) return out;
    const xcb_atom_t netName = atom(x, "_NET_WM_NAME"), utf8 = atom(x, "UTF8_STRING");
    std::vector<xcb_window_t> level{screen->root};
    for (int depth = 0; depth < 3 && !level.empty() && out.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t parent : level) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr));
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                std::string name = textProperty(x, children[i], netName, utf8);
                if (name.empty()) name = textProperty(x, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
                if (name == title) out.push_back(children[i]);
                next.push_back(children[i]);
            }
        }
        level = std::move(next);
    }
    return out;
}

// The window X's input focus is in and every window above it (GTK gives the focus to a
// child of its window; a window manager may frame that).
std::vector<xcb_window_t> focusedAndAbove(xcb_connection_t* x) {
    std::vector<xcb_window_t> out;
    Reply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    if (!f) return out;
    xcb_window_t w = f->focus;
    while (w != XCB_WINDOW_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT) {
        out.push_back(w);
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(x, xcb_query_tree(x, w), nullptr));
        if (!t || t->parent == t->root) break;
        w = t->parent;
    }
    return out;
}

// Whether an XWayland server runs on the display: a compositor that starts XWayland only for
// the first X client would start it for this connection alone.
bool xwaylandServes(const char* display) {
    const std::string number = display[0] == ':' ? std::string(display) : std::string();
    if (number.empty()) return false;
    GDir* proc = g_dir_open("/proc", 0, nullptr);
    if (!proc) return false;
    bool found = false;
    while (const char* entry = g_dir_read_name(proc)) {
        if (!g_ascii_isdigit(entry[0])) continue;
        gchar* cmdline = nullptr;
        gsize size = 0;
        const std::string path = std::string("/proc/") + entry + "/cmdline";
        if (!g_file_get_contents(path.c_str(), &cmdline, &size, nullptr)) continue;
        // argv[0] ends in Xwayland and one argument is the display (":1", or ":1.0" given).
        const char* const end = cmdline + size;
        const char* arg = cmdline;
        const bool isXwayland = g_str_has_suffix(arg, "Xwayland");
        for (arg += std::strlen(arg) + 1; isXwayland && arg < end; arg += std::strlen(arg) + 1)
            if (number == arg || number.rfind(std::string(arg) + ".", 0) == 0) found = true;
        g_free(cmdline);
        if (found) break;
    }
    g_dir_close(proc);
    return found;
}

}  // namespace

WlXwaylandFocus::~WlXwaylandFocus() {
    if (m_x) xcb_disconnect(m_x);
}

xcb_connection_t* WlXwaylandFocus::connection() {
    if (m_x && xcb_connection_has_error(m_x)) {
        xcb_disconnect(m_x);
        m_x = nullptr;
        m_tried = false;
    }
    if (m_tried || m_x) return m_x;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        m_tried = true;
        return nullptr;
    }
    // Asked again at each need while XWayland is not up: it may start for a client later.
    if (!xwaylandServes(display)) return nullptr;
    m_tried = true;
    m_x = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(m_x)) {
        xcb_disconnect(m_x);
        m_x = nullptr;
    }
    return m_x;
}

bool WlXwaylandFocus::waitForFocus(const std::string& title, unsigned timeoutMs) {
    xcb_connection_t* x = title.empty() ? nullptr : connection();
    if (!x) return true;
    const std::vector<xcb_window_t> candidates = windowsTitled(x, title);
    if (candidates.empty()) return true;
    const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
    for (;;) {
        const std::vector<xcb_window_t> focused = focusedAndAbove(x);
        for (const xcb_window_t w : candidates)
            if (std::find(focused.begin(), focused.end(), w) != focused.end()) {
                gtkdesk::timingMark("x-focus");
                return true;
            }
        if (g_get_monotonic_time() >= deadline) {
            gtkdesk::timingMark("x-focus-timeout");
            return false;
        }
        g_usleep(1000);
    }
}

}  // namespace wldesk
