#include "platform/gtk/gtk_dialogs.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/gtk/gtk_dialog_builder.h"
#include "platform/gtk/gtk_timing.h"

namespace gtkdesk {

namespace {

// A closed dialog may have held a long text several times over (the buffer, its layout):
// once the toolkit has let go of it, the allocator gives the free pages back to the system
// instead of keeping the peak for the program's whole life.
gboolean giveBackFreedMemory(gpointer) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return G_SOURCE_REMOVE;
}

// Centres a dialog on its owner when the owner is on the screen, else on the screen, and
// keeps it wholly inside the monitor's work area. GTK's own centring ran once for the first
// window and let later ones land where the window manager saw the last one go.
void placeCentred(GtkWindow* window, GtkWindow* owner) {
    GdkDisplay* display = gdk_display_get_default();
    GtkRequisition size{};
    gtk_widget_get_preferred_size(GTK_WIDGET(window), &size, nullptr);
    const int w = size.width, h = size.height;
    GdkRectangle area{0, 0, 0, 0};
    GdkMonitor* monitor = nullptr;
    GdkWindow* ownerWindow = owner ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    const bool ownerShown = ownerWindow && gtk_widget_get_visible(GTK_WIDGET(owner)) &&
                            !(gdk_window_get_state(ownerWindow) & GDK_WINDOW_STATE_ICONIFIED);
    if (ownerShown) monitor = gdk_display_get_monitor_at_window(display, ownerWindow);
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    if (area.width <= 0 || area.height <= 0) return;
    int x = area.x + (area.width - w) / 2;
    int y = area.y + (area.height - h) / 2;
    if (ownerShown) {
        int ox = 0, oy = 0, ow = 0, oh = 0;
        gtk_window_get_position(owner, &ox, &oy);
        gtk_window_get_size(owner, &ow, &oh);
        x = ox + (ow - w) / 2;
        y = oy + (oh - h) / 2;
    }
    x = std::max(area.x, std::min(x, area.x + area.width - w));
    y = std::max(area.y, std::min(y, area.y + area.height - h));
    gtk_window_set_position(window, GTK_WIN_POS_NONE);
    gtk_window_move(window, x, y);
}

}  // namespace

WindowHandle GtkDialogHost::createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                                         platform::DialogSink& sink) {
    timingMark("dialog-create");
    Node& dialog = buildDialog(m_core, tmpl, m_core.registry.dialog(owner));
    // The check dialog selects and scrolls in its text view during initialisation, before
    // it is shown: give the controls their final size now.
    allocateHidden(dialog);
    const WindowHandle handle = dialog.handle;
    sink.attachWindow(handle);
    dialog.sink = &sink;
    if (owner) {
        // Where the compositor marks a window active before its client has the keyboard
        // (kwin), keys typed at the check dialog wait for these.
        g_signal_connect(dialog.window, "focus-in-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                             timingMark("dialog-focus-in");
                             return FALSE;
                         }),
                         nullptr);
        g_signal_connect(dialog.window, "focus-out-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                             timingMark("dialog-focus-out");
                             return FALSE;
                         }),
                         nullptr);
    }
    timingMark("dialog-built");
    sink.handleMessage(platform::msg::initDialog, 0, 0);
    timingMark("dialog-initialised");
    return handle;
}

void GtkDialogHost::showDialog(WindowHandle dialog, bool focusFirstTabStop) {
    Node* node = m_core.registry.dialog(dialog);
    if (!node) return;
    if (focusFirstTabStop) {
        for (const WindowHandle h : node->controls) {
            Node* c = m_core.registry.control(h);
            if (c && (c->style & platform::cs::tabStop) && gtk_widget_get_visible(c->outer) &&
                gtk_widget_is_sensitive(c->outer)) {
                gtk_widget_grab_focus(c->inner);
                break;
            }
        }
    }
    g_signal_connect(node->window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         timingMark("dialog-mapped");
                         return FALSE;
                     }),
                     nullptr);
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(node->window));
    placeCentred(GTK_WINDOW(node->window), owner);
    gtk_widget_show(node->window);
    gtk_window_present_with_time(GTK_WINDOW(node->window), m_core.presentTimeFor(node->window));
    m_core.shown(node->window);
}

void GtkDialogHost::enableWindow(WindowHandle window, bool enable) {
    if (Node* node = m_core.registry.dialog(window)) {
        if (node->enabled == enable) return;
        node->enabled = enable;
        // An insensitive control loses the focus; a dialog enabled again gets it back, as a
        // Windows dialog restores its focus when it is activated again.
        if (!enable)
            node->focusBeforeDisable = Registry::handleOf(gtk_window_get_focus(GTK_WINDOW(node->window)));
        gtk_widget_set_sensitive(node->fixed, enable ? TRUE : FALSE);
        if (enable) {
            if (Node* c = m_core.registry.control(node->focusBeforeDisable)) gtk_widget_grab_focus(c->inner);
            node->focusBeforeDisable = platform::kNoWindow;
        }
    } else if (Node* control = m_core.registry.control(window)) {
        gtk_widget_set_sensitive(control->outer, enable ? TRUE : FALSE);
    }
}

void GtkDialogHost::runModalLoop(WindowHandle, const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

void GtkDialogHost::destroyWindow(WindowHandle window) {
    if (Node* control = m_core.registry.control(window)) {
        if (Node* parent = m_core.registry.dialog(control->parent)) std::erase(parent->controls, window);
        control->programmatic = true;
        gtk_widget_destroy(control->outer);
        m_core.registry.remove(window);
        return;
    }
    Node* node = m_core.registry.dialog(window);
    if (!node || node->destroying) return;
    node->destroying = true;
    if (node->sink) node->sink->handleMessage(platform::msg::destroy, 0, 0);
    for (auto& hook : m_core.windowDestroyed) hook(window);
    m_core.dispatcher.dropMessagesFor(window);
    node = m_core.registry.dialog(window);
    if (!node) return;
    // The widgets go first: their handlers still find their controls' state meanwhile.
    for (const WindowHandle h : node->controls)
        if (Node* c = m_core.registry.control(h)) c->programmatic = true;
    if (node->systemMenu) gtk_widget_destroy(node->systemMenu);
    node->systemMenu = nullptr;
    node->menuChecks.clear();
    gtk_widget_destroy(node->window);
    for (const WindowHandle h : node->controls) m_core.registry.remove(h);
    m_core.registry.remove(window);
    g_idle_add_full(G_PRIORITY_LOW, &giveBackFreedMemory, nullptr, nullptr);
}

void GtkDialogHost::destroyAll() {
    for (Node* dialog : m_core.registry.dialogs()) {
        const WindowHandle h = dialog->handle;
        if (m_core.registry.dialog(h)) destroyWindow(h);
    }
}

}  // namespace gtkdesk
