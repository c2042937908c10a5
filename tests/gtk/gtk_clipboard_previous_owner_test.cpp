// Taking the clipboard for the paste from a client that does not ask for the new owner's
// targets (xclip here): the paste waits for such a client, bounded, since one that pastes its
// own copy until it has seen the change would paste the old text. It need not wait when it
// serves just what it read from that client (a text without misspellings): the client's own
// copy is then the same text.
// gtest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
// clang-format on
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/gtk/x11_clipboard.h"
#include "platform/gtk/x11_core.h"

namespace {

bool xclipMissing() {
    gchar* path = g_find_program_in_path("xclip");
    g_free(path);
    return path == nullptr;
}

// xclip owning the clipboard with `text` until it loses it; its process id, 0 when it did not
// take the clipboard.
GPid xclipOwning(const std::string& text) {
    gchar* argv[] = {const_cast<gchar*>("xclip"), const_cast<gchar*>("-quiet"),
                     const_cast<gchar*>("-selection"), const_cast<gchar*>("clipboard"), nullptr};
    GPid pid = 0;
    int in = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(
            nullptr, argv, nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                     G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
            nullptr, nullptr, &pid, &in, nullptr, nullptr, &error)) {
        g_error_free(error);
        return 0;
    }
    EXPECT_EQ(write(in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(in);
    Display* dpy = gdk_x11_get_default_xdisplay();
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    for (int i = 0; i < 3000; ++i) {
        const Window owner = XGetSelectionOwner(dpy, clipboard);
        if (owner != None) return pid;
        g_usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    g_spawn_close_pid(pid);
    return 0;
}

// Hands the clipboard the events that have come, as the program's main loop would before a
// check (the clipboard's new owner among them).
void handlePending(gtkdesk::X11Clipboard& clipboard) {
    Display* dpy = gdk_x11_get_default_xdisplay();
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent e{};
        XNextEvent(dpy, &e);
        clipboard.handleEvent(e);
    }
}

void ended(GPid pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    g_spawn_close_pid(pid);
}

TEST(X11ClipboardPreviousOwner, ThePasteWaitsForASilentOwnerUnlessItServesWhatItReadFromIt) {
    if (xclipMissing()) {
        // CI installs every tool: there a missing one is a failure, not a skip.
        if (g_getenv("E2E_REQUIRE_ALL")) {
            FAIL() << "xclip is not installed";
        }
        GTEST_SKIP() << "xclip is not installed";
    }
    const struct {
        const char* name;
        std::string pasted;
        unsigned waitMs;
        bool waits;
    } cases[] = {
        {"the text read", "A text without misspellings.\n", 20'000, false},
        {"a corrected text", "A text with corrections.\n", 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gtkdesk::GtkCore core;
        gtkdesk::X11Core x11{core};
        gtkdesk::X11Clipboard clipboard(x11, gtkdesk::ClipboardTimings{.previousOwnerMs = c.waitMs});
        // Cleared first: the previous case's text is still ours.
        const platform::WindowHandle someWindow{1};
        ASSERT_TRUE(clipboard.open(someWindow));
        clipboard.empty();
        clipboard.close();
        const GPid owner = xclipOwning("A text without misspellings.\n");
        ASSERT_NE(owner, 0) << "xclip did not take the clipboard";
        handlePending(clipboard);
        ASSERT_TRUE(clipboard.open(someWindow));
        const platform::ClipboardText read = clipboard.getText();
        clipboard.close();
        ASSERT_TRUE(read.isText());
        EXPECT_EQ(read.bytes, "A text without misspellings.\n");

        ASSERT_TRUE(clipboard.open(someWindow));
        ASSERT_TRUE(clipboard.setText(c.pasted));
        const gint64 before = g_get_monotonic_time();
        ASSERT_TRUE(clipboard.close());
        const gint64 tookMs = (g_get_monotonic_time() - before) / 1000;
        if (c.waits)
            EXPECT_GE(tookMs, c.waitMs) << "the paste did not wait for the client that had the clipboard";
        else
            EXPECT_LT(tookMs, c.waitMs / 2) << "the paste waited for the client it read its own text from";
        ASSERT_TRUE(clipboard.open(someWindow));
        EXPECT_EQ(clipboard.getText().bytes, c.pasted);
        clipboard.close();
        ended(owner);
        // Its notices go to it, not to GDK, which knows nothing of its window.
        handlePending(clipboard);
    }
}

}  // namespace
