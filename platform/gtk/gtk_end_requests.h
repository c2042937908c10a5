// A request to end the program (the session ends, a test cleans up, Control+C in its
// terminal) becomes a close request to each of its windows, newest first, as their frames'
// close buttons make: the program then ends as when the user closes it, with its settings
// written and everything released, not in the middle of its work. Amid a check in a
// terminal the windows take no messages until it closes: then the terminal and Aspell are
// ended, the text is removed from the disk, and the program ends at once.
#pragma once

#include <glib.h>

#include <vector>

#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_runtime.h"

namespace gtkdesk {

class EndRequests {
public:
    EndRequests(GtkCore& core, GtkRuntime& runtime);  // SIGTERM, SIGINT and SIGHUP from now on
    ~EndRequests();
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

private:
    static gboolean requested(gpointer self);

    GtkCore& m_core;
    GtkRuntime& m_runtime;
    std::vector<guint> m_sources;
};

}  // namespace gtkdesk
