#include "platform/gtk/gtk_dialogs.h"

#include <gdk/gdkx.h>

#include "platform/gtk/gtk_dialog_builder.h"
#include "platform/gtk/gtk_timing.h"

namespace gtkdesk {

WindowHandle GtkDialogHost::createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                                         platform::DialogSink& sink) {
    timingMark("dialog-create");
    Node& dialog = buildDialog(m_core, tmpl, m_core.registry.dialog(owner));
    // The check dialog reads its text view's display lines during initialisation, before
    // it is shown: lay it out at its final size now.
    allocateHidden(dialog);
    const WindowHandle handle = dialog.handle;
    sink.attachWindow(handle);
    dialog.sink = &sink;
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
    gtk_widget_show(node->window);
    GdkWindow* gw = gtk_widget_get_window(node->window);
    // A fresh server time: the window manager refuses activation by a stale one.
    gtk_window_present_with_time(GTK_WINDOW(node->window),
                                 gw ? gdk_x11_get_server_time(gw) : GDK_CURRENT_TIME);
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
    gtk_widget_destroy(node->window);
    for (const WindowHandle h : node->controls) m_core.registry.remove(h);
    m_core.registry.remove(window);
}

void GtkDialogHost::destroyAll() {
    for (Node* dialog : m_core.registry.dialogs()) {
        const WindowHandle h = dialog->handle;
        if (m_core.registry.dialog(h)) destroyWindow(h);
    }
}

}  // namespace gtkdesk
