// Top-level windows on Wayland: the program's own through GTK, other clients' through the
// compositor's toplevel list (wlr foreign-toplevel, plasma window management: titles, the
// active one, activation). Where the compositor offers none, only the program's own
// windows are known.
#pragma once

#include "platform/gtk/gtk_core.h"
#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_provider_roles.h"
#include "platform/wayland/wl_xwayland_focus.h"
#include "platform/window_system.h"

namespace wldesk {

using gtkdesk::Node;
using gtkdesk::WindowHandle;

struct WlWindowTimings {
    unsigned activateWaitMs = 500;  // how long setForegroundWindow waits for the change
    // Without a window list: how long the compositor is given to pass the focus on once the
    // program's windows have gone.
    unsigned otherFrontSettleMs = 150;
};

class WlWindows final : public platform::WindowSystem {
public:
    // `toplevels` is nullptr where the compositor offers no list.
    WlWindows(gtkdesk::GtkCore& core, WlConnection& connection, WlToplevelList* toplevels,
              WlWindowTimings timings = {});
    ~WlWindows() override;
    WlWindows(const WlWindows&) = delete;
    WlWindows& operator=(const WlWindows&) = delete;

    WindowHandle findWindow(const std::string& title) override;
    WindowHandle getForegroundWindow() override;
    bool setForegroundWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window, platform::ShowCommand command) override;
    bool isWindow(WindowHandle window) override;
    bool setWindowText(WindowHandle window, const std::string& text) override;
    std::string getWindowText(WindowHandle window) override;
    bool setFocus(WindowHandle window) override;
    platform::Rect getWindowRect(WindowHandle window) override;
    platform::Point screenToClient(WindowHandle window, platform::Point screen) override;
    bool setIcon(WindowHandle window, int iconId, bool big) override;
    bool appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) override;
    bool appendSystemSubmenu(WindowHandle window, const std::string& text,
                             const std::vector<platform::MenuEntry>& entries) override;
    bool checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) override;

private:
    // The foreign-toplevel entry behind one of the program's own windows: same app id and
    // title; 0 when there is none.
    std::uint64_t toplevelOfOwn(GtkWidget* window) const;
    // The same once GTK has mapped the window and the compositor lists it; 0 when that
    // does not happen within the activation wait.
    std::uint64_t waitForOwnToplevel(GtkWidget* window);
    // Waits, bounded, until GTK says the window has the keyboard.
    void waitUntilActive(GtkWidget* window, unsigned ms);
    // Brings one of the program's windows to the front once the thread is back in its loop
    // (`showIfHidden`: a window asked to the front; else one just shown, dropped if it goes).
    void deferActivation(GtkWidget* window, bool showIfHidden);
    void dropDeferredActivation();
    static gboolean activateDeferred(gpointer self);
    bool activateOwn(GtkWidget* window);
    // Waits, bounded, until none of ours has the keyboard.
    void waitUntilNoneActive(unsigned ms);
    void settleRecentActivation(std::uint64_t id, GtkWidget* own);
    // The handle the logic sees for a toplevel: an own dialog's, or a foreign one.
    WindowHandle handleFor(const WlToplevelList::Toplevel& toplevel);
    std::vector<WlToplevelList::Toplevel> others() const {
        return m_toplevels ? m_toplevels->toplevels() : std::vector<WlToplevelList::Toplevel>{};
    }
    static WindowHandle foreignHandle(std::uint64_t id) { return WindowHandle{gtkdesk::kForeignTag | id}; }
    static std::uint64_t foreignId(WindowHandle h) { return h.value & ~gtkdesk::kForeignTag; }
    // `own`: the program's window behind it, when it is one of them.
    bool activateToplevel(std::uint64_t id, GtkWidget* own = nullptr);
    // Another client's active window that is an X11 one: waits (bounded) until XWayland
    // has given it X's input focus, so that the next keys reach it.
    void waitForXFocus(std::uint64_t id);
    static constexpr unsigned kXFocusWaitMs = 250;
    bool ownWindowActive() const;
    // Waits, bounded, until none of the program's windows has the keyboard; whether so.
    bool waitUntilOtherFront();
    // Where no window list tells which window is in front: another client's window, the
    // one that has the keyboard when none of the program's has. It is there as long as the
    // program runs, and brought back by the compositor itself when the program's windows go.
    static constexpr WindowHandle kOtherFront{gtkdesk::kForeignTag};

    gtkdesk::GtkCore& m_core;
    WlConnection& m_connection;
    WlToplevelList* m_toplevels;
    WlWindowTimings m_timings;
    WlXwaylandFocus m_xwayland;
    // The window a deferred activation brings forward (a reference held), and its idle source.
    GtkWidget* m_deferred = nullptr;
    bool m_deferredShows = false;
    guint m_deferredSource = 0;
    // One of the program's windows may have had the keyboard since the focus last went to
    // another client's window: only then has the compositor a focus change to make.
    bool m_ownMayHaveKeyboard = false;
};

}  // namespace wldesk
