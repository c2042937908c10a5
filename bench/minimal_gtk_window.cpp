// The yardstick for the programs' start and idle memory: the least a GTK 3 program with a
// window costs (a titled window with one button), run the same way the programs are. With
// VORLIX_TIMING set it appends, as the programs do, "<wall-clock microseconds> dialog-mapped"
// when its window is mapped, and the same marks as the programs for the process start,
// GTK ready and the window made.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

void mark(const char* step) {
    const char* path = std::getenv("VORLIX_TIMING");
    if (path && *path) {
        if (FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%lld %s\n", static_cast<long long>(g_get_real_time()), step);
            std::fclose(out);
        }
    }
}

gboolean onMapped(GtkWidget*, GdkEvent*, gpointer) {
    mark("dialog-mapped");
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    mark("process-start");
    gtk_init(&argc, &argv);
    mark("toolkit-ready");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Minimal GTK window");
    gtk_container_add(GTK_CONTAINER(window), gtk_button_new_with_label("OK"));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(onMapped), nullptr);
    mark("dialog-create");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
