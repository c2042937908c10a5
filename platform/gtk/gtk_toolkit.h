// Starting GTK 3 for the program on the window system the Linux factory chose.
#pragma once

namespace gtkdesk {

enum class GdkBackend { x11, wayland };

// Starts GTK on `backend` only (GDK would otherwise pick the session's own). False when
// it cannot open that display; the caller says why. Call once, before any role exists.
bool startToolkit(int& argc, char**& argv, const char* programName, GdkBackend backend);

}  // namespace gtkdesk
