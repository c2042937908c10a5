// The Linux desktop a program runs on, chosen at run time from what the session offers.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gtk/gtk_toolkit.h"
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

// Every role of one Linux backend, on GTK 3.
class LinuxDesktop {
public:
    virtual ~LinuxDesktop() = default;
    virtual platform::Platform& platform() = 0;
};

// A backend the factory may choose before the X11 one.
class LinuxBackend {
public:
    virtual ~LinuxBackend() = default;
    // Its name on the debug channel ("Wayland").
    virtual const char* name() const = 0;
    // Whether this session offers every role the backend needs, asked before GTK starts;
    // false with `whyNot` said when it does not.
    virtual bool offered(std::string& whyNot) = 0;
    virtual GdkBackend gdkBackend() const = 0;
    // Its roles, once GTK has started on gdkBackend(); nullptr with `whyNot` said when
    // they cannot be made after all.
    virtual std::unique_ptr<LinuxDesktop> open(const DesktopOptions& options, std::string& whyNot) = 0;
};

// Which backend runs: the first of `candidates` the session offers, else X11, and why.
struct BackendChoice {
    LinuxBackend* backend = nullptr;  // nullptr: X11
    std::string why;
};
BackendChoice chooseBackend(std::span<LinuxBackend* const> candidates);

// Starts GTK on the chosen backend and makes its roles, saying on the debug channel which
// backend runs and why. nullptr, after saying why on standard error, when no display opens.
std::unique_ptr<LinuxDesktop> openLinuxDesktop(int& argc, char**& argv, const char* programName,
                                               const DesktopOptions& options,
                                               std::span<LinuxBackend* const> candidates = {});

}  // namespace gtkdesk
