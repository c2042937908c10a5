/*
 * Turns GTK signals from push buttons, check boxes and list boxes into command messages for the
 * parent dialog. A handler receives a Binding, looks the node up by handle and gives up when the
 * registry no longer knows it. Two flags on the node separate the user's acts from the program's:
 * programmatic is up during the program's own changes, userInput while a click or key works on a
 * list. A list selection passes a gate before it changes, and an idle callback afterwards compares
 * the settled row with notifiedSel, so the steps within one click end in a single notice.
 */
#include "platform/gtk/gtk_control_events.h"

#include <algorithm>

#include "platform/dialog_template.h"

namespace gtkdesk {

namespace {

using platform::ControlKind;

// Holds the handle instead of a Node pointer, so a callback that runs after the control has left
// the registry gets null from the lookup and does nothing. The core must outlive the widgets and
// any queued callbacks.
struct Binding {
    GtkCore* core;
    WindowHandle control;
};

// The id and the notice code share wParam and the control's handle goes in lParam, as in
// WM_COMMAND. Callers make this their last use of the node; keep it so, because the dialog's
// answer may destroy the control.
void sendNotice(GtkCore& core, const Node& control, unsigned code) {
    core.dispatcher.deliver(control.parent, platform::msg::command,
                            platform::makeWParam(static_cast<unsigned>(control.controlId), code),
                            platform::toLParam(control.handle));
}

void onButtonClicked(GtkButton*, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    if (Node* node = b->core->registry.control(b->control))
        sendNotice(*b->core, *node, platform::notify::buttonClicked);
}

void onCheckToggled(GtkToggleButton* button, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    if (!node) return;
    // Stored before the notice, so a dialog that calls buttonCheck while handling it reads the new
    // value. Programmatic changes are stored too; they just send nothing.
    node->buttonState = gtk_toggle_button_get_active(button) ? 1 : 0;
    if (!node->programmatic) sendNotice(*b->core, *node, platform::notify::buttonClicked);
}

// Returns -1 when nothing is selected. List rows have no children, so the first index of the path
// is the row number.
int selectedRow(GtkTreeView* view) {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model, &iter)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

// Reports a selection the user made, once the event that made it has been handled:
// a click first moves GTK's cursor to the first row, then to the clicked one.
gboolean reportSelection(gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    if (!node) return G_SOURCE_REMOVE;
    // The row is read now, not when the signal came. If one click moves the selection to row 0 and
    // then to row 3, two callbacks are queued: the first reads 3 and reports it, the second finds
    // 3 already in notifiedSel and stays quiet.
    const int row = selectedRow(GTK_TREE_VIEW(node->inner));
    if (row != node->notifiedSel) {
        node->notifiedSel = row;
        if (node->style & platform::cs::notify) sendNotice(*b->core, *node, platform::notify::listSelChange);
    }
    return G_SOURCE_REMOVE;
}

void onSelectionChanged(GtkTreeSelection*, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    if (!node || node->programmatic || !node->userInput) return;
    // The callback gets a Binding of its own because the shared one may be freed with the view
    // before it runs; GLib calls the deleter when the source is removed. The high priority puts it
    // ahead of the next input event.
    g_idle_add_full(G_PRIORITY_HIGH, reportSelection, new Binding{b->core, b->control},
                    [](gpointer p) { delete static_cast<Binding*>(p); });
}

// Only the user's own clicks and keys select: GTK would otherwise select the first row
// whenever the list gets the focus, which Windows never does.
gboolean allowSelection(GtkTreeSelection*, GtkTreeModel*, GtkTreePath*, gboolean, gpointer data) {
    // GTK asks this before it flips a row's state, so a refusal blocks deselecting as well as
    // selecting.
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    return node && (node->programmatic || node->userInput);
}

gboolean onListButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    if (!node) return FALSE;
    // GDK sends the double click as an extra event after the second ordinary press, so the row has
    // been through normal selection by now. Returning TRUE keeps GTK's own double-click handling
    // out; a double click below the last row sends no notice.
    if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
        GtkTreePath* path = nullptr;
        const bool onRow =
            gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(widget), static_cast<gint>(event->x),
                                          static_cast<gint>(event->y), &path, nullptr, nullptr, nullptr);
        if (path) gtk_tree_path_free(path);
        if (onRow && (node->style & platform::cs::notify))
            sendNotice(*b->core, *node, platform::notify::listDblClk);
        return TRUE;
    }
    // The default handler runs next with the flag up; the release takes it down.
    node->userInput = true;
    return FALSE;
}

// Lowering the flag here does not lose a pending report, because reportSelection does not look at
// it. FALSE lets GTK finish its own handling of the release.
gboolean onListInputEnd(GtkWidget*, GdkEvent*, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    if (Node* node = b->core->registry.control(b->control)) node->userInput = false;
    return FALSE;
}

// Keys move the selection as in a Windows list box: from the selected entry, and Down
// with nothing selected selects the first. GTK would start from its own cursor row.
gboolean onListKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    Node* node = b->core->registry.control(b->control);
    // Keys with Control, Alt or Shift go on to GTK without raising userInput, so allowSelection
    // can still refuse a selection they would make.
    if (!node || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK))) return FALSE;
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    const int count = gtk_tree_model_iter_n_children(gtk_tree_view_get_model(view), nullptr);
    if (count == 0) return FALSE;
    // A fixed step in rows, whatever the height of the list.
    constexpr int kPage = 8;
    const int current = selectedRow(view);
    int next = current;
    switch (event->keyval) {
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            next = current < 0 ? 0 : current + 1;
            break;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            next = current < 0 ? 0 : current - 1;
            break;
        case GDK_KEY_Page_Down:
            next = current < 0 ? 0 : current + kPage;
            break;
        case GDK_KEY_Page_Up:
            next = current < 0 ? 0 : current - kPage;
            break;
        case GDK_KEY_Home:
            next = 0;
            break;
        case GDK_KEY_End:
            next = count - 1;
            break;
        default:
            return FALSE;
    }
    // With 10 rows and row 6 selected, Page Down asks for 14 and gets 9; Up on row 0 asks for -1
    // and stays at 0. The early return for an empty list keeps the upper bound from falling below
    // the lower one.
    next = std::clamp(next, 0, count - 1);
    // Setting the cursor changes the selection before it returns, so the flag is needed just
    // around these calls: it opens the gate and lets onSelectionChanged queue its report.
    node->userInput = true;
    GtkTreePath* path = gtk_tree_path_new_from_indices(next, -1);
    gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
    gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
    node->userInput = false;
    // Stops GTK's own key handling, which would move the cursor a second time.
    return TRUE;
}

void freeBinding(gpointer data, GClosure*) {
    delete static_cast<Binding*>(data);
}

}  // namespace

// Call once for a control, after its inner widget exists and its handle is set; a second call
// would double the notices. Kinds not listed here are left without handlers.
void connectControlEvents(GtkCore& core, Node& control) {
    auto bind = [&] { return new Binding{&core, control.handle}; };
    switch (control.controlKind) {
        case ControlKind::pushButton:
            g_signal_connect_data(control.inner, "clicked", G_CALLBACK(onButtonClicked), bind(), freeBinding,
                                  GConnectFlags{});
            break;
        case ControlKind::checkBox:
            g_signal_connect_data(control.inner, "toggled", G_CALLBACK(onCheckToggled), bind(), freeBinding,
                                  GConnectFlags{});
            break;
        case ControlKind::listBox: {
            GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(control.inner));
            gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
            Binding* shared = bind();  // lives as long as the view: freed with its destroy handler
            // No destroy function is given here, since the selection only borrows the Binding.
            gtk_tree_selection_set_select_function(selection, allowSelection, shared, nullptr);
            g_signal_connect(selection, "changed", G_CALLBACK(onSelectionChanged), shared);
            g_signal_connect(control.inner, "button-press-event", G_CALLBACK(onListButtonPress), shared);
            g_signal_connect(control.inner, "button-release-event", G_CALLBACK(onListInputEnd), shared);
            g_signal_connect(control.inner, "key-press-event", G_CALLBACK(onListKeyPress), shared);
            // The handler itself does nothing; its closure is there to own the shared Binding.
            // Passing freeBinding to one of the connections above as well would delete it twice.
            g_signal_connect_data(control.inner, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {}), shared,
                                  freeBinding, GConnectFlags{});
            break;
        }
        default:
            break;
    }
}

}  // namespace gtkdesk
