// The hotkey role where a desktop service holds the program's one binding (KDE's shortcut
// service, GNOME's custom keybinding): one registration at a time, whose presses reach the
// registering window as WM_HOTKEY. The service's own part binds and unbinds the keys.
#pragma once

#include "platform/gtk/gtk_core.h"
#include "platform/hotkeys.h"

namespace wldesk {

class WlServiceHotkey : public platform::Hotkeys {
public:
    WlServiceHotkey(const WlServiceHotkey&) = delete;
    WlServiceHotkey& operator=(const WlServiceHotkey&) = delete;

    platform::HotkeyRegistration registerHotKey(platform::WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) final;
    bool unregisterHotKey(platform::WindowHandle window, int id) final;
    void discardPendingPresses(platform::WindowHandle window) final;
    void windowDestroyed(platform::WindowHandle window);
    // The active registration, for a trigger request; false when there is none.
    bool registration(platform::WindowHandle& window, int& id, unsigned& modifiers, int& virtualKey) const;

protected:
    explicit WlServiceHotkey(gtkdesk::GtkCore& core) : m_core(core) {}
    // Binds the keys in the service, in place of the program's earlier binding.
    virtual platform::HotkeyRegistration bindKeys(unsigned modifiers, int virtualKey) = 0;
    virtual void unbindKeys() = 0;
    bool active() const { return m_active; }
    // Posts WM_HOTKEY for the active registration.
    void postPress();

    // A service's answer, which names the same three outcomes.
    template <typename Result>
    static platform::HotkeyRegistration outcome(Result result) {
        switch (result) {
            case Result::registered:
                return platform::HotkeyRegistration::registered;
            case Result::taken:
                return platform::HotkeyRegistration::taken;
            case Result::unavailable:
                break;
        }
        return platform::HotkeyRegistration::unavailable;
    }

private:
    gtkdesk::GtkCore& m_core;
    platform::WindowHandle m_window;
    int m_id = 0;
    unsigned m_modifiers = 0;
    int m_virtualKey = 0;
    bool m_active = false;
};

}  // namespace wldesk
