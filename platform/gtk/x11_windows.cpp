/*
 * Serves two kinds of window behind one handle type: the program's own dialogs and controls,
 * through GTK, and other clients' windows, through Xlib and xcb by their id. A handle is generally
 * looked up in the registry first, and only what is not found there goes to the X server. Bringing
 * a foreign window to the front blocks until the focus has arrived. An own dialog that is already
 * visible is instead noted in the shared deferredActivation and activated from an idle callback,
 * so that a later call can still replace or cancel it. Xlib requests on another client's window
 * run inside error traps, since that window can vanish at any time.
 */
#include "platform/gtk/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_dialog_events.h"
#include "platform/gtk/gtk_own_windows.h"
#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/x11_window_ids.h"

namespace gtkdesk {

// Gives 0 for an own dialog that is not realized yet and for a handle that is neither foreign nor
// a dialog, such as a control's. Callers must test for 0 before any X request.
unsigned long X11Windows::xidFor(WindowHandle window) {
    if (Registry::isForeign(window)) return static_cast<unsigned long>(Registry::foreignId(window));
    if (Node* d = m_core.registry.dialog(window)) return xidOf(*d);
    return 0;
}

std::vector<unsigned long> X11Windows::topLevelClients() {
    X11Context& x = m_core.x;
    std::vector<Window> clients = x.clientList();
    if (!clients.empty()) return {clients.begin(), clients.end()};
    // No EWMH window manager: the root's children, or the clients inside their frames.
    std::vector<unsigned long> out;
    Window rootRet = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    x.pushErrorTrap();
    const Status ok = XQueryTree(x.display(), x.root(), &rootRet, &parent, &children, &n);
    x.popErrorTrap();
    if (!ok) return out;
    for (unsigned i = 0; i < n; ++i) {
        // A window manager's frame holds the client's window somewhere inside it. When none is
        // found there, the child itself is listed, so that windows nobody manages can still be
        // found.
        const Window client = x.clientWindowIn(children[i]);
        out.push_back(client ? client : children[i]);
    }
    // Xlib allocates the array, so it goes back through XFree; it stays null when the root has no
    // children.
    if (children) XFree(children);
    return out;
}

WindowHandle X11Windows::findWindow(const std::string& title) {
    // The program's own windows count even while hidden, as FindWindow finds hidden ones.
    for (Node* d : m_core.registry.dialogs()) {
        const char* own = gtk_window_get_title(GTK_WINDOW(d->window));
        if (own && sameTitleIgnoringCase(own, title)) return d->handle;
    }
    for (const unsigned long xid : topLevelClients()) {
        const auto name = m_core.x.windowTitle(xid);
        // The client list can contain the program's own windows as well, so the id goes through
        // handleForXid instead of being taken as foreign.
        if (name && sameTitleIgnoringCase(*name, title)) return handleForXid(m_core.registry, xid);
    }
    return platform::kNoWindow;
}

namespace {

// The property a main window carries, of the program's own, naming its program.
constexpr const char* kProgramProperty = "_SPELL_PROGRAM_INSTANCE";
// The name is also kept on the widget, where it waits for the X window to be made and where the
// searches read an own dialog's mark without asking the server.
constexpr const char* kProgramKey = "spell-program-instance";

// Copies the name from the widget to its X window. Does nothing when no name is stored, before the
// widget is realized, or when GDK runs on a backend other than X11.
void putProgramProperty(GtkWidget* window) {
    const auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(window), kProgramKey));
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    if (!name || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return;
    Display* dpy = GDK_WINDOW_XDISPLAY(gdkWindow);
    // Format 8 makes the length a count of bytes. The terminating zero is not stored, so readers
    // must build the string from the count. Replacing lets a second mark overwrite the first.
    XChangeProperty(dpy, GDK_WINDOW_XID(gdkWindow), XInternAtom(dpy, kProgramProperty, False),
                    XInternAtom(dpy, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
    // Without the flush the property could stay in the output buffer, where another process
    // searching for the mark would not see it.
    XFlush(dpy);
}

}  // namespace

bool X11Windows::markProgramWindow(WindowHandle window, const std::string& name) {
    Node* d = m_core.registry.dialog(window);
    if (!d || !d->window) return false;
    // Must come before the property is put on the window, since putProgramProperty reads the name
    // from here. The widget owns this copy; g_free releases it when the widget is finalized or
    // another name replaces it.
    g_object_set_data_full(G_OBJECT(d->window), kProgramKey, g_strdup(name.c_str()), g_free);
    // The X window may come later: the mark goes on it when it is made.
    if (gtk_widget_get_realized(d->window))
        putProgramProperty(d->window);
    else
        g_signal_connect(d->window, "realize",
                         G_CALLBACK(+[](GtkWidget* w, gpointer) { putProgramProperty(w); }), nullptr);
    return true;
}

// The mark must equal the name exactly, case included, unlike a title. Own dialogs are matched by
// the name on the widget, so they are found even before they have an X window.
WindowHandle X11Windows::findProgramWindow(const std::string& name) {
    for (Node* d : m_core.registry.dialogs()) {
        const auto* own = static_cast<const char*>(g_object_get_data(G_OBJECT(d->window), kProgramKey));
        if (own && name == own) return d->handle;
    }
    X11Context& x = m_core.x;
    for (const unsigned long xid : topLevelClients()) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        x.pushErrorTrap();
        // The length 1024 counts units of 32 bits, so up to 4096 bytes of the mark are read.
        const int rc = XGetWindowProperty(x.display(), xid, x.atom(kProgramProperty), 0, 1024, False,
                                          x.atom("UTF8_STRING"), &type, &format, &count, &after, &data);
        const int err = x.popErrorTrap();
        // The count is a number of bytes only in format 8, hence that test before the string is
        // built. The result is kept in a variable so that the data can be freed before returning.
        const bool marked = !err && rc == Success && data && format == 8 &&
                            std::string(reinterpret_cast<char*>(data), count) == name;
        if (data) XFree(data);
        if (marked) return handleForXid(m_core.registry, xid);
    }
    return platform::kNoWindow;
}

// Looks for a title equal to the name, ignoring case, or a mark equal to it exactly. The first own
// dialog with either one wins. Among the clients a UTF-8 title goes before a legacy title, and a
// mark counts only when no title matches.
WindowHandle X11Windows::findRunningInstance(const std::string& name) {
    for (Node* d : m_core.registry.dialogs()) {
        const char* own = gtk_window_get_title(GTK_WINDOW(d->window));
        if (own && sameTitleIgnoringCase(own, name)) return d->handle;
        const auto* mark = static_cast<const char*>(g_object_get_data(G_OBJECT(d->window), kProgramKey));
        if (mark && name == mark) return d->handle;
    }
    X11Context& x = m_core.x;
    const std::vector<unsigned long> clients = topLevelClients();
    // The requests all go out before the first reply is read; a window gone meanwhile answers
    // with an error of its own reply, not one for Xlib's handler.
    xcb_connection_t* connection = XGetXCBConnection(x.display());
    const xcb_atom_t utf8 = static_cast<xcb_atom_t>(x.atom("UTF8_STRING"));
    // Per client: its UTF-8 title, the program's mark, and whether it has a legacy title.
    const xcb_atom_t asked[][2] = {{static_cast<xcb_atom_t>(x.atom("_NET_WM_NAME")), utf8},
                                   {static_cast<xcb_atom_t>(x.atom(kProgramProperty)), utf8},
                                   {XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY}};
    constexpr std::size_t kAsked = std::size(asked);
    // The cookies lie client by client, three for each, which is how a reply finds its client and
    // question again: reply 7 is for client 7 / 3 = 2 and question 7 % 3 = 1, the mark of the
    // third client.
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const unsigned long xid : clients)
        for (const auto& [property, type] : asked)
            cookies.push_back(
                xcb_get_property(connection, 0, static_cast<xcb_window_t>(xid), property, type, 0, 1024));
    WindowHandle titled = platform::kNoWindow, marked = platform::kNoWindow;
    std::vector<unsigned long> legacyTitled;
    bool hasUtf8Title = false;
    // Runs to the end even after a match, because xcb would keep a reply that is not collected.
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookies[i], &error);
        const unsigned long xid = clients[i / kAsked];
        const std::size_t which = i % kAsked;
        // A window that is gone gives no reply, and a property that is not set has type XCB_NONE.
        // A legacy title in another encoding counts as present here but leaves the value empty.
        const bool present = reply && reply->format == 8 && reply->type != XCB_NONE;
        std::optional<std::string> value;
        if (present && reply->type == utf8)
            value.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        if (which == 0) {
            // Kept for the third question about the same client, which is read two replies later.
            // This relies on the order in which the questions are listed.
            hasUtf8Title = value.has_value();
            if (value && !titled && sameTitleIgnoringCase(*value, name))
                titled = handleForXid(m_core.registry, xid);
        } else if (which == 1) {
            if (value && !marked && *value == name) marked = handleForXid(m_core.registry, xid);
        } else if (present && !hasUtf8Title) {
            // Only noted for now; its text is read after the loop, and only if no UTF-8 title
            // matched.
            legacyTitled.push_back(xid);
        }
        // Reply and error come from malloc and belong to the caller. Whichever is null is harmless
        // to free.
        std::free(reply);
        std::free(error);
    }
    if (titled) return titled;
    // A client without a UTF-8 title may still carry a legacy one.
    for (const unsigned long xid : legacyTitled) {
        const auto legacy = x.windowTitle(xid);
        if (legacy && sameTitleIgnoringCase(*legacy, name)) return handleForXid(m_core.registry, xid);
    }
    // Still kNoWindow when no client carried the mark.
    return marked;
}

WindowHandle X11Windows::getForegroundWindow() {
    X11Context& x = m_core.x;
    if (x.hasEwmhActiveWindow()) {
        // The property can be 0 while no window is active; the input focus is then asked, as it is
        // without a window manager.
        const Window active = x.activeWindowProperty();
        if (active) return handleForXid(m_core.registry, active);
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    // Neither value is a window id: None means that no window has the focus, PointerRoot that it
    // follows the pointer.
    if (focus == None || focus == PointerRoot) return platform::kNoWindow;
    // The focus may be on a child window, while handles stand for top-level ones, so the search
    // climbs first.
    return handleForXid(m_core.registry, x.topLevelOf(focus));
}

// Only asks for the change and returns. A caller that needs the window in front must wait for it,
// as activateAndWait does.
void X11Windows::requestActivation(unsigned long xid) {
    X11Context& x = m_core.x;
    if (x.hasEwmhActiveWindow()) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xid;
        e.xclient.message_type = x.atom("_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // a pager's request: window managers do not refuse it
        e.xclient.data.l[1] = CurrentTime;
        e.xclient.data.l[2] = 0;
        // EWMH requests are sent to the root window with these two masks, where the window manager
        // listens; the event's own window field names the window to activate.
        XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        // No window manager: map, raise and focus it ourselves.
        x.pushErrorTrap();
        // The trap also covers the focus request, which is an error on a window that is not
        // viewable yet.
        XMapRaised(x.display(), xid);
        XSetInputFocus(x.display(), xid, RevertToParent, CurrentTime);
        x.popErrorTrap();
    }
    // XSendEvent only queues its message, and showWindow does not wait for the outcome, so the
    // request is sent off here.
    XFlush(x.display());
}

bool X11Windows::isForegroundNow(unsigned long xid) {
    X11Context& x = m_core.x;
    // The active window property alone is not enough: it can change before the input focus does,
    // and keys follow the focus.
    if (x.hasEwmhActiveWindow() && x.activeWindowProperty() != xid) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    // Toolkits focus the top-level window or a child of it: walking up from the focus
    // until the window is met takes a round trip or two, where finding the focus's
    // top-level (up to the root, asking each window for WM_STATE) took five.
    return x.isWithin(focus, xid);
}

// For a foreign window, true means that it has the focus now. For an own dialog it means only that
// the activation was asked for or scheduled. False means there is no such window, or that the wait
// ran out.
bool X11Windows::setForegroundWindow(WindowHandle window) {
    if (Node* d = m_core.registry.dialog(window)) {
        // A dialog that is hidden or has no X window yet cannot take the focus, so GTK shows it
        // instead and the X path is skipped.
        if (!gtk_widget_get_realized(d->window) || !gtk_widget_get_visible(d->window)) {
            gtk_window_present(GTK_WINDOW(d->window));
            return true;
        }
    }
    // The newer request replaces an own dialog's activation that is still pending; its callback
    // will then find 0.
    m_core.gtk.deferredActivation = 0;
    const unsigned long xid = xidFor(window);
    if (!xid) return false;
    if (m_core.registry.dialog(window)) {
        // One of the program's own windows: no key is typed into it next, and a request that
        // the next one supersedes (the check gives the focus back at once to a text without
        // misspellings) would cost round trips through the window manager for nothing. The
        // deferred step asks whether it is needed.
        m_core.gtk.deferredActivation = xid;
        // Several calls before the main loop runs queue several callbacks. The first takes the
        // latest id and clears it, so the others do nothing.
        g_idle_add(&X11Windows::activateDeferred, this);
        return true;
    }
    // Already active and focused (so it exists): a request would only cost a round trip
    // through the window manager.
    if (isForegroundNow(xid)) return true;
    // Spares waiting out the full time limit for a window that no longer exists.
    if (!m_core.x.windowExists(xid)) return false;
    return activateAndWait(xid);
}

gboolean X11Windows::activateDeferred(gpointer self) {
    auto* windows = static_cast<X11Windows*>(self);
    // Zero means that a minimize or hide has cancelled the activation, a foreign window has taken
    // its place, or an earlier callback has dealt with it.
    const unsigned long xid = windows->m_core.gtk.deferredActivation;
    windows->m_core.gtk.deferredActivation = 0;
    if (xid && windows->m_core.x.windowExists(xid) && !windows->isForegroundNow(xid))
        windows->activateAndWait(xid);
    return G_SOURCE_REMOVE;
}

// Sleeps on the calling thread, so the main loop stands still during the wait. False means only
// that the time ran out; the request is not withdrawn, and the window may still come to the front
// later.
bool X11Windows::activateAndWait(unsigned long xid) {
    timingMark("activate-request");
    requestActivation(xid);
    // Keys sent next must reach this window: wait, bounded, until the change took effect.
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.activateWaitMs} * 1000;
    // The clock counts microseconds, so the default 500 ms puts the deadline 500000 ahead. The
    // state is tested before the clock, so a window already in front succeeds even with a wait of
    // 0.
    while (!isForegroundNow(xid)) {
        if (g_get_monotonic_time() >= deadline) return false;
        g_usleep(gulong{m_timings.pollMs} * 1000);
    }
    timingMark("activated");
    return true;
}

bool X11Windows::showWindow(WindowHandle window, platform::ShowCommand command) {
    using platform::ShowCommand;
    if (Node* d = m_core.registry.dialog(window)) {
        GtkWindow* w = GTK_WINDOW(d->window);
        // Minimized or hidden now, it is no longer to be brought to the front afterwards.
        if (command != ShowCommand::showNormal && command != ShowCommand::restore)
            m_core.gtk.deferredActivation = 0;
        switch (command) {
            case ShowCommand::minimize: {
                // Minimized already (as after every check): asking again costs the window
                // manager work while the paste is under way.
                GdkWindow* g = gtk_widget_get_window(d->window);
                // The iconified state counts only while the widget is visible; a hidden dialog
                // still goes through the show below.
                if (g && gtk_widget_get_visible(d->window) &&
                    (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED))
                    break;
                // Iconifying does not map a hidden window by itself, so it is shown as well to
                // appear as a minimized one.
                gtk_widget_show(d->window);
                gtk_window_iconify(w);
                break;
            }
            case ShowCommand::showNormal:
            case ShowCommand::restore:
                gtk_window_deiconify(w);
                gtk_widget_show(d->window);
                gtk_window_present(w);
                break;
            case ShowCommand::hide:
                gtk_widget_hide(d->window);
                break;
        }
        XFlush(m_core.x.display());
        return true;
    }
    // A control cannot be minimized: every command but hide simply shows it. The outer widget is
    // switched here, whereas setFocus goes to the inner one.
    if (m_core.registry.control(window)) {
        Node* c = m_core.registry.control(window);
        if (command == ShowCommand::hide)
            gtk_widget_hide(c->outer);
        else
            gtk_widget_show(c->outer);
        return true;
    }
    const unsigned long xid = xidFor(window);
    X11Context& x = m_core.x;
    if (!xid || !x.windowExists(xid)) return false;
    x.pushErrorTrap();
    switch (command) {
        case ShowCommand::minimize:
            // Iconifying is a message to the window manager, which then carries it out.
            XIconifyWindow(x.display(), xid, DefaultScreen(x.display()));
            break;
        case ShowCommand::showNormal:
        case ShowCommand::restore:
            if (x.hasEwmhActiveWindow())
                requestActivation(xid);  // also brings it back from the task bar
            else
                XMapRaised(x.display(), xid);
            break;
        case ShowCommand::hide:
            XUnmapWindow(x.display(), xid);
            break;
    }
    // The trapped errors are not looked at: true says that the window existed and the request was
    // made, not that it took effect.
    x.popErrorTrap();
    return true;
}

// Own handles are answered from the registry without X traffic. A foreign one is asked about
// afresh each time, since its window can close without notice.
bool X11Windows::isWindow(WindowHandle window) {
    if (m_core.registry.find(window)) return true;
    return Registry::isForeign(window) &&
           m_core.x.windowExists(static_cast<unsigned long>(Registry::foreignId(window)));
}

bool X11Windows::setWindowText(WindowHandle window, const std::string& text) {
    if (Node* d = m_core.registry.dialog(window)) {
        // The same title again (a check sets it at the press and again at the read) would
        // only have the window manager read it anew while the editor answers.
        const gchar* now = gtk_window_get_title(GTK_WINDOW(d->window));
        if (now && text == now) return true;
        gtk_window_set_title(GTK_WINDOW(d->window), text.c_str());
        XFlush(m_core.x.display());
        return true;
    }
    if (Node* c = m_core.registry.control(window)) return setControlText(*c, text);
    const unsigned long xid = xidFor(window);
    X11Context& x = m_core.x;
    if (!xid || !x.windowExists(xid)) return false;
    x.pushErrorTrap();
    // The title is written twice: as UTF-8 for EWMH readers, and by XStoreName as the older
    // WM_NAME for those that know only that.
    XChangeProperty(x.display(), xid, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XStoreName(x.display(), xid, text.c_str());
    // An error here can mean that the window went away after the check above; the call then
    // reports false.
    return x.popErrorTrap() == 0;
}

// An empty string stands for an empty title, a title that cannot be read and a handle without a
// window alike.
std::string X11Windows::getWindowText(WindowHandle window) {
    if (Node* d = m_core.registry.dialog(window)) {
        const char* title = gtk_window_get_title(GTK_WINDOW(d->window));
        return title ? title : "";
    }
    if (Node* c = m_core.registry.control(window)) return controlText(*c);
    const unsigned long xid = xidFor(window);
    if (!xid) return {};
    return m_core.x.windowTitle(xid).value_or(std::string());
}

bool X11Windows::setFocus(WindowHandle window) {
    if (Node* c = m_core.registry.control(window)) {
        gtk_widget_grab_focus(c->inner);
        return true;
    }
    if (Node* d = m_core.registry.dialog(window)) {
        gtk_window_present(GTK_WINDOW(d->window));
        return true;
    }
    const unsigned long xid = xidFor(window);
    X11Context& x = m_core.x;
    if (!xid) return false;
    // Focusing a window that is gone or not viewable is an X error, and Xlib's default handler
    // would end the program; the trap turns it into false.
    return x.trapped([&] { XSetInputFocus(x.display(), xid, RevertToParent, CurrentTime); }) == 0;
}

// The screen position of the dialog's window, without the window manager's frame. While the dialog
// is not mapped it is 0, 0, which makes the rectangles built on it relative to the dialog.
platform::Point X11Windows::clientOrigin(Node& dialog) {
    GdkWindow* gw = gtk_widget_get_window(dialog.window);
    if (!gw || !gtk_widget_get_mapped(dialog.window)) return {0, 0};
    gint x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    return {x, y};
}

platform::Rect X11Windows::getWindowRect(WindowHandle window) {
    if (Node* d = m_core.registry.dialog(window)) {
        const platform::Point o = clientOrigin(*d);
        GtkAllocation a{};
        gtk_widget_get_allocation(d->window, &a);
        return {o.x, o.y, o.x + a.width, o.y + a.height};
    }
    if (Node* c = m_core.registry.control(window)) {
        // A control's rectangle is relative to its dialog: with the dialog at 100, 50 and the
        // control at left 10, top 20, it starts at 110, 70 on the screen.
        Node* d = m_core.registry.dialog(c->parent);
        const platform::Point o = d ? clientOrigin(*d) : platform::Point{};
        return {o.x + c->rect.left, o.y + c->rect.top, o.x + c->rect.right, o.y + c->rect.bottom};
    }
    const unsigned long xid = xidFor(window);
    X11Context& x = m_core.x;
    if (!xid) return {};
    Window root = 0, child = 0;
    int gx = 0, gy = 0, rx = 0, ry = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    x.pushErrorTrap();
    const Status ok = XGetGeometry(x.display(), xid, &root, &gx, &gy, &w, &h, &border, &depth);
    // XGetGeometry gives a position relative to the parent, which may be the window manager's
    // frame. Translating the window's own corner to the root gives the screen position; only the
    // size is taken from the geometry.
    if (ok) XTranslateCoordinates(x.display(), xid, x.root(), 0, 0, &rx, &ry, &child);
    // The trap is popped first in the condition, so that it is closed even when the geometry
    // request failed.
    if (x.popErrorTrap() || !ok) return {};
    return {rx, ry, rx + static_cast<int>(w), ry + static_cast<int>(h)};
}

// A point that cannot be translated, for want of a window or because of an X error, comes back
// unchanged.
platform::Point X11Windows::screenToClient(WindowHandle window, platform::Point screen) {
    if (Node* d = m_core.registry.dialog(window)) {
        const platform::Point o = clientOrigin(*d);
        return {screen.x - o.x, screen.y - o.y};
    }
    if (Node* c = m_core.registry.control(window)) {
        const platform::Rect r = getWindowRect(window);
        (void)c;
        // Relative to the control's own corner, not the dialog's: for a control at 110, 70 the
        // screen point 115, 75 becomes 5, 5.
        return {screen.x - r.left, screen.y - r.top};
    }
    const unsigned long xid = xidFor(window);
    X11Context& x = m_core.x;
    if (!xid) return screen;
    int cx = 0, cy = 0;
    Window child = 0;
    x.pushErrorTrap();
    const Bool ok = XTranslateCoordinates(x.display(), x.root(), xid, screen.x, screen.y, &cx, &cy, &child);
    if (x.popErrorTrap() || !ok) return screen;
    return {cx, cy};
}

bool X11Windows::setIcon(WindowHandle window, int iconId, bool big) {
    return gtkdesk::setOwnWindowIcon(m_core.gtk, window, iconId, big);
}

// The system menu methods work on the program's own dialogs only; a control's or a foreign handle
// gives false.
bool X11Windows::appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) {
    Node* d = m_core.registry.dialog(window);
    return d && appendSystemMenuCommand(m_core.gtk, *d, commandId, text);
}

bool X11Windows::appendSystemSubmenu(WindowHandle window, const std::string& text,
                                     const std::vector<platform::MenuEntry>& entries) {
    Node* d = m_core.registry.dialog(window);
    // The namespace has to be written out: inside the class the method's own name hides the free
    // function.
    return d && gtkdesk::appendSystemSubmenu(m_core.gtk, *d, text, entries);
}

bool X11Windows::checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) {
    Node* d = m_core.registry.dialog(window);
    return d && checkSystemMenuCommand(*d, commandId, checked);
}

}  // namespace gtkdesk
