#include "platform/gtk/gtk_timers.h"

#include <algorithm>

namespace gtkdesk {

GtkTimers::~GtkTimers() {
    for (auto& [key, timer] : m_timers) g_source_remove(timer->source);
}

bool GtkTimers::setTimer(WindowHandle window, unsigned id, unsigned ms) {
    if (!m_registry.dialog(window)) return false;
    killTimer(window, id);  // setting an active identifier again restarts it
    // A new period begins: a firing of the old one still queued is dropped.
    m_dispatcher.dropMessage(window, platform::msg::timer, id);
    auto timer = std::make_unique<Timer>(Timer{this, window, id, 0});
    timer->source = g_timeout_add(std::max(1u, ms), &GtkTimers::fire, timer.get());
    m_timers[{window.value, id}] = std::move(timer);
    return true;
}

bool GtkTimers::killTimer(WindowHandle window, unsigned id) {
    auto it = m_timers.find({window.value, id});
    if (it == m_timers.end()) return false;
    g_source_remove(it->second->source);
    m_timers.erase(it);
    return true;
}

std::uint64_t GtkTimers::tickCount() {
    return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000);
}

void GtkTimers::killTimersOf(WindowHandle window) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == window.value) {
            g_source_remove(it->second->source);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

gboolean GtkTimers::fire(gpointer data) {
    auto* timer = static_cast<Timer*>(data);
    GtkTimers* self = timer->self;
    const WindowHandle window = timer->window;
    const unsigned id = timer->id;
    // Posted, not sent: the handler may kill this very timer, and a busy thread gets
    // one WM_TIMER however many periods pass.
    self->m_dispatcher.postOnce(window, platform::msg::timer, id, 0);
    return G_SOURCE_CONTINUE;
}

}  // namespace gtkdesk
