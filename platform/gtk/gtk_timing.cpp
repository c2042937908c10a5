#include "platform/gtk/gtk_timing.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>

namespace gtkdesk {

void timingMark(const char* step) {
    static FILE* out = [] {
        const char* path = std::getenv("VORLIX_TIMING");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!out) return;
    // Wall-clock time, so that a script's own timestamps line up with these.
    std::fprintf(out, "%lld %s\n", static_cast<long long>(g_get_real_time()), step);
    std::fflush(out);
}

}  // namespace gtkdesk
