#include "platform/wayland/wl_windows.h"

#include <utility>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_dialog_events.h"
#include "platform/gtk/gtk_own_windows.h"
#include "platform/gtk/gtk_timing.h"

namespace wldesk {

namespace {

std::string titleOf(GtkWidget* window) {
    const char* title = gtk_window_get_title(GTK_WINDOW(window));
    return title ? title : "";
}

std::string titleOf(Node& dialog) {
    return titleOf(dialog.window);
}

}  // namespace

WlWindows::WlWindows(gtkdesk::GtkCore& core, WlConnection& connection, WlToplevelList* toplevels,
                     WlWindowTimings timings)
    : m_core(core), m_connection(connection), m_toplevels(toplevels), m_timings(timings) {
    // A compositor gives a new window the focus only when it trusts its client (kwin's
    // focus-stealing prevention), and the editor has it while the check dialog comes.
    m_core.ownWindowShown = [this](GtkWidget* window) {
        m_ownMayHaveKeyboard = true;
        if (m_toplevels) deferActivation(window, false);
    };
    m_core.deferredActivationDropped = [this] { dropDeferredActivation(); };
}

WlWindows::~WlWindows() {
    m_core.ownWindowShown = nullptr;
    m_core.deferredActivationDropped = nullptr;
    dropDeferredActivation();
}

void WlWindows::deferActivation(GtkWidget* window, bool showIfHidden) {
    dropDeferredActivation();
    m_deferred = GTK_WIDGET(g_object_ref(window));
    m_deferredShows = showIfHidden;
    m_deferredSource = g_idle_add(&WlWindows::activateDeferred, this);
}

void WlWindows::dropDeferredActivation() {
    if (m_deferredSource) g_source_remove(m_deferredSource);
    m_deferredSource = 0;
    if (m_deferred) g_object_unref(m_deferred);
    m_deferred = nullptr;
}

gboolean WlWindows::activateDeferred(gpointer data) {
    auto* self = static_cast<WlWindows*>(data);
    self->m_deferredSource = 0;
    GtkWidget* window = std::exchange(self->m_deferred, nullptr);
    // A window asked to the front must still be one of the program's; one that was shown,
    // still shown.
    Node* own = self->m_core.registry.dialog(gtkdesk::Registry::handleOf(window));
    const bool gone = self->m_deferredShows ? !own || own->window != window : !gtk_widget_get_visible(window);
    if (!gone && !gtk_window_is_active(GTK_WINDOW(window))) self->activateOwn(window);
    g_object_unref(window);
    return G_SOURCE_REMOVE;
}

std::uint64_t WlWindows::toplevelOfOwn(GtkWidget* window) const {
    const char* program = g_get_prgname();
    const std::string title = titleOf(window);
    for (const auto& t : others())
        if (program && t.appId == program && t.title == title) return t.id;
    return 0;
}

std::uint64_t WlWindows::waitForOwnToplevel(GtkWidget* window) {
    if (const std::uint64_t id = toplevelOfOwn(window)) return id;
    // Only painting and the connections run meanwhile: no message reaches a handler.
    gtkdesk::Dispatcher::BlockedScope blocked(m_core.dispatcher);
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.activateWaitMs} * 1000;
    while (g_get_monotonic_time() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        m_connection.roundtrip();
        if (const std::uint64_t id = toplevelOfOwn(window)) return id;
        g_usleep(1000);
    }
    return 0;
}

WindowHandle WlWindows::handleFor(const WlToplevelList::Toplevel& toplevel) {
    const char* program = g_get_prgname();
    if (program && toplevel.appId == program)
        for (Node* d : m_core.registry.dialogs())
            if (gtk_widget_get_mapped(d->window) && titleOf(*d) == toplevel.title) return d->handle;
    return foreignHandle(toplevel.id);
}

WindowHandle WlWindows::findWindow(const std::string& title) {
    // The program's own windows count even while hidden, as FindWindow finds hidden ones.
    for (Node* d : m_core.registry.dialogs())
        if (gtkdesk::sameTitleIgnoringCase(titleOf(*d), title)) return d->handle;
    m_connection.roundtrip();
    for (const auto& t : others())
        if (gtkdesk::sameTitleIgnoringCase(t.title, title)) return handleFor(t);
    return platform::kNoWindow;
}

WindowHandle WlWindows::getForegroundWindow() {
    // GTK knows first when one of ours has the keyboard.
    for (Node* d : m_core.registry.dialogs())
        if (gtk_window_is_active(GTK_WINDOW(d->window))) return d->handle;
    // Without a window list the window in front is known only as "not ours"; the focus is
    // there now, so a window of ours has none to give back.
    if (!m_toplevels) {
        m_ownMayHaveKeyboard = false;
        return kOtherFront;
    }
    m_connection.roundtrip();
    if (const auto active = m_toplevels->find(m_toplevels->active())) return handleFor(*active);
    return platform::kNoWindow;
}

bool WlWindows::ownWindowActive() const {
    for (Node* d : m_core.registry.dialogs())
        if (gtk_window_is_active(GTK_WINDOW(d->window))) return true;
    return false;
}

bool WlWindows::waitUntilOtherFront() {
    // Where none of the program's windows had the keyboard since the focus last went to
    // another client's (a check that needed no dialog), the focus is where it was.
    const bool moved = std::exchange(m_ownMayHaveKeyboard, false) || ownWindowActive();
    if (!moved) {
        gtkdesk::timingMark("other-front");
        return true;
    }
    // The compositor gives the focus back on its own when the program's windows go; the
    // keys that follow must not reach one of them. Only painting and the connections run
    // meanwhile: no message reaches a handler.
    gtkdesk::Dispatcher::BlockedScope blocked(m_core.dispatcher);
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.activateWaitMs} * 1000;
    while (ownWindowActive() && g_get_monotonic_time() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(1000);
    }
    const bool gone = !ownWindowActive();
    // The keys go out on another channel (the compositor's D-Bus session): the compositor
    // must have handled the closed window, and given the focus on, before they arrive. It
    // gives it on later than it handles the window (mutter 43: a Control+V sent at once was
    // lost in three runs of four), and nothing tells a client when: a short wait.
    gdk_display_sync(gdk_display_get_default());
    const gint64 settled = g_get_monotonic_time() + gint64{m_timings.otherFrontSettleMs} * 1000;
    while (g_get_monotonic_time() < settled) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(1000);
    }
    gtkdesk::timingMark(gone ? "other-front" : "other-front-timeout");
    return gone;
}

void WlWindows::waitUntilActive(GtkWidget* window, unsigned ms) {
    gtkdesk::Dispatcher::BlockedScope blocked(m_core.dispatcher);
    const gint64 deadline = g_get_monotonic_time() + gint64{ms} * 1000;
    while (!gtk_window_is_active(GTK_WINDOW(window)) && g_get_monotonic_time() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(1000);
    }
    gtkdesk::timingMark("own-active");
}

void WlWindows::waitUntilNoneActive(unsigned ms) {
    gtkdesk::Dispatcher::BlockedScope blocked(m_core.dispatcher);
    const gint64 deadline = g_get_monotonic_time() + gint64{ms} * 1000;
    while (ownWindowActive() && g_get_monotonic_time() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(1000);
    }
    gtkdesk::timingMark("own-inactive");
}

bool WlWindows::activateToplevel(std::uint64_t id, GtkWidget* own) {
    // What the compositor said last may be stale (an activation of ours is on its way).
    m_connection.roundtrip();
    if (!m_toplevels) return false;
    if (m_toplevels->isActive(id)) {
        settleRecentActivation(id, own);
        if (!own) waitForXFocus(id);
        return true;
    }
    gtkdesk::timingMark("activate-request");
    const bool oursHadKeyboard = ownWindowActive();
    if (!m_toplevels->activate(id)) return false;
    // Keys sent next must reach this window: wait, bounded, until the compositor says so.
    bool done =
        m_connection.dispatchUntil([&] { return m_toplevels->isActive(id); }, m_timings.activateWaitMs);
    if (done && !own) {
        // A dialog of ours that closed just before, on GDK's connection, may reach the
        // compositor only now: phoc then gives the focus to the dialog's parent. Once GDK's
        // requests are handled, the window is activated again if it lost the focus so.
        gdk_display_sync(gdk_display_get_default());
        m_connection.roundtrip();
        if (!m_toplevels->isActive(id) && m_toplevels->activate(id))
            done = m_connection.dispatchUntil([&] { return m_toplevels->isActive(id); },
                                              m_timings.activateWaitMs);
    }
    if (done) gtkdesk::timingMark("activated");
    if (done && m_toplevels->activationSettleMs()) {
        // One of ours says itself when it has the keyboard (GTK's focus-in); another client's
        // window is given the settle time.
        for (Node* d : m_core.registry.dialogs())
            if (!own && toplevelOfOwn(d->window) == id) own = d->window;
        if (own) {
            waitUntilActive(own, m_toplevels->activationSettleMs());
        } else if (oursHadKeyboard) {
            // kwin takes the keyboard from ours as it gives it to the activated window.
            waitUntilNoneActive(m_toplevels->activationSettleMs());
        } else {
            // No event tells a client when another client's window has the keyboard (kwin
            // 5.27 after the check dialog closed: without this wait kwrite lost the paste
            // in three checks of four). A check without a dialog does not come here.
            m_connection.dispatchUntil([] { return false; }, m_toplevels->activationSettleMs());
            gtkdesk::timingMark("activation-settled");
        }
    }
    if (done && !own) waitForXFocus(id);
    return done;
}

void WlWindows::settleRecentActivation(std::uint64_t id, GtkWidget* own) {
    // Active already, because the window in front closed (the free edition's terminal) and
    // the compositor passed the focus on by itself: where it marks a window active before its
    // client has the keyboard, keys sent at once were lost (kwin 5.27, kwrite, about one run
    // in five); what is left of the settle time since the mark is waited.
    const unsigned settleMs = m_toplevels->activationSettleMs();
    const std::int64_t since = m_toplevels->activeSinceUs(id);
    if (!settleMs || !since || own) return;
    for (Node* d : m_core.registry.dialogs())
        if (toplevelOfOwn(d->window) == id) return;
    const std::int64_t left = since + std::int64_t{settleMs} * 1000 - g_get_monotonic_time();
    if (left <= 0) return;
    m_connection.dispatchUntil([] { return false; }, static_cast<unsigned>((left + 999) / 1000));
    gtkdesk::timingMark("activation-settled");
}

void WlWindows::waitForXFocus(std::uint64_t id) {
    // Without XWayland no window is an X11 one: the list (a D-Bus call on GNOME) is not asked.
    if (!m_xwayland.present()) return;
    for (const WlToplevelList::Toplevel& t : others())
        if (t.id == id && !m_xwayland.waitForFocus(t.title, kXFocusWaitMs))
            gtkdesk::timingMark("x-focus-timeout");
}

bool WlWindows::activateOwn(GtkWidget* window) {
    m_ownMayHaveKeyboard = true;
    if (!m_toplevels) {
        gtk_widget_show(window);
        gtk_window_present(GTK_WINDOW(window));
        return true;
    }
    // The compositor's toplevel list activates it, not GTK: GTK's own request (xdg
    // activation) arrives on GDK's connection whenever it does, and where the compositor
    // follows it, it took the focus back after the next keys had gone to another window.
    if (!gtk_widget_get_visible(window)) gtk_widget_show(window);
    // A window still being mapped is waited for: mapped later, it would take the focus
    // from the window that the next keys are meant for.
    const std::uint64_t id = waitForOwnToplevel(window);
    return id ? activateToplevel(id, window) : false;
}

bool WlWindows::setForegroundWindow(WindowHandle window) {
    dropDeferredActivation();
    if (window == kOtherFront) return !m_toplevels && waitUntilOtherFront();
    if (Node* d = m_core.registry.dialog(window)) {
        if (gtk_window_is_active(GTK_WINDOW(d->window))) return true;
        // One of the program's own windows: no key is typed into it next, and a change that
        // the next request supersedes (the check gives the focus back at once to a text
        // without misspellings) would cost two focus changes through the compositor.
        deferActivation(d->window, true);
        return true;
    }
    if (!gtkdesk::Registry::isForeign(window)) return false;
    return activateToplevel(foreignId(window));
}

bool WlWindows::showWindow(WindowHandle window, platform::ShowCommand command) {
    using platform::ShowCommand;
    if (Node* d = m_core.registry.dialog(window)) {
        GtkWindow* w = GTK_WINDOW(d->window);
        // Minimized, hidden or brought forward now: a deferred activation is superseded.
        dropDeferredActivation();
        switch (command) {
            case ShowCommand::minimize:
                // A hidden window stays hidden: mapped, it would take the focus (tiling
                // compositors have no minimized state), as the paste's keys go out.
                if (gtk_widget_get_visible(d->window)) gtk_window_iconify(w);
                break;
            case ShowCommand::showNormal:
            case ShowCommand::restore:
                // Shown, then unminimized and activated through the toplevel list (see
                // setForegroundWindow).
                if (!gtk_widget_get_visible(d->window)) gtk_widget_show(d->window);
                m_ownMayHaveKeyboard = true;
                if (const std::uint64_t id = waitForOwnToplevel(d->window)) m_toplevels->activate(id);
                break;
            case ShowCommand::hide:
                gtk_widget_hide(d->window);
                break;
        }
        return true;
    }
    if (Node* c = m_core.registry.control(window)) {
        if (command == ShowCommand::hide)
            gtk_widget_hide(c->outer);
        else
            gtk_widget_show(c->outer);
        return true;
    }
    if (!gtkdesk::Registry::isForeign(window) || !m_toplevels || !m_toplevels->find(foreignId(window)))
        return false;
    if (command == ShowCommand::showNormal || command == ShowCommand::restore)
        m_toplevels->activate(foreignId(window));
    return true;
}

bool WlWindows::isWindow(WindowHandle window) {
    if (m_core.registry.find(window)) return true;
    if (window == kOtherFront) return !m_toplevels;
    if (!gtkdesk::Registry::isForeign(window)) return false;
    m_connection.roundtrip();
    return m_toplevels && m_toplevels->find(foreignId(window));
}

bool WlWindows::setWindowText(WindowHandle window, const std::string& text) {
    if (Node* d = m_core.registry.dialog(window)) {
        gtk_window_set_title(GTK_WINDOW(d->window), text.c_str());
        return true;
    }
    if (Node* c = m_core.registry.control(window)) return gtkdesk::setControlText(*c, text);
    return false;  // another client's title is its own
}

std::string WlWindows::getWindowText(WindowHandle window) {
    if (Node* d = m_core.registry.dialog(window)) return titleOf(*d);
    if (Node* c = m_core.registry.control(window)) return gtkdesk::controlText(*c);
    if (!gtkdesk::Registry::isForeign(window)) return {};
    const auto t = m_toplevels ? m_toplevels->find(foreignId(window)) : std::nullopt;
    return t ? t->title : std::string();
}

bool WlWindows::setFocus(WindowHandle window) {
    if (Node* c = m_core.registry.control(window)) {
        gtk_widget_grab_focus(c->inner);
        return true;
    }
    if (Node* d = m_core.registry.dialog(window)) {
        m_ownMayHaveKeyboard = true;
        gtk_window_present(GTK_WINDOW(d->window));
        return true;
    }
    dropDeferredActivation();
    return gtkdesk::Registry::isForeign(window) && activateToplevel(foreignId(window));
}

platform::Rect WlWindows::getWindowRect(WindowHandle window) {
    // Wayland tells no client where windows are: rectangles are the window's own size,
    // placed at the origin.
    if (Node* d = m_core.registry.dialog(window)) {
        GtkAllocation a{};
        gtk_widget_get_allocation(d->window, &a);
        return {0, 0, a.width, a.height};
    }
    if (Node* c = m_core.registry.control(window)) return c->rect;
    return {};
}

platform::Point WlWindows::screenToClient(WindowHandle window, platform::Point screen) {
    if (Node* c = m_core.registry.control(window)) return {screen.x - c->rect.left, screen.y - c->rect.top};
    return screen;
}

bool WlWindows::setIcon(WindowHandle window, int iconId, bool big) {
    return gtkdesk::setOwnWindowIcon(m_core, window, iconId, big);
}

bool WlWindows::appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) {
    Node* d = m_core.registry.dialog(window);
    return d && gtkdesk::appendSystemMenuCommand(m_core, *d, commandId, text);
}

bool WlWindows::appendSystemSubmenu(WindowHandle window, const std::string& text,
                                    const std::vector<platform::MenuEntry>& entries) {
    Node* d = m_core.registry.dialog(window);
    return d && gtkdesk::appendSystemSubmenu(m_core, *d, text, entries);
}

bool WlWindows::checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) {
    Node* d = m_core.registry.dialog(window);
    return d && gtkdesk::checkSystemMenuCommand(*d, commandId, checked);
}

}  // namespace wldesk
