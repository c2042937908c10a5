// What every role of the GTK desktop shares: the X connection, the handle registry, the
// message queue and the program's icons.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gtk/gtk_dispatcher.h"
#include "platform/gtk/gtk_registry.h"
#include "platform/gtk/x11_context.h"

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
    X11Context x;
    Registry registry;
    Dispatcher dispatcher{registry};
    IconSet icons;
    // Set when a hotkey press arrives: the next injected key waits until the user has let
    // go of the hotkey, whose passive grab would otherwise take the injected keys itself.
    bool waitForHotkeyRelease = false;
    int hotkeyKeycode = 0;
    // Called when one of the program's windows is destroyed, after its msg::destroy.
    std::vector<std::function<void(WindowHandle)>> windowDestroyed;
};

}  // namespace gtkdesk
