// The hotkey role on GNOME: the program's own custom keybinding, whose command is the
// trigger command; a trigger that reaches the running program while the binding is
// registered becomes WM_HOTKEY for the registering window.
#pragma once

#include <string>

#include "platform/gtk/gtk_core.h"
#include "platform/hotkeys.h"
#include "platform/wayland/wl_gnome_keybinding.h"

namespace wldesk {

class WlGnomeHotkeys final : public platform::Hotkeys {
public:
    // `id` names the binding in GNOME's settings ("vorlix"), `name` is what they show,
    // `command` is the trigger command the binding runs.
    WlGnomeHotkeys(gtkdesk::GtkCore& core, std::string id, std::string name, std::string command);
    ~WlGnomeHotkeys() override;

    platform::HotkeyRegistration registerHotKey(platform::WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(platform::WindowHandle window, int id) override;
    void discardPendingPresses(platform::WindowHandle window) override;
    void windowDestroyed(platform::WindowHandle window);

    // The active registration, for a trigger request; false when there is none.
    bool registration(platform::WindowHandle& window, int& id, unsigned& modifiers, int& virtualKey) const;

private:
    gtkdesk::GtkCore& m_core;
    WlGnomeKeybinding m_binding;
    platform::WindowHandle m_window;
    int m_id = 0;
    unsigned m_modifiers = 0;
    int m_virtualKey = 0;
    bool m_active = false;
};

// The trigger command for this executable: its absolute path, shell-quoted, and "--check".
std::string triggerCommandForSelf();

}  // namespace wldesk
