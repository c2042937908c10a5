// Messages to the program's windows: sent at once, or posted to a queue that the GTK
// main loop drains in order, one message per dispatch (so nested loops keep draining it).
#pragma once

#include <glib.h>

#include <deque>

#include "platform/gtk/gtk_registry.h"
#include "platform/messaging.h"

namespace gtkdesk {

class Dispatcher final : public platform::Messaging {
public:
    explicit Dispatcher(Registry& registry);
    ~Dispatcher() override;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    platform::LResult sendMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) override;
    bool postMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                     platform::LParam lParam) override;

    // What the desktop reports (a click, a clipboard change, a close request) reaches the
    // window at once; while the thread is blocked it waits in the queue instead, as input
    // waits for a busy thread on Windows.
    void deliver(WindowHandle window, unsigned message, platform::WParam wParam, platform::LParam lParam);
    // Posts unless the same message already waits (WM_TIMER is never queued twice).
    void postOnce(WindowHandle window, unsigned message, platform::WParam wParam, platform::LParam lParam);
    void dropMessagesFor(WindowHandle window);
    // Drops the queued copies of one message (matched by window, message and wParam).
    void dropMessage(WindowHandle window, unsigned message, platform::WParam wParam);

    // The thread is blocked in a wait of its own (a console command): the GTK loop still
    // runs for painting and clipboard serving, but nothing reaches the program's handlers.
    class BlockedScope {
    public:
        explicit BlockedScope(Dispatcher& d) : m_d(d) { ++m_d.m_blocked; }
        ~BlockedScope() { --m_d.m_blocked; }
        BlockedScope(const BlockedScope&) = delete;
        BlockedScope& operator=(const BlockedScope&) = delete;

    private:
        Dispatcher& m_d;
    };
    bool blocked() const { return m_blocked > 0; }

private:
    struct Posted {
        WindowHandle window;
        unsigned message;
        platform::WParam wParam;
        platform::LParam lParam;
    };
    struct QueueSource;
    static gboolean prepare(GSource* source, gint* timeout);
    static gboolean check(GSource* source);
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer);
    bool ready() const { return m_blocked == 0 && !m_queue.empty(); }

    Registry& m_registry;
    std::deque<Posted> m_queue;
    GSource* m_source = nullptr;
    int m_blocked = 0;
};

}  // namespace gtkdesk
