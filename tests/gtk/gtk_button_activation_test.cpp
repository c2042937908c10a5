// A button pressed from the keyboard reports its click at once, before the main loop runs
// again: the dialog's command must not wait for the pressed look to end.
#include "platform/gtk/gtk_button_activation.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

namespace {

struct Clicks {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    int count = 0;
    Clicks() {
        gtkdesk::activateButtonsAtOnce();
        gtk_container_add(GTK_CONTAINER(window), box);
    }
    ~Clicks() { gtk_widget_destroy(window); }
    GtkWidget* add(GtkWidget* button) {
        gtk_container_add(GTK_CONTAINER(box), button);
        g_signal_connect(button, "clicked",
                         G_CALLBACK(+[](GtkWidget*, gpointer data) { ++*static_cast<int*>(data); }), &count);
        gtk_widget_show_all(window);
        return button;
    }
};

TEST(GtkButtonActivation, KeyboardActivationClicksAtOnce) {
    // The mnemonic (Alt+S), Space on the focused button (the window's binding), and
    // activation as such.
    const std::function<void(GtkWidget*)> presses[] = {
        [](GtkWidget* b) { gtk_widget_mnemonic_activate(b, FALSE); },
        [](GtkWidget* b) {
            gtk_widget_grab_focus(b);
            gtk_bindings_activate(G_OBJECT(gtk_widget_get_toplevel(b)), GDK_KEY_space,
                                  static_cast<GdkModifierType>(0));
        },
        [](GtkWidget* b) { gtk_widget_activate(b); },
    };
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        Clicks clicks;
        GtkWidget* button = clicks.add(gtk_button_new_with_mnemonic("_Skip"));
        presses[i](button);
        EXPECT_EQ(clicks.count, 1) << "press " << i;
        // Nothing more arrives later either.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        EXPECT_EQ(clicks.count, 1) << "press " << i;
    }
}

TEST(GtkButtonActivation, ACheckBoxTogglesAtOnceAndAnInsensitiveButtonNotAtAll) {
    Clicks clicks;
    GtkWidget* box = clicks.add(gtk_check_button_new_with_mnemonic("Single _Click"));
    gtk_widget_mnemonic_activate(box, FALSE);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)));
    EXPECT_EQ(clicks.count, 1);
    gtk_widget_set_sensitive(box, FALSE);
    gtk_widget_activate(box);
    EXPECT_EQ(clicks.count, 1);
}

}  // namespace
