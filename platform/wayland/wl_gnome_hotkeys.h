// The hotkey role on GNOME: the program's own custom keybinding, whose command is the
// trigger command; a trigger that reaches the running program while the binding is
// registered becomes WM_HOTKEY for the registering window.
#pragma once

#include <string>

#include "platform/wayland/wl_gnome_keybinding.h"
#include "platform/wayland/wl_service_hotkey.h"

namespace wldesk {

class WlGnomeHotkeys final : public WlServiceHotkey {
public:
    // `id` names the binding in GNOME's settings ("vorlix"), `name` is what they show,
    // `command` is the trigger command the binding runs.
    WlGnomeHotkeys(gtkdesk::GtkCore& core, std::string id, std::string name, std::string command);
    ~WlGnomeHotkeys() override;

private:
    platform::HotkeyRegistration bindKeys(unsigned modifiers, int virtualKey) override {
        return outcome(m_binding.bind(modifiers, virtualKey));
    }
    void unbindKeys() override { m_binding.unbind(); }

    WlGnomeKeybinding m_binding;
};

// The trigger command for this executable: its absolute path, shell-quoted, and "--check".
std::string triggerCommandForSelf();

}  // namespace wldesk
