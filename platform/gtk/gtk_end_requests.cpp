#include "platform/gtk/gtk_end_requests.h"

#include <glib-unix.h>

#include <csignal>

namespace gtkdesk {

EndRequests::EndRequests(GtkCore& core) : m_core(core) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        m_sources.push_back(g_unix_signal_add(signal, &EndRequests::requested, this));
}

EndRequests::~EndRequests() {
    for (const guint source : m_sources) g_source_remove(source);
}

gboolean EndRequests::requested(gpointer data) {
    auto* self = static_cast<EndRequests*>(data);
    const std::vector<Node*> open = self->m_core.registry.dialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!(*it)->destroying)
            self->m_core.dispatcher.postMessage((*it)->handle, platform::msg::sysCommand, platform::sc::close,
                                                0);
    return G_SOURCE_CONTINUE;
}

}  // namespace gtkdesk
