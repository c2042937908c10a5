#include "platform/gtk/x11_desktop.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_end_requests.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/gtk_run_folders.h"
#include "platform/gtk/gtk_runtime.h"
#include "platform/gtk/gtk_shell.h"
#include "platform/gtk/gtk_timers.h"
#include "platform/gtk/x11_clipboard.h"
#include "platform/gtk/x11_core.h"
#include "platform/gtk/x11_hotkeys.h"
#include "platform/gtk/x11_keyboard.h"
#include "platform/gtk/x11_window_ids.h"
#include "platform/gtk/x11_windows.h"

namespace gtkdesk {

namespace {

XIOErrorHandler g_displayLostBefore = nullptr;

// The X server is gone (it ended, or the connection broke): the files of a check in hand
// go before the toolkit's own handler ends the program.
int onDisplayLost(Display* display) {
    removeCheckFiles();
    if (g_displayLostBefore) return g_displayLostBefore(display);
    std::_Exit(1);
}

}  // namespace

struct X11Desktop::Roles {
    GtkCore core;
    X11Core x11{core};
    X11Windows windows{x11};
    X11Clipboard clipboard{x11};
    X11Hotkeys hotkeys{x11};
    X11Keyboard keyboard{x11};
    GtkTimers timers{core.registry, core.dispatcher};
    GtkMessageBoxes messageBoxes{core};
    XdgShell shell;
    GtkRuntime runtime;
    EnvDebugOutput debug;
    GtkDialogHost dialogs{core};
    GtkControls controls{core};
    platform::Platform platform{windows,      clipboard, hotkeys, keyboard, timers,  core.dispatcher,
                                messageBoxes, shell,     runtime, debug,    dialogs, controls};
    EndRequests endRequests{core, runtime};
    gulong keysChanged = 0;

    explicit Roles(const DesktopOptions& options) : runtime(core, options.productName + " - Aspell") {}

    // Raw X events GDK knows nothing of: hotkey presses on the root, clipboard traffic.
    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
        auto* roles = static_cast<Roles*>(data);
        const XEvent& e = *static_cast<XEvent*>(xevent);
        if (roles->clipboard.handleEvent(e) || roles->hotkeys.handleEvent(e)) return GDK_FILTER_REMOVE;
        return GDK_FILTER_CONTINUE;
    }
    static void keysChangedHandler(GdkKeymap*, gpointer data) {
        static_cast<Roles*>(data)->hotkeys.keymapChanged();
    }
};

void X11Desktop::reportMissingExtensions(const char* programName) {
    Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        std::fprintf(stderr,
                     "%s: the X server has no XTEST extension; keys cannot be sent to other programs.\n",
                     programName);
}

X11Desktop::X11Desktop(const DesktopOptions& options) : m_roles(std::make_unique<Roles>(options)) {
    Roles& r = *m_roles;
    g_set_application_name(options.productName.c_str());
    for (const auto& icon : options.icons) r.core.icons.add(icon.iconId, icon.png, icon.size);
    r.core.presentTime = &x11PresentTime;
    r.core.windowDestroyed.push_back([&r](WindowHandle w) {
        r.timers.killTimersOf(w);
        r.hotkeys.windowDestroyed(w);
        r.clipboard.windowDestroyed(w);
    });
    gdk_window_add_filter(nullptr, &Roles::filter, &r);
    if (!g_displayLostBefore) g_displayLostBefore = XSetIOErrorHandler(&onDisplayLost);
    r.keysChanged = g_signal_connect(gdk_keymap_get_for_display(gdk_display_get_default()), "keys-changed",
                                     G_CALLBACK(&Roles::keysChangedHandler), &r);
}

X11Desktop::~X11Desktop() {
    Roles& r = *m_roles;
    // What the program leaves on the clipboard outlives it where a clipboard manager runs.
    r.clipboard.handOver();
    g_signal_handler_disconnect(gdk_keymap_get_for_display(gdk_display_get_default()), r.keysChanged);
    r.dialogs.destroyAll();
    gdk_window_remove_filter(nullptr, &Roles::filter, &r);
}

platform::Platform& X11Desktop::platform() {
    return m_roles->platform;
}

}  // namespace gtkdesk
