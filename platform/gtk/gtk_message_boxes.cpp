/*
 * Shows a modal box and waits in a nested main loop until one of two signal handlers records an
 * answer. The handlers write through a pointer to a local of messageBox, so the box must be gone
 * before that function returns.
 */
#include "platform/gtk/gtk_message_boxes.h"

namespace gtkdesk {

namespace {

struct Answer {
    // 0 means no choice yet and keeps the loop waiting, so both answer constants must differ from
    // it.
    int value = 0;
};

void onResponse(GtkDialog*, gint response, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    // Every response except OK counts as Cancel.
    answer->value = response == GTK_RESPONSE_OK ? platform::kAnswerOk : platform::kAnswerCancel;
}

// Closed without a choice (Esc, the close button): Cancel. Returning TRUE keeps GTK from
// destroying the box under the loop that still holds it.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Answer*>(data)->value = platform::kAnswerCancel;
    return TRUE;
}

// The texts break their own lines; GTK would wrap them again at 50 characters.
void keepLineBreaks(GtkWidget* box) {
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* l = children; l; l = l->next)
        if (GTK_IS_LABEL(l->data)) gtk_label_set_max_width_chars(GTK_LABEL(l->data), 100);
    // Frees the list alone; the labels still belong to the box.
    g_list_free(children);
}

}  // namespace

int GtkMessageBoxes::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                platform::MessageBoxType type) {
    // An owner that is not one of the program's dialogs gives null: the box then has no parent and
    // is centred on the screen.
    Node* parent = m_core.registry.dialog(owner);
    GtkWindow* parentWindow = parent ? GTK_WINDOW(parent->window) : nullptr;
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    GtkWidget* box = gtk_message_dialog_new(parentWindow, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gtk_dialog_add_button(GTK_DIALOG(box), "OK", GTK_RESPONSE_OK);
    if (type == platform::MessageBoxType::okCancel)
        gtk_dialog_add_button(GTK_DIALOG(box), "Cancel", GTK_RESPONSE_CANCEL);
    // Has to follow the adding of the buttons, since GTK looks for the response among those
    // already there.
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    gtk_window_set_position(GTK_WINDOW(box),
                            parentWindow ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    keepLineBreaks(box);
    Answer answer;
    g_signal_connect(box, "response", G_CALLBACK(onResponse), &answer);
    g_signal_connect(box, "delete-event", G_CALLBACK(onDelete), &answer);
    gtk_widget_show_all(box);
    gtk_window_present_with_time(GTK_WINDOW(box), m_core.presentTimeFor(box));
    m_core.shown(box);
    while (answer.value == 0) g_main_context_iteration(nullptr, TRUE);
    gtk_widget_destroy(box);
    return answer.value;
}

}  // namespace gtkdesk
