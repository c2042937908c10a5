#include "platform/gtk/gtk_desktop.h"

#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/gtk_runtime.h"
#include "platform/gtk/gtk_shell.h"
#include "platform/gtk/gtk_theme_assets.h"
#include "platform/gtk/gtk_timers.h"
#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/x11_clipboard.h"
#include "platform/gtk/x11_hotkeys.h"
#include "platform/gtk/x11_keyboard.h"
#include "platform/gtk/x11_windows.h"

// The program's own fields never take the PRIMARY selection from other programs: a GTK
// editor that loses PRIMARY drops its selection, so selecting text in the check dialog's
// word field made the paste land beside the checked text instead of over it. GtkEntry has
// no switch for this and libgtk binds its own calls directly, so the claim is kept local
// where it leaves libgtk: this definition in the executable takes the place of GDK's.
// GTK then believes it owns PRIMARY, and no other client is told (nor is it cleared later).
extern "C" gboolean gdk_selection_owner_set_for_display(GdkDisplay* display, GdkWindow* owner,
                                                        GdkAtom selection, guint32 time, gboolean sendEvent) {
    if (selection == GDK_SELECTION_PRIMARY) return TRUE;
    using Real = gboolean (*)(GdkDisplay*, GdkWindow*, GdkAtom, guint32, gboolean);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gdk_selection_owner_set_for_display"));
    return real ? real(display, owner, selection, time, sendEvent) : FALSE;
}

namespace gtkdesk {

struct GtkDesktop::Roles {
    GtkCore core;
    X11Windows windows{core};
    X11Clipboard clipboard;
    X11Hotkeys hotkeys{core};
    X11Keyboard keyboard{core};
    GtkTimers timers{core.registry, core.dispatcher};
    GtkMessageBoxes messageBoxes{core};
    XdgShell shell;
    GtkRuntime runtime;
    EnvDebugOutput debug;
    GtkDialogHost dialogs{core};
    GtkControls controls{core};
    platform::Platform platform{windows,      clipboard, hotkeys, keyboard, timers,  core.dispatcher,
                                messageBoxes, shell,     runtime, debug,    dialogs, controls};
    gulong keysChanged = 0;

    explicit Roles(const DesktopOptions& options)
        : clipboard(core), runtime(core, options.productName + " - Aspell") {}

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
    // A request to end the program (the session ends, a test cleans up, Control+C in its
    // terminal) is a close request to each of its windows, newest first, as their frames'
    // close buttons make: the program then ends as when the user closes it, with its settings
    // written and everything released, not in the middle of its work.
    static gboolean endRequested(gpointer data) {
        auto* roles = static_cast<Roles*>(data);
        const std::vector<Node*> open = roles->core.registry.dialogs();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (!(*it)->destroying)
                roles->core.dispatcher.postMessage((*it)->handle, platform::msg::sysCommand,
                                                   platform::sc::close, 0);
        return G_SOURCE_CONTINUE;
    }
    std::vector<guint> endSources;
};

bool GtkDesktop::initialize(int& argc, char**& argv, const char* programName) {
    timingMark("process-start");
    g_set_prgname(programName);
    // Global hotkeys, synthesized keys and the clipboard's change notices need X11; under
    // Wayland the program runs on XWayland.
    gdk_set_allowed_backends("x11");
    // The program draws nothing with OpenGL, but GDK would still probe GLX for its visuals
    // and so load the whole GL driver (with software rendering, LLVM): tens of megabytes
    // resident. Not passed on to the programs it starts.
    const bool glChosen = g_getenv("GDK_GL") != nullptr;
    if (!glChosen) g_setenv("GDK_GL", "disable", TRUE);
    const bool ready = gtk_init_check(&argc, &argv);
    if (!glChosen) g_unsetenv("GDK_GL");
    if (!ready) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open the X display%s%s%s. It needs an X11 session (or XWayland).\n",
                     programName, display ? " \"" : " (DISPLAY is not set)", display ? display : "",
                     display ? "\"" : "");
        return false;
    }
    // A field that selects its text on focus takes the PRIMARY selection, and GTK editors
    // drop their own selection when they lose it: the paste would land beside the text.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    drawMarksWithoutSvg();
    timingMark("toolkit-ready");
    Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        std::fprintf(stderr,
                     "%s: the X server has no XTEST extension; keys cannot be sent to other programs.\n",
                     programName);
    return true;
}

GtkDesktop::GtkDesktop(const DesktopOptions& options) : m_roles(std::make_unique<Roles>(options)) {
    Roles& r = *m_roles;
    g_set_application_name(options.productName.c_str());
    for (const auto& icon : options.icons) r.core.icons.add(icon.iconId, icon.png, icon.size);
    r.core.windowDestroyed.push_back([&r](WindowHandle w) {
        r.timers.killTimersOf(w);
        r.hotkeys.windowDestroyed(w);
        r.clipboard.windowDestroyed(w);
    });
    gdk_window_add_filter(nullptr, &Roles::filter, &r);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        r.endSources.push_back(g_unix_signal_add(signal, &Roles::endRequested, &r));
    r.keysChanged = g_signal_connect(gdk_keymap_get_for_display(gdk_display_get_default()), "keys-changed",
                                     G_CALLBACK(&Roles::keysChangedHandler), &r);
}

GtkDesktop::~GtkDesktop() {
    Roles& r = *m_roles;
    for (const guint source : r.endSources) g_source_remove(source);
    // What the program leaves on the clipboard outlives it where a clipboard manager runs.
    r.clipboard.handOver();
    g_signal_handler_disconnect(gdk_keymap_get_for_display(gdk_display_get_default()), r.keysChanged);
    r.dialogs.destroyAll();
    gdk_window_remove_filter(nullptr, &Roles::filter, &r);
}

platform::Platform& GtkDesktop::platform() {
    return m_roles->platform;
}

}  // namespace gtkdesk
