/*
 * Appends step marks to a file opened at first use, either at once or from a one-time handler run
 * after a widget's draw.
 */
#include "platform/gtk/gtk_timing.h"

#include <cstdio>
#include <cstdlib>

namespace gtkdesk {

namespace {

FILE* timingFile() {
    // Opened once per process; a null result is kept too, which turns timing off for good.
    static FILE* out = [] {
        const char* path = std::getenv("VORLIX_TIMING");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return out;
}

gboolean onDrawn(GtkWidget* widget, cairo_t*, gpointer step) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&onDrawn), step);
    timingMark(static_cast<const char*>(step));
    return FALSE;
}

}  // namespace

void timingMarkNextDraw(GtkWidget* widget, const char* step) {
    if (!timingFile()) return;
    // The pointer is kept, not the characters, so the string must live until the draw.
    auto* data = const_cast<char*>(step);
    // Asking again with the same pointer before the draw still gives one mark.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&onDrawn), data);
    g_signal_connect_after(widget, "draw", G_CALLBACK(onDrawn), data);
}

void timingMark(const char* step) {
    FILE* out = timingFile();
    if (!out) return;
    // Wall-clock time, so that a script's own timestamps line up with these.
    std::fprintf(out, "%lld %s\n", static_cast<long long>(g_get_real_time()), step);
    std::fflush(out);
}

}  // namespace gtkdesk
