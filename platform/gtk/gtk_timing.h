// Timestamps of the backend's steps for the benchmarks: written only when VORLIX_TIMING
// names a file, one "<microseconds since the epoch> <step>" line each.
#pragma once

#include <gtk/gtk.h>

namespace gtkdesk {

void timingMark(const char* step);
// Marks `step` when the widget is next drawn (once), if timing is on.
void timingMarkNextDraw(GtkWidget* widget, const char* step);

}  // namespace gtkdesk
