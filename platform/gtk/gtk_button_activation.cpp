#include "platform/gtk/gtk_button_activation.h"

#include <gtk/gtk.h>

namespace gtkdesk {

namespace {

void (*gtkActivate)(GtkButton*) = nullptr;

void activateNow(GtkButton* button) {
    if (gtk_widget_is_sensitive(GTK_WIDGET(button))) gtk_button_clicked(button);
}

}  // namespace

void activateButtonsAtOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each class keeps its own copy of the handler, copied from its parent when the class was
    // first used: replace it in every button class GTK has that has not replaced it itself.
    const GType types[] = {GTK_TYPE_BUTTON,       GTK_TYPE_TOGGLE_BUTTON, GTK_TYPE_CHECK_BUTTON,
                           GTK_TYPE_RADIO_BUTTON, GTK_TYPE_LINK_BUTTON,   GTK_TYPE_LOCK_BUTTON,
                           GTK_TYPE_SCALE_BUTTON, GTK_TYPE_COLOR_BUTTON,  GTK_TYPE_FONT_BUTTON,
                           GTK_TYPE_MENU_BUTTON};
    gtkActivate = static_cast<GtkButtonClass*>(g_type_class_ref(GTK_TYPE_BUTTON))->activate;
    for (const GType type : types) {
        auto* cls = static_cast<GtkButtonClass*>(g_type_class_ref(type));
        if (cls->activate == gtkActivate) cls->activate = activateNow;
        g_type_class_unref(cls);
    }
}

}  // namespace gtkdesk
