// The window in front and its re-activation on GNOME: the program's own GNOME Shell
// extension (platform/wayland/gnome-shell/), which exports the shell's window list on the
// session bus under the program's name. Found by that name, not by the desktop's.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/wayland/wl_provider_roles.h"

namespace wldesk {

class WlGnomeShellWindows final : public WlToplevelList {
public:
    static constexpr const char* kInterface = "com.example.vorlix.Windows";
    // The extension's bus name and object path for a program ("vorlix").
    static std::string busName(const std::string& program);
    static std::string objectPath(const std::string& program);
    // The extension's id, for `gnome-extensions enable`.
    static std::string uuid(const std::string& program);

    explicit WlGnomeShellWindows(std::string program);
    ~WlGnomeShellWindows() override;
    WlGnomeShellWindows(const WlGnomeShellWindows&) = delete;
    WlGnomeShellWindows& operator=(const WlGnomeShellWindows&) = delete;

    // Whether the extension answers on the session bus (it is never auto-started).
    static bool offered(GDBusConnection* bus, const std::string& program);
    // Connects and listens for its changes; false when the extension is not there.
    bool start();
    bool started() const { return m_subscription != 0; }
    // The focused window's id; 0 when none, or the extension does not answer.
    std::uint64_t active() const override;
    // Asks the shell to activate it (unminimised, on its workspace); false when it is gone
    // or the extension does not answer.
    bool activate(std::uint64_t id) override;
    std::vector<Toplevel> toplevels() const override;
    void setChanged(std::function<void()> changed) override { m_changed = std::move(changed); }

private:
    GVariant* call(const char* method, GVariant* args, const char* replyType) const;
    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                         gpointer self);

    std::string m_program;
    std::string m_busName;
    std::string m_path;
    GDBusConnection* m_bus = nullptr;
    guint m_subscription = 0;
    std::function<void()> m_changed;
};

}  // namespace wldesk
