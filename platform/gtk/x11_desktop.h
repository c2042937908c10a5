// The Linux X11 desktop: every platform role on GTK 3, Xlib, XTest and XFixes.
#pragma once

#include <memory>

#include "platform/gtk/linux_desktop.h"

namespace gtkdesk {

class X11Desktop final : public LinuxDesktop {
public:
    // GTK must have started on its X11 backend (startToolkit).
    explicit X11Desktop(const DesktopOptions& options);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    platform::Platform& platform() override;
    // Says on standard error what the X server lacks for the program (XTEST).
    static void reportMissingExtensions(const char* programName);

private:
    struct Roles;
    std::unique_ptr<Roles> m_roles;
};

}  // namespace gtkdesk
