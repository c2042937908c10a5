// Serving our clipboard text to other clients: data that fits one X request goes in one
// property, as xclip sends it; only larger data goes by INCR, in chunks, and every
// requestor gets the bytes whole and in order.
// gtest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
// clang-format on
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gtk/x11_clipboard.h"
#include "platform/gtk/x11_core.h"

namespace {

GdkFilterReturn toClipboard(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* clipboard = static_cast<gtkdesk::X11Clipboard*>(data);
    return clipboard->handleEvent(*static_cast<XEvent*>(xevent)) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

// Our clipboard on the test's display, owning `text` and serving it from the main loop.
struct Owner {
    gtkdesk::GtkCore core;
    gtkdesk::X11Core x11{core};
    gtkdesk::X11Clipboard clipboard;
    explicit Owner(const std::string& text, std::size_t maxPropertyBytes)
        : clipboard(x11, gtkdesk::ClipboardTimings{.maxPropertyBytes = maxPropertyBytes}) {
        gdk_window_add_filter(nullptr, &toClipboard, &clipboard);
        const platform::WindowHandle someWindow{1};
        EXPECT_TRUE(clipboard.open(someWindow));
        EXPECT_TRUE(clipboard.setText(text));
        EXPECT_TRUE(clipboard.close());
    }
    ~Owner() { gdk_window_remove_filter(nullptr, &toClipboard, &clipboard); }
};

// Runs the main loop (so the owner serves) until `done`, or false after 30 s.
template <class Done>
bool serveUntil(Done done, int otherFd = -1) {
    const gint64 giveUp = g_get_monotonic_time() + 30'000'000;
    while (!done()) {
        if (g_get_monotonic_time() > giveUp) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done()) break;
        pollfd fds[2] = {{ConnectionNumber(gdk_x11_get_default_xdisplay()), POLLIN, 0}, {otherFd, POLLIN, 0}};
        poll(fds, otherFd >= 0 ? 2 : 1, 10);
    }
    return true;
}

// A requestor of our own on a second connection: what the first answer's type was, how many
// INCR chunks with data followed, and the bytes.
struct Received {
    std::string type;
    int chunks = 0;
    std::string data;
};

std::string atomName(Display* dpy, Atom a) {
    if (a == None) return "None";
    char* n = XGetAtomName(dpy, a);
    std::string s = n ? n : "";
    if (n) XFree(n);
    return s;
}

Received requestUtf8() {
    Received got;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        ADD_FAILURE() << "no second connection to the display";
        return got;
    }
    const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, w, PropertyChangeMask);
    const Atom property = XInternAtom(dpy, "TEST_DATA", False);
    const Atom incr = XInternAtom(dpy, "INCR", False);
    XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "UTF8_STRING", False),
                      property, w, CurrentTime);
    XFlush(dpy);
    XEvent e{};
    auto next = [&](int type) {
        return serveUntil([&] { return XCheckTypedWindowEvent(dpy, w, type, &e) == True; },
                          ConnectionNumber(dpy));
    };
    auto take = [&](Atom& type) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, w, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        std::string s(data ? reinterpret_cast<char*>(data) : "", data && format == 8 ? count : 0);
        if (data) XFree(data);
        XFlush(dpy);
        return s;
    };
    if (next(SelectionNotify) && e.xselection.property == property) {
        Atom type = None;
        got.data = take(type);
        got.type = atomName(dpy, type);
        if (type == incr) {
            got.data.clear();
            // Each deletion asks for the next chunk; an empty one ends the transfer.
            while (next(PropertyNotify)) {
                if (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue) continue;
                const std::string chunk = take(type);
                if (type == None) continue;  // the announcement's own notice, already read
                if (chunk.empty()) break;
                ++got.chunks;
                got.data += chunk;
            }
        }
    }
    XDestroyWindow(dpy, w);
    XCloseDisplay(dpy);
    return got;
}

// What `xclip -o` reads of the clipboard's UTF8_STRING; nullptr when xclip is missing.
std::unique_ptr<std::string> xclipReads() {
    gchar* argv[] = {const_cast<gchar*>("xclip"),
                     const_cast<gchar*>("-o"),
                     const_cast<gchar*>("-selection"),
                     const_cast<gchar*>("clipboard"),
                     const_cast<gchar*>("-t"),
                     const_cast<gchar*>("UTF8_STRING"),
                     nullptr};
    GPid pid = 0;
    int out = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                  nullptr, nullptr, &pid, nullptr, &out, nullptr, &error)) {
        g_error_free(error);
        return nullptr;
    }
    auto got = std::make_unique<std::string>();
    bool ended = false;
    const bool inTime = serveUntil(
        [&] {
            pollfd pfd{out, POLLIN, 0};
            while (!ended && poll(&pfd, 1, 0) > 0) {
                char buf[65536];
                const ssize_t n = read(out, buf, sizeof buf);
                if (n <= 0) ended = true;
                if (n > 0) got->append(buf, static_cast<std::size_t>(n));
            }
            return ended;
        },
        out);
    close(out);
    if (!inTime) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    g_spawn_close_pid(pid);
    EXPECT_TRUE(inTime) << "xclip did not finish reading";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xclip failed";
    return got;
}

// Distinct lines with non-ASCII letters, so a lost, doubled or reordered chunk shows.
std::string textOf(std::size_t bytes) {
    std::string s;
    for (int n = 0;; ++n) {
        const std::string line = "line " + std::to_string(n) + ": naïve café über\n";
        if (s.size() + line.size() > bytes) break;
        s += line;
    }
    s.resize(bytes, '.');
    return s;
}

bool xclipMissing() {
    gchar* path = g_find_program_in_path("xclip");
    g_free(path);
    return path == nullptr;
}

TEST(X11ClipboardServe, DataThatFitsOneRequestGoesInOnePropertyLargerDataInIncrChunks) {
    if (xclipMissing()) {
        // CI installs every tool: there a missing one is a failure, not a skip.
        if (g_getenv("E2E_REQUIRE_ALL")) {
            FAIL() << "xclip is not installed";
        }
        GTEST_SKIP() << "xclip is not installed";
    }
    Display* dpy = gdk_x11_get_default_xdisplay();
    const long units = XExtendedMaxRequestSize(dpy) ? XExtendedMaxRequestSize(dpy) : XMaxRequestSize(dpy);
    ASSERT_GT(units * 4, 2 * 1024 * 1024) << "the test's X server takes no requests of over 1 MB";
    const struct {
        std::size_t bytes;
        std::size_t maxPropertyBytes;  // 0: the server's own limit
        bool incr;
    } cases[] = {
        {1024 * 1024, 0, false},          // xclip's way: 1 MB in one property
        {300 * 1024, 0, false},           // over the old fixed 256 KB threshold
        {400 * 1024, 64 * 1024, true},    // a limit it does not fit: INCR, 7 chunks
        {64 * 1024, 64 * 1024, false},    // exactly the limit still fits
        {64 * 1024 + 1, 64 * 1024, true}  // one byte more: 2 chunks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bytes " + std::to_string(c.bytes) + ", limit " + std::to_string(c.maxPropertyBytes));
        const std::string text = textOf(c.bytes);
        Owner owner(text, c.maxPropertyBytes);

        const Received own = requestUtf8();
        EXPECT_EQ(own.type, c.incr ? "INCR" : "UTF8_STRING");
        if (c.incr) {
            EXPECT_EQ(own.chunks,
                      static_cast<int>((text.size() + c.maxPropertyBytes - 1) / c.maxPropertyBytes));
        }
        EXPECT_TRUE(own.data == text)
            << "our requestor got " << own.data.size() << " of " << text.size() << " bytes, or other bytes";

        const std::unique_ptr<std::string> xclip = xclipReads();
        ASSERT_TRUE(xclip) << "xclip did not start";
        EXPECT_TRUE(*xclip == text) << "xclip got " << xclip->size() << " of " << text.size()
                                    << " bytes, or other bytes";
    }
}

}  // namespace
