// The hotkey role on GNOME: the program's own custom keybinding, whose command is the
// trigger command; a trigger that reaches the running program while the binding is
// registered becomes WM_HOTKEY for the registering window.
#pragma once

#include <string>

#include "platform/hotkeys.h"
#include "platform/wayland/wl_gnome_keybinding.h"

namespace wldesk {

class WlGnomeHotkeys final : public platform::Hotkeys {
public:
    // `id` names the binding in GNOME's settings ("vorlix"), `name` is what they show,
    // `command` is the trigger command the binding runs.
    WlGnomeHotkeys(std::string id, std::string name, std::string command);
    ~WlGnomeHotkeys() override;

    platform::HotkeyRegistration registerHotKey(platform::WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(platform::WindowHandle window, int id) override;
    void windowDestroyed(platform::WindowHandle window);

    // The window and id a trigger is for; false when no registration is active.
    bool target(platform::WindowHandle& window, int& id) const;

private:
    WlGnomeKeybinding m_binding;
    platform::WindowHandle m_window;
    int m_id = 0;
    bool m_active = false;
};

// The trigger command for this executable: its absolute path, shell-quoted, and "--check".
std::string triggerCommandForSelf();

}  // namespace wldesk
