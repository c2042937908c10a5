/*
 * Decides at run time which window system the program uses and brings GTK up on it. chooseBackend
 * asks the candidates in order, before GTK starts, and hands back the first willing one or none,
 * with a reason. openLinuxDesktop then makes a single GTK start and a single desktop from that
 * choice, with X11 standing in only when no candidate was chosen. The reason text ends up in the
 * debug line and, when candidates were refused, in the notice to the user.
 */
#include "platform/gtk/linux_desktop.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gtk/gtk_session_notice.h"
#include "platform/gtk/x11_desktop.h"

namespace gtkdesk {

namespace {

// A Wayland session whose compositor lacks what the Wayland desktop needs: the X11 desktop runs
// on XWayland. Said once per session (the runtime folder lives as long as it).
void tellWaylandUnreached(LinuxDesktop& desktop, const std::string& productName, const std::string& why) {
    // Unset or empty means there is no Wayland session to explain, so a plain X11 session gets no
    // notice.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) return;
    const std::string text =
        "This Wayland session does not give the program what it needs in native Wayland "
        "windows (" +
        why +
        "), so only X11 windows, shown through XWayland, can be checked.\n\nTo check native "
        "windows too, use sway or another wlroots compositor, KDE Plasma or GNOME; or start "
        "the native application with its X11 backend (GDK_BACKEND=x11, QT_QPA_PLATFORM=xcb).";
    gtkdesk::tellOncePerSession(desktop.platform(), text, productName);
}

}  // namespace

BackendChoice chooseBackend(std::span<LinuxBackend* const> candidates) {
    BackendChoice choice;
    for (LinuxBackend* candidate : candidates) {
        std::string whyNot;
        if (candidate->offered(whyNot)) {
            choice.backend = candidate;
            choice.why = "the session offers what it needs";
            return choice;
        }
        // The reason is still empty at the first refusal, so separators fall only between entries:
        // two refusals read "A: x; B: y". A later acceptance overwrites the whole list.
        if (!choice.why.empty()) choice.why += "; ";
        choice.why += std::string(candidate->name()) + ": " + whyNot;
    }
    // Without candidates the loop adds nothing, and the reason has to come from the environment
    // instead.
    if (candidates.empty()) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        choice.why = wayland && *wayland ? "a Wayland session, but this build has no Wayland backend"
                                         : "no Wayland display";
    }
    return choice;
}

std::unique_ptr<LinuxDesktop> openLinuxDesktop(int& argc, char**& argv, const char* programName,
                                               const DesktopOptions& options,
                                               std::span<LinuxBackend* const> candidates) {
    const BackendChoice choice = chooseBackend(candidates);
    std::unique_ptr<LinuxDesktop> desktop;
    if (choice.backend) {
        // GTK starts once, on one window system: there is no falling back after this.
        std::string whyNot;
        if (startToolkit(argc, argv, programName, choice.backend->gdkBackend()))
            desktop = choice.backend->open(options, whyNot);
        else
            whyNot = "GTK could not open the display";
        // Both failures meet here, a GTK that did not start and a backend that could not make its
        // roles; whyNot tells them apart.
        if (!desktop) {
            std::fprintf(stderr, "%s: the %s desktop could not start: %s.\n", programName,
                         choice.backend->name(), whyNot.c_str());
            return nullptr;
        }
    } else {
        if (!startToolkit(argc, argv, programName, GdkBackend::x11)) {
            const char* display = std::getenv("DISPLAY");
            // With DISPLAY set to :5 the three pieces print as a quoted ":5"; unset, the first
            // prints the remark and the other two are empty.
            std::fprintf(stderr,
                         "%s: cannot open the X display%s%s%s. It needs an X11 session (or XWayland).\n",
                         programName, display ? " \"" : " (DISPLAY is not set)", display ? display : "",
                         display ? "\"" : "");
            return nullptr;
        }
        X11Desktop::reportMissingExtensions(programName);
        desktop = std::make_unique<X11Desktop>(options);
        if (!candidates.empty()) tellWaylandUnreached(*desktop, options.productName, choice.why);
    }
    // Written last because the debug channel belongs to the desktop's platform, which exists only
    // now.
    const std::string line = std::string("Linux desktop: ") +
                             (choice.backend ? choice.backend->name() : "X11") + " (" + choice.why + ")\n";
    desktop->platform().debug.outputDebugString(line);
    return desktop;
}

}  // namespace gtkdesk
