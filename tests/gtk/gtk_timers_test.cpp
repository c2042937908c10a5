// Window timers on GLib: a restart begins a new period, also when a firing of the old one
// waits in the queue because the thread was busy (a console command blocks it).
#include "platform/gtk/gtk_timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/messaging.h"

namespace {

struct Recorder : platform::DialogSink {
    std::vector<unsigned> timers;
    void attachWindow(platform::WindowHandle) override {}
    platform::LResult handleMessage(unsigned message, platform::WParam wParam, platform::LParam) override {
        if (message == platform::msg::timer) timers.push_back(static_cast<unsigned>(wParam));
        return 0;
    }
};

void runUntil(gint64 until) {
    while (g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
}

void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

TEST(GtkTimers, RestartDropsAFiringStillQueuedAndTheNewPeriodRuns) {
    gtkdesk::Registry registry;
    gtkdesk::Dispatcher dispatcher(registry);
    gtkdesk::GtkTimers timers(registry, dispatcher);
    gtkdesk::Node& window = registry.add(gtkdesk::Node::Kind::dialog);
    Recorder sink;
    window.sink = &sink;

    ASSERT_TRUE(timers.setTimer(window.handle, 1000, 20));
    {
        gtkdesk::Dispatcher::BlockedScope busy(dispatcher);
        // Several periods pass while the thread is busy: one firing waits in the queue.
        runUntil(g_get_monotonic_time() + 100'000);
        ASSERT_TRUE(timers.setTimer(window.handle, 1000, 60'000));
    }
    drain();
    EXPECT_TRUE(sink.timers.empty()) << "the old period's firing reached the window after the restart";

    // The new period fires as set.
    ASSERT_TRUE(timers.setTimer(window.handle, 1000, 20));
    const gint64 giveUp = g_get_monotonic_time() + 10'000'000;
    while (sink.timers.empty() && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(sink.timers, std::vector<unsigned>{1000});
    timers.killTimer(window.handle, 1000);
}

}  // namespace
