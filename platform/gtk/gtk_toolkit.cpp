#include "platform/gtk/gtk_toolkit.h"

#include <dlfcn.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_theme_assets.h"
#include "platform/gtk/gtk_timing.h"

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

bool startToolkit(int& argc, char**& argv, const char* programName, GdkBackend backend) {
    timingMark("process-start");
    g_set_prgname(programName);
    // The roles under the toolkit talk to one window system: GTK's windows must be on it.
    gdk_set_allowed_backends(backend == GdkBackend::wayland ? "wayland" : "x11");
    // The program draws nothing with OpenGL, but GDK would still probe GLX for its visuals
    // and so load the whole GL driver (with software rendering, LLVM): tens of megabytes
    // resident. Not passed on to the programs it starts.
    const bool glChosen = g_getenv("GDK_GL") != nullptr;
    if (!glChosen) g_setenv("GDK_GL", "disable", TRUE);
    const bool ready = gtk_init_check(&argc, &argv);
    if (!glChosen) g_unsetenv("GDK_GL");
    if (!ready) return false;
    // A field that selects its text on focus takes the PRIMARY selection, and GTK editors
    // drop their own selection when they lose it: the paste would land beside the text.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    drawMarksWithoutSvg();
    timingMark("toolkit-ready");
    return true;
}

}  // namespace gtkdesk
