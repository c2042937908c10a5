// The Linux Wayland desktop: the program's windows, dialogs and controls on GTK 3 over GDK's
// Wayland backend, and the roles GTK cannot give a Wayland client (clipboard, keys, other
// clients' windows, the hotkey), each from the provider the compositor's registry and the
// session bus offer: wlr data-control, the virtual keyboard, wlr foreign-toplevel, sway's
// IPC (wlroots); kwin fake input, plasma window management, KDE's shortcut service (KDE);
// Mutter's RemoteDesktop session and a custom keybinding of the program's own (GNOME).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/linux_desktop.h"

namespace wldesk {

// What the session's compositor offers the roles; found from its registry and sockets.
struct WlOffer {
    bool display = false;           // a Wayland compositor answered
    bool clipboard = false;         // zwlr_data_control_manager_v1
    bool keys = false;              // zwp_virtual_keyboard_manager_v1
    bool toplevels = false;         // zwlr_foreign_toplevel_manager_v1
    bool swayHotkeys = false;       // SWAYSOCK answers
    bool fakeInput = false;         // org_kde_kwin_fake_input (kwin, to a program whose entry names it)
    bool plasmaWindows = false;     // org_kde_plasma_window_management (the same)
    bool kwin = false;              // kwin's own globals: KDE, with or without the entry
    bool kdeShortcuts = false;      // org.kde.kglobalaccel on the session bus
    bool mutterSession = false;     // org.gnome.Mutter.RemoteDesktop on the session bus
    bool gnomeKeybindings = false;  // GNOME's media-keys settings schema
    // The backend can run the cycle in native windows (clipboard and keys), or it runs on
    // kwin, which offers the rest once the program's desktop entry is in place (and says so).
    bool usable() const {
        return display && (((clipboard || mutterSession) && (keys || fakeInput || mutterSession)) || kwin);
    }
    static WlOffer probe();
};

class WlDesktop final : public gtkdesk::LinuxDesktop {
public:
    // GTK must have started on its Wayland backend.
    explicit WlDesktop(const gtkdesk::DesktopOptions& options);
    ~WlDesktop() override;
    WlDesktop(const WlDesktop&) = delete;
    WlDesktop& operator=(const WlDesktop&) = delete;

    platform::Platform& platform() override;
    // Roles that have no provider here, each with what the user can do; empty when none.
    std::vector<std::string> missingRoles() const;

private:
    struct Roles;
    std::unique_ptr<Roles> m_roles;
};

// The factory's candidate: chosen where the compositor offers clipboard access and a
// virtual keyboard to programs. It says once per session which roles have no provider.
class WlBackend final : public gtkdesk::LinuxBackend {
public:
    const char* name() const override { return "Wayland"; }
    bool offered(std::string& whyNot) override;
    gtkdesk::GdkBackend gdkBackend() const override { return gtkdesk::GdkBackend::wayland; }
    std::unique_ptr<gtkdesk::LinuxDesktop> open(const gtkdesk::DesktopOptions& options,
                                                std::string& whyNot) override;
};

}  // namespace wldesk
