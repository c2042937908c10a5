// What the X11 roles share: the GTK core's registry, queue and icons, and the X connection.
#pragma once

#include "platform/gtk/gtk_core.h"
#include "platform/gtk/x11_context.h"

namespace gtkdesk {

struct X11Core {
    explicit X11Core(GtkCore& core)
        : gtk(core), registry(core.registry), dispatcher(core.dispatcher), icons(core.icons) {}

    GtkCore& gtk;
    Registry& registry;
    Dispatcher& dispatcher;
    IconSet& icons;
    X11Context x;
    // Set when a hotkey press arrives: the next injected key waits until the user has let
    // go of the hotkey, whose passive grab would otherwise take the injected keys itself.
    bool waitForHotkeyRelease = false;
    int hotkeyKeycode = 0;
    // The layout group the press was made in, as its event's state carries it.
    unsigned hotkeyGroup = 0;
};

}  // namespace gtkdesk
