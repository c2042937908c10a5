// The hotkey role on KDE Plasma: one registration at a time in KDE's shortcut service,
// whose presses reach the registering window as WM_HOTKEY.
#pragma once

#include <string>

#include "platform/gtk/gtk_core.h"
#include "platform/hotkeys.h"
#include "platform/wayland/wl_kglobalaccel.h"

namespace wldesk {

class WlKdeHotkeys final : public platform::Hotkeys {
public:
    // `component` names the program to the service ("vorlix"), `friendlyName` is what
    // KDE's settings show.
    WlKdeHotkeys(gtkdesk::GtkCore& core, std::string component, std::string friendlyName);
    ~WlKdeHotkeys() override;
    WlKdeHotkeys(const WlKdeHotkeys&) = delete;
    WlKdeHotkeys& operator=(const WlKdeHotkeys&) = delete;

    platform::HotkeyRegistration registerHotKey(platform::WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(platform::WindowHandle window, int id) override;
    void discardPendingPresses(platform::WindowHandle window) override;
    void windowDestroyed(platform::WindowHandle window);
    // The active registration, for a trigger request; false when there is none.
    bool registration(platform::WindowHandle& window, int& id, unsigned& modifiers, int& virtualKey) const;

    // How long a press waits for its release before it is acted on anyway.
    static constexpr unsigned kReleaseWaitMs = 1000;

private:
    static gboolean releaseWaitOver(gpointer self);
    void deliver();

    gtkdesk::GtkCore& m_core;
    WlKGlobalAccel m_service;
    platform::WindowHandle m_window;
    int m_id = 0;
    unsigned m_modifiers = 0;
    int m_virtualKey = 0;
    bool m_active = false;
    guint m_releaseWait = 0;  // a press waits for its release
};

}  // namespace wldesk
