#include "platform/wayland/wl_gnome_shell_extension.h"

#include <cstdlib>

#include "platform/wayland/wl_gnome_shell_windows.h"

namespace wldesk {

namespace {

constexpr int kFirstModuleShell = 45;
constexpr int kCallTimeoutMs = 1000;

}  // namespace

int runningShellMajor(GDBusConnection* bus) {
    if (!bus) return 0;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.gnome.Shell", "ShellVersion"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
    if (!reply) return 0;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    int major = 0;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        major = std::atoi(g_variant_get_string(value, nullptr));  // "43.9", "46.rc"
    g_variant_unref(value);
    g_variant_unref(reply);
    return major > 0 ? major : 0;
}

std::string shellExtensionUuid(const std::string& program, int major) {
    if (major >= kFirstModuleShell) return program + "-windows45@vorlix.example.com";
    return WlGnomeShellWindows::uuid(program);
}

std::string enableExtensionCommands(const std::string& program, int major) {
    const std::string command = "  gnome-extensions enable " + shellExtensionUuid(program, major);
    if (major) return command;
    return command + "\n(on GNOME 45 and later:\n  gnome-extensions enable " +
           shellExtensionUuid(program, kFirstModuleShell) + ")";
}

}  // namespace wldesk
