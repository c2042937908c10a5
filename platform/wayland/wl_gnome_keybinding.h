// The hotkey on GNOME: a custom keybinding of the program's own in GNOME's settings
// (run by gnome-settings-daemon), whose command is the program's trigger command. Added
// at registration, changed with the hotkey, removed at an orderly exit; the user's other
// custom bindings are left as they were.
#pragma once

#include <string>

namespace wldesk {

class WlGnomeKeybinding {
public:
    enum class Result { registered, taken, unavailable };

    // `id` names the binding's settings path (".../custom-keybindings/vorlix/");
    // `name` is what GNOME's keyboard settings show; `command` runs at each press.
    WlGnomeKeybinding(std::string id, std::string name, std::string command);
    ~WlGnomeKeybinding();
    WlGnomeKeybinding(const WlGnomeKeybinding&) = delete;
    WlGnomeKeybinding& operator=(const WlGnomeKeybinding&) = delete;

    // Whether GNOME's media-keys settings are installed.
    static bool offered();
    // Sets the binding to modifiers (platform::mod bits) + virtual key; `taken` when another
    // custom binding holds the combination or the key has no name, `unavailable` without
    // GNOME's settings.
    Result bind(unsigned modifiers, int virtualKey);
    // Removes the binding and its path from the list.
    void unbind();
    const std::string& path() const { return m_path; }

private:
    std::string m_id;
    std::string m_name;
    std::string m_command;
    std::string m_path;
    bool m_bound = false;
};

}  // namespace wldesk
