/*
 * Starts xdg-open as a separate process for a target, and writes debug bytes to a file or standard
 * error as the environment asks on each call.
 */
#include "platform/gtk/gtk_shell.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gtkdesk {

bool XdgShell::shellOpen(const std::string& target) {
    if (target.empty()) return false;
    // The target is one argument, spaces included; true means only that xdg-open was started.
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(target.c_str()), nullptr};
    // Spawned detached: GLib's intermediate child leaves it to init, and nobody waits for it.
    return g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
}

void EnvDebugOutput::outputDebugString(std::string_view bytes) {
    const char* where = std::getenv("VORLIX_DEBUG");
    if (!where || !*where) return;
    if (std::strchr(where, '/')) {
        // If the file cannot be opened, the text is dropped.
        if (FILE* f = std::fopen(where, "ab")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

}  // namespace gtkdesk
