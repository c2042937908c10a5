#include "platform/gtk/gtk_shell.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/trace_format.h"

namespace gtkdesk {

bool XdgShell::shellOpen(const std::string& target) {
    if (target.empty()) return false;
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
