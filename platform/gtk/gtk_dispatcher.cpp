/*
 * Hooks a message queue into the default GLib main context as an event source. postMessage appends
 * to the deque and wakes the context; GLib then asks prepare and check whether anything is ready,
 * and dispatch hands the front entry to sendMessage, which calls the target dialog's sink. The
 * blocked counter governs both ways in: above zero, the source reports nothing ready and deliver
 * queues instead of sending, though a direct sendMessage still goes through.
 */
#include "platform/gtk/gtk_dispatcher.h"

#include <algorithm>

namespace gtkdesk {

struct Dispatcher::QueueSource {
    // Must stay the first member: GLib allocates the block and passes a GSource pointer, which the
    // callbacks cast back to QueueSource.
    GSource base;
    Dispatcher* self;
};

namespace {
GSourceFuncs gQueueFuncs = {};
}

Dispatcher::Dispatcher(Registry& registry) : m_registry(registry) {
    // Filled in here because the callbacks are private statics, which an initializer at namespace
    // scope could not name.
    gQueueFuncs.prepare = &Dispatcher::prepare;
    gQueueFuncs.check = &Dispatcher::check;
    gQueueFuncs.dispatch = &Dispatcher::dispatch;
    m_source = g_source_new(&gQueueFuncs, sizeof(QueueSource));
    reinterpret_cast<QueueSource*>(m_source)->self = this;
    // A posted message's handler may run a modal loop that must drain the queue further.
    g_source_set_can_recurse(m_source, TRUE);
    g_source_set_priority(m_source, G_PRIORITY_DEFAULT);
    g_source_attach(m_source, nullptr);
}

Dispatcher::~Dispatcher() {
    g_source_destroy(m_source);
    g_source_unref(m_source);
}

gboolean Dispatcher::prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<QueueSource*>(source)->self->ready();
}

gboolean Dispatcher::check(GSource* source) {
    return reinterpret_cast<QueueSource*>(source)->self->ready();
}

gboolean Dispatcher::dispatch(GSource* source, GSourceFunc, gpointer) {
    Dispatcher* self = reinterpret_cast<QueueSource*>(source)->self;
    if (!self->ready()) return G_SOURCE_CONTINUE;
    // Copied and popped before the handler runs, since a handler may run a nested loop or drop
    // messages and so change the deque.
    const Posted p = self->m_queue.front();
    self->m_queue.pop_front();
    self->sendMessage(p.window, p.message, p.wParam, p.lParam);
    return G_SOURCE_CONTINUE;
}

platform::LResult Dispatcher::sendMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam) {
    // A window may be gone by the time its posted message comes up; the lookup then fails and the
    // result is 0.
    Node* node = m_registry.dialog(window);
    if (!node || !node->sink) return 0;
    return node->sink->handleMessage(message, wParam, lParam);
}

bool Dispatcher::postMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                             platform::LParam lParam) {
    if (!m_registry.dialog(window)) return false;
    m_queue.push_back({window, message, wParam, lParam});
    g_main_context_wakeup(nullptr);
    return true;
}

void Dispatcher::deliver(WindowHandle window, unsigned message, platform::WParam wParam,
                         platform::LParam lParam) {
    if (blocked())
        postMessage(window, message, wParam, lParam);
    else
        sendMessage(window, message, wParam, lParam);
}

void Dispatcher::postOnce(WindowHandle window, unsigned message, platform::WParam wParam,
                          platform::LParam lParam) {
    // lParam is not compared, so a repeat differing only in lParam is discarded and the waiting
    // entry keeps its older value.
    const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&](const Posted& p) {
        return p.window == window && p.message == message && p.wParam == wParam;
    });
    if (!queued) postMessage(window, message, wParam, lParam);
}

void Dispatcher::dropMessagesFor(WindowHandle window) {
    std::erase_if(m_queue, [&](const Posted& p) { return p.window == window; });
}

void Dispatcher::dropMessage(WindowHandle window, unsigned message, platform::WParam wParam) {
    std::erase_if(m_queue, [&](const Posted& p) {
        return p.window == window && p.message == message && p.wParam == wParam;
    });
}

}  // namespace gtkdesk
