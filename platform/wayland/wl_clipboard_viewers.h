// The program's windows that watch a Wayland clipboard: each is told of a change with
// WM_DRAWCLIPBOARD (there is no chain to pass it along, as on Windows).
#pragma once

#include <vector>

#include "platform/gtk/gtk_core.h"

namespace wldesk {

class WlClipboardViewers {
public:
    explicit WlClipboardViewers(gtkdesk::GtkCore& core) : m_core(core) {}

    // SetClipboardViewer: the viewer hears of the clipboard as it is at once; no next viewer.
    platform::WindowHandle add(platform::WindowHandle viewer);
    // ChangeClipboardChain, and a viewer's window destroyed; whether it was one.
    bool remove(platform::WindowHandle viewer);
    // Tells every viewer that the clipboard changed.
    void notify();

private:
    gtkdesk::GtkCore& m_core;
    std::vector<platform::WindowHandle> m_viewers;
};

}  // namespace wldesk
