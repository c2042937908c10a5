// The yardstick for the programs' idle memory: the least a GTK 3 program with a window
// costs (a titled window with one button), run the same way the programs are.
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Minimal GTK window");
    gtk_container_add(GTK_CONTAINER(window), gtk_button_new_with_label("OK"));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
