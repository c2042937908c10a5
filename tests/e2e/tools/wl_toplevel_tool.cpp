// The Wayland tests' window list on compositors without an IPC of their own (phoc): other
// clients' windows through wlr foreign-toplevel, as the program sees them.
//   wl_toplevel_tool titles          every window's title, one a line
//   wl_toplevel_tool active          the active window's title (nothing when none)
//   wl_toplevel_tool activate TITLE  activates the first window with exactly that title
// Exits 1 when the compositor offers no foreign-toplevel or the window is not there.
#include <cstdio>
#include <string>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_toplevels.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command != "titles" && command != "active" && !(command == "activate" && argc == 3)) {
        std::fprintf(stderr, "usage: wl_toplevel_tool titles | active | activate TITLE\n");
        return 2;
    }
    wldesk::WlConnection connection;
    if (!connection.connect()) {
        std::fprintf(stderr, "wl_toplevel_tool: no Wayland display\n");
        return 1;
    }
    wldesk::WlToplevels toplevels(connection);
    if (!toplevels.start()) {
        std::fprintf(stderr, "wl_toplevel_tool: the compositor offers no foreign-toplevel\n");
        return 1;
    }
    const std::uint64_t active = toplevels.active();
    for (const auto& t : toplevels.toplevels()) {
        if (command == "titles") std::printf("%s\n", t.title.c_str());
        if (command == "active" && t.id == active) std::printf("%s\n", t.title.c_str());
        if (command == "activate" && t.title == argv[2])
            return toplevels.activate(t.id) && connection.roundtrip() ? 0 : 1;
    }
    return command == "activate" ? 1 : 0;
}
