// A request to end the program (the session ends, a test cleans up, Control+C in its
// terminal) becomes a close request to each of its windows, newest first, as their frames'
// close buttons make: the program then ends as when the user closes it, with its settings
// written and everything released, not in the middle of its work.
#pragma once

#include <glib.h>

#include <vector>

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

class EndRequests {
public:
    explicit EndRequests(GtkCore& core);  // SIGTERM, SIGINT and SIGHUP from now on
    ~EndRequests();
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

private:
    static gboolean requested(gpointer self);

    GtkCore& m_core;
    std::vector<guint> m_sources;
};

}  // namespace gtkdesk
