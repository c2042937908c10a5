// The Windows desktop: every platform role on the Win32 API.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"

namespace win32desk {

class Win32Desktop {
public:
    // `instance` is the module whose resources (icons) the windows use.
    explicit Win32Desktop(HINSTANCE instance);
    ~Win32Desktop();
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    platform::Platform& platform();

private:
    struct Roles;
    std::unique_ptr<Roles> m_roles;
};

}  // namespace win32desk
