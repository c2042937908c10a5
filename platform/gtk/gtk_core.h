// What every role of the GTK toolkit shares, whichever window system is under it: the
// handle registry, the message queue and the program's icons.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gtk/gtk_dispatcher.h"
#include "platform/gtk/gtk_registry.h"

namespace gtkdesk {

// PNG images by icon resource id (IDI_LARGE, IDI_SMALL).
class IconSet {
public:
    ~IconSet();
    void add(int iconId, const unsigned char* png, std::size_t size);
    // A new reference to the icon, nullptr when there is none.
    GdkPixbuf* get(int iconId) const;

private:
    std::map<int, GdkPixbuf*> m_icons;
};

struct GtkCore {
    Registry registry;
    Dispatcher dispatcher{registry};
    IconSet icons;
    // The time to present a window with: the window system's own when it wants a fresh one
    // (X11 window managers refuse activation by a stale time).
    std::function<guint32(GtkWidget*)> presentTime;
    guint32 presentTimeFor(GtkWidget* window) const {
        return presentTime ? presentTime(window) : GDK_CURRENT_TIME;
    }
    // The window-system id of one of the program's windows that was asked to the front and
    // is not there yet: brought there when the thread is back in its loop, dropped when
    // another window is asked for or one of the program's windows is shown (which takes
    // the focus itself). 0 when none.
    unsigned long deferredActivation = 0;
    // Set by a window system whose compositor may leave a new window without the focus
    // (Wayland): brings a dialog or message box of the program's to the front once shown.
    std::function<void(GtkWidget*)> ownWindowShown;
    // A dialog or message box of the program's is shown: it takes the focus itself, or is
    // brought to the front by ownWindowShown, and supersedes a deferred activation.
    void shown(GtkWidget* window) {
        deferredActivation = 0;
        if (ownWindowShown) ownWindowShown(window);
    }
    // Set by a window system that keeps its own deferred activation (Wayland).
    std::function<void()> deferredActivationDropped;
    // Another client's window comes to the front next (the free edition's terminal): a
    // deferred activation would take its keyboard.
    void dropDeferredActivation() {
        deferredActivation = 0;
        if (deferredActivationDropped) deferredActivationDropped();
    }
    // Called when one of the program's windows is destroyed, after its msg::destroy.
    std::vector<std::function<void(WindowHandle)>> windowDestroyed;
};

}  // namespace gtkdesk
