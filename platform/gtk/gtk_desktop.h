// The Linux X11 desktop: every platform role on GTK 3, Xlib, XTest and XFixes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gtkdesk {

struct IconData {
    int iconId;  // IDI_LARGE, IDI_SMALL
    const unsigned char* png;
    std::size_t size;
};

struct DesktopOptions {
    std::string productName;  // "Vorlix": the application's name, the terminal's title
    std::vector<IconData> icons;
};

class GtkDesktop {
public:
    // Opens the X display through GTK's X11 backend (XWayland under Wayland). False, after
    // saying why on standard error, when there is none. Call once, before constructing.
    static bool initialize(int& argc, char**& argv, const char* programName);

    explicit GtkDesktop(const DesktopOptions& options);
    ~GtkDesktop();
    GtkDesktop(const GtkDesktop&) = delete;
    GtkDesktop& operator=(const GtkDesktop&) = delete;

    platform::Platform& platform();

private:
    struct Roles;
    std::unique_ptr<Roles> m_roles;
};

}  // namespace gtkdesk
