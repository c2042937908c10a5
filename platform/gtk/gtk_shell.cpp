#include "platform/gtk/gtk_shell.h"

#include <gio/gio.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/trace_format.h"

namespace gtkdesk {

namespace {

// xdg-open starts the browser itself and only then fails, where nobody sees it: a web
// address opens only where the desktop names a browser for its scheme, or the user one
// ($BROWSER), or Debian's alternatives do.
bool hasBrowserFor(const std::string& address) {
    const auto colon = address.find("://");
    if (colon == std::string::npos) return true;
    const char* chosen = std::getenv("BROWSER");
    if (chosen && *chosen) return true;
    for (const char* name : {"x-www-browser", "www-browser"}) {
        gchar* path = g_find_program_in_path(name);
        g_free(path);
        if (path) return true;
    }
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(address.substr(0, colon).c_str());
    if (!app) return false;
    g_object_unref(app);
    return true;
}

}  // namespace

bool XdgShell::shellOpen(const std::string& target) {
    if (target.empty() || !hasBrowserFor(target)) return false;
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(target.c_str()), nullptr};
    // Spawned detached: GLib's intermediate child leaves it to init, and nobody waits for it.
    return g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
}

void EnvDebugOutput::outputDebugString(std::string_view bytes) {
    const char* where = std::getenv("VORLIX_DEBUG");
    if (!where || !*where) return;
    // Each trace line on a line of its own, with nothing a terminal would act on.
    const std::string line = platform::traceLineForText(bytes);
    if (std::strchr(where, '/')) {
        if (FILE* f = std::fopen(where, "ab")) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        }
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace gtkdesk
