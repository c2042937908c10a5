// Window timers on GLib timeouts: WM_TIMER reaches the window at every period.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/gtk/gtk_dispatcher.h"
#include "platform/timers.h"

namespace gtkdesk {

class GtkTimers final : public platform::Timers {
public:
    GtkTimers(Registry& registry, Dispatcher& dispatcher) : m_registry(registry), m_dispatcher(dispatcher) {}
    ~GtkTimers() override;
    GtkTimers(const GtkTimers&) = delete;
    GtkTimers& operator=(const GtkTimers&) = delete;

    // A period of 0 is raised to 1 ms; false when the registry has no dialog for the window.
    bool setTimer(WindowHandle window, unsigned id, unsigned ms) override;
    bool killTimer(WindowHandle window, unsigned id) override;
    std::uint64_t tickCount() override;

    void killTimersOf(WindowHandle window);

private:
    // The data GLib hands to fire: allocated on its own so its address holds, and its source must
    // be removed before it is freed.
    struct Timer {
        GtkTimers* self;
        WindowHandle window;
        unsigned id;
        guint source;
    };
    static gboolean fire(gpointer data);

    Registry& m_registry;
    Dispatcher& m_dispatcher;
    // Keyed by window and identifier, so two windows may both use identifier 1.
    std::map<std::pair<std::uint64_t, unsigned>, std::unique_ptr<Timer>> m_timers;
};

}  // namespace gtkdesk
