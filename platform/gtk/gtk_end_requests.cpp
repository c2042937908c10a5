/*
 * g_unix_signal_add runs the callback from the main loop rather than in signal context, so it may
 * allocate, walk the registry and post messages.
 */
#include "platform/gtk/gtk_end_requests.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdlib>

#include "platform/gtk/gtk_run_folders.h"

namespace gtkdesk {

EndRequests::EndRequests(GtkCore& core, GtkRuntime& runtime) : m_core(core), m_runtime(runtime) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        m_sources.push_back(g_unix_signal_add(signal, &EndRequests::requested, this));
}

EndRequests::~EndRequests() {
    for (const guint source : m_sources) g_source_remove(source);
}

gboolean EndRequests::requested(gpointer data) {
    auto* self = static_cast<EndRequests*>(data);
    if (self->m_runtime.endConsoleRun()) {
        removeCheckFiles();
        // _Exit runs no destructors or atexit handlers, so the folders have to be removed before
        // it.
        std::_Exit(0);
    }
    // Listed by rising handle, so the reverse walk meets the newest dialog first.
    const std::vector<Node*> open = self->m_core.registry.dialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!(*it)->destroying)
            self->m_core.dispatcher.postMessage((*it)->handle, platform::msg::sysCommand, platform::sc::close,
                                                0);
    return G_SOURCE_CONTINUE;
}

}  // namespace gtkdesk
