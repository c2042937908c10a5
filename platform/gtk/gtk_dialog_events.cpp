#include "platform/gtk/gtk_dialog_events.h"

#include "platform/dialog_template.h"
#include "platform/gtk/gtk_dialog_builder.h"
#include "platform/gtk/gtk_hotkey_field.h"
#include "platform/gtk/gtk_mnemonics.h"

namespace gtkdesk {

namespace {

// Holds the handle instead of a Node pointer, which could dangle once the node is removed. The
// core must outlive the connected widgets.
struct Binding {
    GtkCore* core;
    WindowHandle window;
    unsigned command = 0;
};

// GLib calls this when the connection goes away. Each connection has its own Binding, so each is
// deleted once.
void freeBinding(gpointer data, GClosure*) {
    delete static_cast<Binding*>(data);
}

// Carries the buttonClicked notification, so a key press reaches the program as a button click.
// The control stays kNoWindow when no particular button was pressed.
void sendCommand(GtkCore& core, WindowHandle dialog, int id, WindowHandle control = platform::kNoWindow) {
    core.dispatcher.deliver(dialog, platform::msg::command,
                            platform::makeWParam(static_cast<unsigned>(id), platform::notify::buttonClicked),
                            platform::toLParam(control));
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    // destroyWindow sets destroying before it notifies the sink, so a close request arriving
    // during teardown is dropped.
    Node* node = b->core->registry.dialog(b->window);
    // A disabled window (a modal dialog of its own is open) ignores the request.
    if (node && node->enabled && !node->destroying)
        b->core->dispatcher.deliver(b->window, platform::msg::sysCommand, platform::sc::close, 0);
    return TRUE;  // the window goes only when the program destroys it
}

// A right-click opens the menu at the pointer. A key has no useful pointer position, so the menu
// then opens at the top left corner of the dialog's content.
void popupSystemMenu(Node& node, const GdkEvent* event) {
    if (!node.systemMenu) return;
    if (event && event->type == GDK_BUTTON_PRESS)
        gtk_menu_popup_at_pointer(GTK_MENU(node.systemMenu), event);
    else
        gtk_menu_popup_at_widget(GTK_MENU(node.systemMenu), node.fixed, GDK_GRAVITY_NORTH_WEST,
                                 GDK_GRAVITY_NORTH_WEST, event);
}

// Receives presses on the window itself and those a control left unhandled. A double click's extra
// event has another type and passes through.
gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.dialog(b->window);
    if (!node || !node->enabled) return FALSE;
    if (event->type == GDK_BUTTON_PRESS && event->button == 3) {
        popupSystemMenu(*node, reinterpret_cast<GdkEvent*>(event));
        return TRUE;
    }
    return FALSE;
}

Node* focusedControl(GtkCore& core, Node& dialog) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog.window));
    return focus ? core.registry.control(Registry::handleOf(focus)) : nullptr;
}

// Runs before GtkWindow's own key handling, so TRUE keeps a key from the focused widget, mnemonics
// and accelerators, and FALSE lets it go on to them.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    GtkCore& core = *b->core;
    Node* node = core.registry.dialog(b->window);
    if (!node) return FALSE;
    // Swallows the keys of a disabled dialog, so none of them reaches its controls.
    if (!node->enabled) return TRUE;
    Node* focus = focusedControl(core, *node);
    if (focus && focus->hotkey) {
        // The hotkey field takes every key but those the dialog itself handles, before
        // mnemonics and accelerators see it.
        if (hotkeyFieldKeyPress(focus->inner, *focus->hotkey, event)) return TRUE;
    }
    // Keeps only the real modifiers: with Num Lock or Caps Lock on, the raw state is not zero and
    // a plain Esc would look modified.
    const auto mods = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
    switch (event->keyval) {
        case GDK_KEY_Escape:
            if (mods) return FALSE;
            sendCommand(core, node->handle, 2);  // IDCANCEL
            return TRUE;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: {
            // Shift+Enter still counts as Enter. With Ctrl, Alt or Super the key goes on to the
            // focused widget.
            if (mods & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
            // A focused push button is pressed; otherwise the default button, else IDOK.
            int id = node->defaultButtonId ? node->defaultButtonId : 1;
            WindowHandle control;
            // With default button 5 and focus on push button 7, Enter sends 7 and that button's
            // handle; with focus on a check box or text field it sends 5 and no handle.
            if (focus && focus->controlKind == platform::ControlKind::pushButton) {
                id = focus->controlId;
                control = focus->handle;
            }
            sendCommand(core, node->handle, id, control);
            return TRUE;
        }
        case GDK_KEY_Menu:
            popupSystemMenu(*node, reinterpret_cast<GdkEvent*>(event));
            return TRUE;
        case GDK_KEY_F10:
            // Needs Shift alone: plain F10 and Ctrl+Shift+F10 are left to GTK.
            if (mods != GDK_SHIFT_MASK) return FALSE;
            popupSystemMenu(*node, reinterpret_cast<GdkEvent*>(event));
            return TRUE;
        default:
            return FALSE;
    }
}

void onMenuItem(GtkMenuItem*, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    if (b->core->registry.dialog(b->window))
        b->core->dispatcher.deliver(b->window, platform::msg::sysCommand, b->command, 0);
}

// The label uses GTK's underscore mnemonics. The menu takes ownership of the item, and the Binding
// is freed with the item's connection.
void addMenuItem(GtkCore& core, Node& dialog, const char* label, unsigned command) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    g_signal_connect_data(item, "activate", G_CALLBACK(onMenuItem),
                          new Binding{&core, dialog.handle, command}, freeBinding, GConnectFlags{});
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(dialog.systemMenu), item);
}

}  // namespace

void connectDialogEvents(GtkCore& core, Node& dialog, bool systemMenu, bool minimizeBox) {
    // Makes a fresh Binding per call, since each connection deletes its own.
    auto bind = [&] { return new Binding{&core, dialog.handle}; };
    g_signal_connect_data(dialog.window, "delete-event", G_CALLBACK(onDelete), bind(), freeBinding,
                          GConnectFlags{});
    g_signal_connect_data(dialog.window, "key-press-event", G_CALLBACK(onKeyPress), bind(), freeBinding,
                          GConnectFlags{});
    // Without this mask the window may not be sent button presses at all.
    gtk_widget_add_events(dialog.window, GDK_BUTTON_PRESS_MASK);
    g_signal_connect_data(dialog.window, "button-press-event", G_CALLBACK(onButtonPress), bind(), freeBinding,
                          GConnectFlags{});
    // The menu pointer then stays null, which popupSystemMenu and appendSystemMenuCommand both
    // test.
    if (!systemMenu) return;
    dialog.systemMenu = gtk_menu_new();
    // Attaching ties the menu to the window it belongs to; destroyWindow destroys the menu first,
    // then the window.
    gtk_menu_attach_to_widget(GTK_MENU(dialog.systemMenu), dialog.window, nullptr);
    if (minimizeBox) {
        addMenuItem(core, dialog, "_Restore", platform::sc::restore);
        addMenuItem(core, dialog, "Mi_nimize", platform::sc::minimize);
    }
    addMenuItem(core, dialog, "_Close", platform::sc::close);
}

// Each call adds its own separator, so two commands appear as two groups. The commandId comes back
// as the sysCommand message's first parameter when the item is chosen.
bool appendSystemMenuCommand(GtkCore& core, Node& dialog, unsigned commandId, const std::string& text) {
    if (!dialog.systemMenu) return false;
    GtkWidget* separator = gtk_separator_menu_item_new();
    gtk_widget_show(separator);
    gtk_menu_shell_append(GTK_MENU_SHELL(dialog.systemMenu), separator);
    addMenuItem(core, dialog, mnemonicLabel(text).c_str(), commandId);
    return true;
}

namespace {

GtkWidget* buildSubmenu(GtkCore& core, Node& dialog, const std::vector<platform::MenuEntry>& entries) {
    GtkWidget* menu = gtk_menu_new();
    for (const auto& e : entries) {
        GtkWidget* item = nullptr;
        if (!e.entries.empty()) {
            item = gtk_menu_item_new_with_label(e.text.c_str());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), buildSubmenu(core, dialog, e.entries));
        } else if (e.commandId == 0 && e.text.empty()) {
            item = gtk_separator_menu_item_new();
        } else {
            // Plain labels: dictionary names carry underscores that are no mnemonics.
            item = gtk_check_menu_item_new_with_label(e.text.c_str());
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), e.checked);
            g_signal_connect_data(item, "activate", G_CALLBACK(onMenuItem),
                                  new Binding{&core, dialog.handle, e.commandId}, freeBinding,
                                  GConnectFlags{});
            dialog.menuChecks[e.commandId].push_back(item);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    return menu;
}

}  // namespace

bool appendSystemSubmenu(GtkCore& core, Node& dialog, const std::string& text,
                         const std::vector<platform::MenuEntry>& entries) {
    if (!dialog.systemMenu) return false;
    GtkWidget* separator = gtk_separator_menu_item_new();
    gtk_widget_show(separator);
    gtk_menu_shell_append(GTK_MENU_SHELL(dialog.systemMenu), separator);
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(mnemonicLabel(text).c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), buildSubmenu(core, dialog, entries));
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(dialog.systemMenu), item);
    return true;
}

bool checkSystemMenuCommand(Node& dialog, unsigned commandId, bool checked) {
    const auto found = dialog.menuChecks.find(commandId);
    if (found == dialog.menuChecks.end()) return false;
    for (GtkWidget* item : found->second) {
        // Setting the mark activates the item; that is no command of the user's.
        g_signal_handlers_block_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                        reinterpret_cast<gpointer>(onMenuItem), nullptr);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked);
        g_signal_handlers_unblock_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                          reinterpret_cast<gpointer>(onMenuItem), nullptr);
    }
    return true;
}

}  // namespace gtkdesk
