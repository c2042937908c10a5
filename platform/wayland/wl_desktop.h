// The Linux Wayland desktop: the program's windows, dialogs and controls on GTK 3 over GDK's
// Wayland backend, and the roles GTK cannot give a Wayland client (clipboard, keys, other
// clients' windows, the hotkey) on the program's own Wayland connection, each from the
// provider the compositor offers: wlr data-control, the virtual keyboard, wlr
// foreign-toplevel, sway's IPC.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/linux_desktop.h"

namespace wldesk {

// What the session's compositor offers the roles; found from its registry and sockets.
struct WlOffer {
    bool display = false;      // a Wayland compositor answered
    bool clipboard = false;    // zwlr_data_control_manager_v1
    bool keys = false;         // zwp_virtual_keyboard_manager_v1
    bool toplevels = false;    // zwlr_foreign_toplevel_manager_v1
    bool swayHotkeys = false;  // SWAYSOCK answers
    // The backend can run the cycle in native windows (clipboard and keys).
    bool usable() const { return display && clipboard && keys; }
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
